#pragma once
// The choose-correct template ("Shablon_1_vubor_pravilnogo"): every correct tap reveals the
// object's hidden picture; when every correct object is answered the scene is finished. A tap
// on the helper at the right flies the hint hand to the next correct object.
#include "shablon.h"

class VybirPravilno : public Shablon {
    Q_OBJECT
public:
    // `vypadok` gives the hand's nudge in [0, 1) (tests fix it).
    explicit VybirPravilno(Perevirky perevirky, std::function<double()> vypadok = {}, QObject* parent = nullptr);

    void z4ytaty(DaniScenyPtr dani) override;
    // A tap (press) at a point in the scene image's own coordinates.
    Q_INVOKABLE void natysk(double x, double y);
    std::optional<Krok> nastupnyiKrok() override;
    void clickOsnovHelper() override;
    void pykaTransEnd() override;
    void pykaOpacityEnd() override;

private:
    std::function<double()> vypadok;
};

// A random real in [0, 1).
std::function<double()> systemnyiVypadokDrobu();
