#pragma once
// What the task screen hands a scene template and how the template reports back. The task
// screen builds one DaniSceny per variant, gives it to the template named by the variant
// (z4ytaty) and receives every outcome through Perevirky; templates never judge marks, play
// outcome sounds or move the task screen's helper character themselves.
#include "svg/render/exported_id_lookup.h"
#include "svg/render/scalable_image.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <pugixml.hpp>

class SvgDOMManager;
class SvgGroup;

// A drop field of the drag-and-drop templates; reports of drops onto a field carry it.
struct Pole {
    std::shared_ptr<SvgGroup> group;  // the field's group: its id names the field in record lines
    QStringList acceptedGroups;       // the field's "data-group_id" split at ","
    pugi::xml_node element;           // the field's scene element (its attributes change in play)
};

// One loaded variant ("sceneData"). Made anew for every variant; the template keeps it and
// changes its XML elements, its document and its step list while the scene is played.
struct DaniSceny {
    // The scene file's text after loading (fill-opacity rewrite; other languages removed unless
    // the scene is an animation).
    QString tekst;
    // Owns the elements of xmlMapId; none for animation scenes.
    std::shared_ptr<pugi::xml_document> document;
    // The scene elements (the root's child elements with an id) by id; empty for animations.
    QHash<QString, pugi::xml_node> xmlMapId;
    // The scene's editable SVG document exporting the ids of xmlMapId; none for animations.
    std::shared_ptr<SvgDOMManager> svg;
    // The variant's "scenario" ("" is "move" on a "Shablon_5_drag_and_drop" variant); none when
    // absent.
    std::optional<QString> scenario;
    // The steps ("scenario" split at ","), none without a scenario. A template consumes a step
    // by removing it from the front of this list.
    std::optional<QStringList> kroky;
    // True for the first scene of the task run.
    bool pershaScena = false;
    // The scene's narration file; the animation template starts it itself (startZvuk).
    std::optional<QString> narrationPath;
};
using DaniScenyPtr = std::shared_ptr<DaniSceny>;

// The task screen's answers to a template's reports. `id` none means an action with nothing to
// record (no record line); `pole` is null when the action was not onto a field.
struct Perevirky {
    // A correct action on element `id`; "-1" stands for no element (no record line).
    std::function<void(const QString& id, const Pole* pole)> perevirka_pravylno;
    // A mistake on element `id`; `pomi4nyk` true when the child asked the helper for a hint.
    std::function<void(const std::optional<QString>& id, const Pole* pole, bool pomi4nyk)> perevirka_pomylka;
    // The scene is finished.
    std::function<void(const std::optional<QString>& id, const Pole* pole)> perevirka_gotovo;
    // Plays the narration attached to scene element `id` ("data-correctsound"), if any.
    std::function<void(const QString& id)> ozvu4ka;
    // Starts the scene's narration now (the animation template); `leadIn` as Progravach::play.
    std::function<void(const QVariant& leadIn)> startZvuk;
};

// The hint hand of the helper character at the right of the stage (stage units). At rest it is
// hidden at (1307, 626) at scale 0.55; pointing it is shown at full size over a scene element.
class Pyka : public QObject {
    Q_OBJECT
    Q_PROPERTY(double x READ x NOTIFY zminylasya)
    Q_PROPERTY(double y READ y NOTIFY zminylasya)
    Q_PROPERTY(double opacity READ opacity NOTIFY zminylasya)
    Q_PROPERTY(double scale READ scale NOTIFY zminylasya)
    Q_PROPERTY(bool shapka READ shapka CONSTANT)
    Q_PROPERTY(bool naMisci READ naMisci NOTIFY zminylasya)
public:
    static constexpr double spokiiX = 1307, spokiiY = 626;       // rest position
    static constexpr double pomi4nykX = 1238, pomi4nykY = 539;   // the helper's top-left corner
    static constexpr double pokazana = 0.99;                     // opacity while shown
    static constexpr double masshtabSpokii = 0.55, masshtabVkazuye = 1;
    static constexpr int politMs = 1400, zgasannyaMs = 400, masshtabMs = 250;

