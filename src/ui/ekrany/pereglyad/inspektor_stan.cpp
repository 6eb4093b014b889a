/*
 * Describes a running game's scene elements: the outlines of those that play a part, and the
 * details of the one under the pointer while Ctrl is held. onovyty rebuilds the outlines and goes
 * on to vyznachyty, which picks the object and emits zminyvsya for both. An event filter on the
 * application tracks Ctrl and the pointer and calls vyznachyty alone, so the outlines stay as they
 * were until onovyty runs again. The elements are gathered anew for each pass.
 */
#include "inspektor_stan.h"

#include "gra/ekran_gry.h"
#include "gra/vuzly_sceny.h"
#include "svg/render/scaling_transform.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>

namespace {
using vuzly_sceny::atrybut;
using vuzly_sceny::maye;
using vuzly_sceny::ye;

// Any template with this text in its name counts as a dragging one, "Shablon_5_drag_and_drop"
// among them.
bool tyagnutyi(const QString& shablon) { return shablon.contains(QLatin1String("drag_and_drop")); }

// What the template makes of a scene element: a text key's ending (the view words it).
QString rol(const pugi::xml_node& node, const QString& shablon) {
    // Fields and end elements are settled by their type first, whatever their data-active says;
    // only the others are judged as draggable, answer or plain tap targets.
    const QString type = atrybut(node, "data-obj_type");
    if (type == QLatin1String("field")) return QStringLiteral("field");
    if (type == QLatin1String("end")) return shablon == QLatin1String("Shablon_5_drag_and_drop") ? QStringLiteral("check") : QStringLiteral("result");
    const bool active = tyagnutyi(shablon) ? maye(node, "data-active") : ye(node, "data-active", "true");
    if (!active) return QStringLiteral("none");
    if (tyagnutyi(shablon)) return QStringLiteral("drag");
    return maye(node, "data-correct") ? QStringLiteral("answer") : QStringLiteral("tap");
}

}  // namespace

// The node is a handle into the template's document and does not own it, so an Element must not
// outlive the call that gathered it.
struct InspektorStan::Element {
    pugi::xml_node node;
    QRectF mezha;  // in the scene item's coordinates
};

