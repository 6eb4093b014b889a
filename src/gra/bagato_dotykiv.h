#pragma once
// The multi-touch template ("Shablon_3_multitach"): the first correct tap of a turn chooses a
// group; every correct tap of that group shows the object's reveal; a complete group leaves the
// scene and its "end" pictures appear. The scene is finished when no correct object is left.
#include "shablon.h"

class SvgInheritableAttributesNode;

class BagatoDotykiv : public Shablon {
    Q_OBJECT
public:
    // `vypadok` gives the hand's nudge in [0, 1) (tests fix it).
    explicit BagatoDotykiv(Perevirky perevirky, std::function<double()> vypadok = {}, QObject* parent = nullptr);

    void z4ytaty(DaniScenyPtr dani) override;
    // A tap (press) at a point in the scene image's own coordinates.
    Q_INVOKABLE void natysk(double x, double y);
    std::optional<Krok> nastupnyiKrok() override;
    void clickOsnovHelper() override;
    void pykaTransEnd() override;
    void pykaOpacityEnd() override;

    const std::optional<QString>& potochnaGrupa() const { return potochna; }

private:
    // The unanswered correct elements a hint may point at, in document order.
    std::vector<pugi::xml_node> kandydatyPidkazky() const;
    void zavershytyGrupu();

    std::function<double()> vypadok;
    std::optional<QString> potochna;                                // the turn's group
    std::vector<std::shared_ptr<SvgInheritableAttributesNode>> pokazani;  // reveals of the turn
    bool pidkazka = false;                                          // a hint was asked for
};