    using QObject::QObject;

    double x() const { return x_; }
    double y() const { return y_; }
    double opacity() const { return opacity_; }
    double scale() const { return scale_; }
    // At the rest x exactly: the helper shows its first pose and the hand moves without flight.
    bool naMisci() const { return x_ == spokiiX; }
    // The helper wears the seasonal hat from 1 to 15 January (local date).
    static bool shapkaNaDen(QDate day) { return day.month() == 1 && day.day() <= 15; }
    bool shapka() const { return shapkaNaDen(QDate::currentDate()); }

    // Hidden at the rest position, small.
    void doSpokoyu();
    // Nudges the position by [0, 1) in each direction so a repeated hint to the same place is
    // still a change.
    void zrushyty(double dx, double dy);
    // Shown at full size, moving to `tsil` (the top-left corner of the hand).
    void vkazaty(QPointF tsil);
    // Still shown, shrinking to the rest size on its way on to `tsil` (a drop's destination).
    void dolitaty(QPointF tsil);
    // Fades out and shrinks where it is.
    void zgasnuty();
    // After a fade: back to the rest position when hidden.
    void pislyaZgasannya();

signals:
    void zminylasya();

private:
    void pokazaty(QPointF tsil, double masshtab);

    double x_ = spokiiX, y_ = spokiiY, opacity_ = 0, scale_ = masshtabSpokii;
};

// A scene template's logic. The view shows obraz() scaled to fit, keeps lookup() told of the
// transform it painted with, and forwards the child's input and the hand's animation ends.
class Shablon : public QObject {
    Q_OBJECT
    Q_PROPERTY(Pyka* pyka READ pyka CONSTANT)
    Q_PROPERTY(int versiyaObrazu READ versiyaObrazu NOTIFY obrazZminyvsya)
public:
    explicit Shablon(Perevirky perevirky, QObject* parent = nullptr);
    ~Shablon() override;

    // Prepares a scene; run when the template is made and for every new scene data map.
    virtual void z4ytaty(DaniScenyPtr dani) = 0;
    // The task screen's menu opened (menuMark >= 0) or closed; the animation template pauses.
    virtual void menuMarkZminyvsya(int menuMark) { Q_UNUSED(menuMark) }

    // What a hint would show now: the scene element to act on and the element it goes to (the
    // same one for a tap). None when there is nothing to show. Asking changes nothing.
    struct Krok {
        QString tsil;
        QString kudy;
    };
    virtual std::optional<Krok> nastupnyiKrok() { return std::nullopt; }
    // Why the scene handed over cannot be played; empty when it can.
    virtual QString pomylka() const { return {}; }

    // Hint request (tap on the helper character); the hand's flight and fade ended.
    Q_INVOKABLE virtual void clickOsnovHelper() {}
    Q_INVOKABLE virtual void pykaTransEnd() {}
    Q_INVOKABLE virtual void pykaOpacityEnd() {}

    const DaniScenyPtr& dani() const { return dani_; }
    const ScalableImagePtr& obraz() const { return obraz_; }
    ExportedIDLookup& lookup() { return lookup_; }
    Pyka* pyka() { return &pyka_; }
    int versiyaObrazu() const { return versiya; }

signals:
    // A new image was built (versiyaObrazu counts them).
    void obrazZminyvsya();

protected:
    // Builds the image from the scene's document and tells the view.
    void perebuduvaty();
    void setDani(DaniScenyPtr dani) { dani_ = std::move(dani); }

    Perevirky perevirky;

private:
    DaniScenyPtr dani_;
    ScalableImagePtr obraz_;
    ExportedIDLookup lookup_;
    Pyka pyka_;
    int versiya = 0;
};