InspektorStan::InspektorStan(QObject* parent) : QObject(parent) {
    // Filtering on the application shows key and mouse events whichever item has the focus.
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

QQuickItem* InspektorStan::ekran() const { return ekran_; }

void InspektorStan::setEkran(QQuickItem* ekran) {
    if (ekran_ == ekran) return;
    ekran_ = ekran;
    onovyty();
}

// Found by object name at each call, so a scene item created or replaced later is picked up
// without being registered here.
QQuickItem* InspektorStan::scena() const { return ekran_ ? ekran_->findChild<QQuickItem*>(QStringLiteral("scena")) : nullptr; }

std::vector<InspektorStan::Element> InspektorStan::elementy() const {
    auto* gra = ekran_ ? ekran_->findChild<EkranGry*>(QStringLiteral("gryLogika")) : nullptr;
    Shablon* shablon = gra ? gra->shablon() : nullptr;
    // Until the screen has a game with its template, drawing, document and transform, the list is
    // simply empty; the code below dereferences these without further checks.
    if (!shablon || !scena() || !shablon->obraz() || !shablon->dani() || !shablon->dani()->document ||
        !shablon->lookup().transform())
        return {};
    const ScalingTransform& transform = *shablon->lookup().transform();
    // The drawing knows where things are and the document what they are; the id joins the two, and
    // an element without exported bounds is left out.
    QHash<QString, QRectF> bounds;
    for (const ExportedID& exported : shablon->obraz()->exportedIDs()) bounds.insert(exported.id, exported.bounds);
    std::vector<Element> found;
    for (const pugi::xml_node& child : vuzly_sceny::elementy(*shablon->dani())) {
        const auto where = bounds.constFind(atrybut(child, "id"));
        if (where == bounds.cend()) continue;
        // The corners are mapped one by one, so a transform that flips an axis can swap them.
        // Corners (10, 50) and (30, 20) make a height of -30, which normalized() turns into y 20
        // and height 30.
        const QRectF mezha(transform.fromSICoordinate(where->topLeft()), transform.fromSICoordinate(where->bottomRight()));
        found.push_back({child, mezha.normalized()});
    }
    return found;
}

void InspektorStan::onovyty() {
    auto* gra = ekran_ ? ekran_->findChild<EkranGry*>(QStringLiteral("gryLogika")) : nullptr;
    const QString shablon = gra ? gra->shablonName() : QString();
    QVariantList mezhi;
    for (const Element& e : elementy()) {
        const QString r = rol(e.node, shablon);
        // These roles get no outline, yet vyznachyty can still report such an element under the
        // pointer.
        if (r == QLatin1String("none") || r == QLatin1String("result")) continue;
        mezhi << QVariantMap{{"x", e.mezha.x()}, {"y", e.mezha.y()}, {"width", e.mezha.width()},
                             {"height", e.mezha.height()}, {"rol", r}};
    }
    // Must be set before vyznachyty, whose signal also announces the new outlines.
    mezhi_ = mezhi;
    vyznachyty();
}

// Starts from an empty object, so letting go of Ctrl or pointing at nothing clears the details
// shown before.
void InspektorStan::vyznachyty() {
    QVariantMap obyekt;
    auto* gra = ekran_ ? ekran_->findChild<EkranGry*>(QStringLiteral("gryLogika")) : nullptr;
    if (ctrl_ && gra && scena()) {
        // The pointer is kept in the window's scene coordinates, while the elements' bounds are in
        // the scene item's own.
        const QPointF pid = scena()->mapFromScene(pozytsiya_);
        const std::vector<Element> all = elementy();
        // The topmost: the last in the drawing's order.
        for (auto e = all.rbegin(); e != all.rend(); ++e) {
            if (!e->mezha.contains(pid)) continue;
            QStringList dani, polya;
            for (const pugi::xml_attribute& a : e->node.attributes())
                if (QString::fromUtf8(a.name()).startsWith(QLatin1String("data-")))
                    dani << QString::fromUtf8(a.name()) + u'=' + QString::fromUtf8(a.value());
            // In dragging templates the details also list every field with its group id, such as
            // "f1 ← 2, f2 ← 3", whichever element is pointed at.
            if (tyagnutyi(gra->shablonName()))
                for (const Element& f : all)
                    if (atrybut(f.node, "data-obj_type") == QLatin1String("field"))
                        polya << atrybut(f.node, "id") + QStringLiteral(" ← ") + atrybut(f.node, "data-group_id");
            obyekt = {{"id", atrybut(e->node, "id")}, {"klas", atrybut(e->node, "class")}, {"dani", dani.join(u'\n')},
                      {"rol", rol(e->node, gra->shablonName())}, {"grupa", atrybut(e->node, "data-group_id")},
                      {"polya", polya.join(QStringLiteral(", "))}};
            break;
        }
    }
    obyekt_ = obyekt;
    emit zminyvsya();
}

bool InspektorStan::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWindowType()) return false;  // once per event, not again for each item
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control) {
            ctrl_ = event->type() == QEvent::KeyPress;
            vyznachyty();
        }
        break;
    case QEvent::MouseMove: {
        auto* move = static_cast<QMouseEvent*>(event);
        pozytsiya_ = move->scenePosition();
        // Ctrl may have gone down while another application had the keyboard, and then no key
        // press arrived here; the move's modifiers make up for it.
        if (move->modifiers() & Qt::ControlModifier) ctrl_ = true;
        if (ctrl_) vyznachyty();
        break;
    }
    default:
        break;
    }
    // Returning false lets the event go on to its receiver, so the game plays as usual while being
    // inspected.
    return false;
}
