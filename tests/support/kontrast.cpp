/*
 * Measures how text in a window contrasts with what is painted under it, from item properties
 * rather than pixels. `vPoryadku` flattens the item tree into a list in paint order, so earlier
 * entries lie below a text and later ones above it. `teksty` walks that list: it samples points on
 * a text, drops the text if something later hides it, blends the earlier rectangles over the
 * window's colour and keeps the lowest ratio. Text over a picture is left out, as no property
 * gives the colours there. `slabki` reports the results below their threshold.
 */
#include "kontrast.h"

#include "dostupnist.h"

#include <QFont>
#include <QJSValue>
#include <QQuickItem>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace kontrast {

namespace {

// An item as it is drawn: its opacity with all its ancestors', and the part of the window its
// clipping ancestors leave it.
struct Vuzol {
    QQuickItem* item;
    qreal prozorist;
    QRectF mezhi;
};

// The visible items below `item` in the order they are drawn: children of negative z before
// their parent, the others after it, each in order of z.
void vPoryadku(QQuickItem* item, qreal prozorist, QRectF mezhi, QList<Vuzol>& out) {
    if (!item->isVisible()) return;
    // Opacity multiplies down the tree: an item at 0.5 inside a parent at 0.5 is drawn at 0.25.
    // Both this and `mezhi` are copies, so siblings do not affect each other.
    prozorist *= item->opacity();
    if (prozorist <= 0) return;
    if (item->clip()) mezhi = mezhi.intersected(item->mapRectToScene(item->boundingRect()));
    if (mezhi.isEmpty()) return;
    QList<QQuickItem*> children = item->childItems();
    // The sort must be stable: children of equal z keep their order in `childItems`, in which the
    // later one is painted on top.
    std::stable_sort(children.begin(), children.end(), [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
    for (QQuickItem* child : children)
        if (child->z() < 0) vPoryadku(child, prozorist, mezhi, out);
    out << Vuzol{item, prozorist, mezhi};
    for (QQuickItem* child : children)
        if (child->z() >= 0) vPoryadku(child, prozorist, mezhi, out);
}

bool tekstovyi(const QQuickItem* item) {
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

bool pryamokutnyk(const QQuickItem* item) { return item->inherits("QQuickRectangle"); }

// A gradient is painted instead of the rectangle's `color`, so `malyunok` treats such a rectangle
// as a picture.
bool hradient(const QQuickItem* item) {
    const QJSValue gradient = item->property("gradient").value<QJSValue>();
    return !gradient.isUndefined() && !gradient.isNull();
}

// Something drawn whose colours no property tells.
bool malyunok(const QQuickItem* item) {
    if (item->inherits("QQuickImageBase")) return item->property("status").toInt() == 1;  // Image.Ready
    if (pryamokutnyk(item)) return hradient(item);
    return item->inherits("QQuickPaintedItem") || item->inherits("QQuickCanvasItem") || item->inherits("QQuickShape");
}

// A modal dialog's dim layer: a rectangle of the popups' overlay that is no popup itself.
bool zatemnennya(const QQuickItem* item) {
    return pryamokutnyk(item) && item->parentItem() && item->parentItem()->inherits("QQuickOverlay");
}

// Whether the item draws at `tochka` of the window (a rectangle's rounded corners left out).
bool pokryvaie(const Vuzol& v, QPointF tochka) {
    if (!v.mezhi.contains(tochka)) return false;
    const QPointF p = v.item->mapFromScene(tochka);
    const QRectF r = v.item->boundingRect();
    if (!r.contains(p)) return false;
    if (!pryamokutnyk(v.item)) return true;
    // The radius is held to half the shorter side: 30 on a 100 x 40 rectangle counts as 20.
    const qreal radius = std::min(v.item->property("radius").toReal(), std::min(r.width(), r.height()) / 2);
    if (radius <= 0) return true;
    // The nearest point of the inner rectangle that the corner arcs are centred on. With radius
    // 20, the point (2, 2) gives (20, 20), about 25.5 away, so it lies outside the rounded corner.
    const qreal cx = std::clamp(p.x(), r.left() + radius, r.right() - radius);
    const qreal cy = std::clamp(p.y(), r.top() + radius, r.bottom() - radius);
    return std::hypot(p.x() - cx, p.y() - cy) <= radius;
}

// Paints `kolir` over `pid` and gives an opaque result, so layers can be folded one by one from
// the bottom up. Black at alpha 0.5 over white gives mid grey.
QColor nad(const QColor& pid, const QColor& kolir, qreal alpha) {
    return QColor::fromRgbF(pid.redF() + (kolir.redF() - pid.redF()) * alpha,
                            pid.greenF() + (kolir.greenF() - pid.greenF()) * alpha,
                            pid.blueF() + (kolir.blueF() - pid.blueF()) * alpha);
}

// Relative luminance, from 0 for black to 1 for white. The sRGB channels are made linear before
// they are weighted.
double yaskravist(const QColor& c) {
    auto kanal = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * kanal(c.redF()) + 0.7152 * kanal(c.greenF()) + 0.0722 * kanal(c.blueF());
}

// Where the glyphs of a text item lie, in its own coordinates: its content placed by its
// padding and alignment.
QRectF vmist(const QQuickItem* item) {
    const qreal w = item->property("contentWidth").toReal(), h = item->property("contentHeight").toReal();
    const qreal left = item->property("leftPadding").toReal(), right = item->property("rightPadding").toReal();
    const qreal top = item->property("topPadding").toReal(), bottom = item->property("bottomPadding").toReal();
    const int hAlign = item->property("effectiveHorizontalAlignment").toInt();
    const int vAlign = item->property("verticalAlignment").toInt();
    // The room left beside the text decides its offset: width 100, paddings of 10 and content 40
    // leave 40, so x is 10 at the left, 30 centred and 50 at the right.
    const qreal freeW = item->width() - left - right - w, freeH = item->height() - top - bottom - h;
    const qreal x = left + (hAlign & Qt::AlignRight ? freeW : hAlign & Qt::AlignHCenter ? freeW / 2 : 0);
    const qreal y = top + (vAlign & Qt::AlignBottom ? freeH : vAlign & Qt::AlignVCenter ? freeH / 2 : 0);
    return QRectF(x, y, std::min(w, item->width()), std::min(h, item->height()));
}

// The colours a text is written in: its own, and those its rich text sets.
QList<QColor> kolory(const QQuickItem* item) {
    QList<QColor> found{item->property("color").value<QColor>()};
    static const QRegularExpression font(QStringLiteral("<font[^>]*color=['\"]?([#\\w]+)"));
    for (const QRegularExpressionMatch& m : font.globalMatch(item->property("text").toString())) found << QColor(m.captured(1));
    return found;
}

double potribno(const QQuickItem* item) {
    const QFont font = item->property("font").value<QFont>();
    if (font.family() == QLatin1String("Material Icons")) return 3;
    // A font sized in points has no pixel size (-1), so points are converted: bold 14 pt is about
    // 18.67 px, just enough for the lower threshold of 3.
    const qreal px = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 4 / 3;
    return px >= 24 || (font.weight() >= QFont::Bold && px >= 18.66) ? 3 : 4.5;
}

}  // namespace

// The order of the colours does not matter, and the result runs from 1 for equal colours to 21 for
// black and white: 1.05 / 0.05.
double vidnoshennya(const QColor& a, const QColor& b) {
    const double la = yaskravist(a), lb = yaskravist(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QList<Tekst> teksty(QQuickWindow* window) {
    QList<Vuzol> vuzly;
    vPoryadku(window->contentItem(), 1, QRectF(QPointF(0, 0), window->size()), vuzly);
    QList<Tekst> found;
    for (qsizetype i = 0; i < vuzly.size(); ++i) {
        const Vuzol& v = vuzly[i];
        if (!tekstovyi(v.item) || !v.item->isEnabled() || v.item->property("text").toString().trimmed().isEmpty()) continue;
        const QRectF glyphs = vmist(v.item);
        if (glyphs.isEmpty()) continue;
        QList<QPointF> tochky;
        // Up to five points along the middle line of the text. Those clipped away are dropped, and
        // a text with none left is not measured.
        for (const qreal share : {0.1, 0.3, 0.5, 0.7, 0.9}) {
            const QPointF p = v.item->mapToScene(QPointF(glyphs.left() + glyphs.width() * share, glyphs.center().y()));
            if (v.mezhi.contains(p)) tochky << p;
        }
        if (tochky.isEmpty()) continue;
        // Hidden under what is drawn later, or behind a dialog's dim layer.
        const QPointF centre = tochky[tochky.size() / 2];
        // One point decides here: the middle one of those left. A rectangle hides the text only
        // when its own alpha times its opacity is at least 0.99, so an opaque colour in a
        // half-transparent item does not.
        const bool skhovanyi = std::any_of(vuzly.begin() + i + 1, vuzly.end(), [&](const Vuzol& later) {
            if (!pokryvaie(later, centre)) return false;
            if (malyunok(later.item) || zatemnennya(later.item)) return true;
            return pryamokutnyk(later.item) && later.item->property("color").value<QColor>().alphaF() * later.prozorist >= 0.99;
        });
        if (skhovanyi) continue;

        // The starting ratio of 100 is above the possible maximum of 21, so the first colour
        // measured replaces it.
        Tekst tekst{v.item->property("text").toString(), opysElementa(v.item), {}, {}, 100, potribno(v.item)};
        bool naMalyunku = false;
        for (const QPointF& p : tochky) {
            // Each point starts from the window's colour and takes on the rectangles below the
            // text in paint order; reversing that order would give a different blend.
            QColor fon = window->color();
            for (qsizetype j = 0; j < i && !naMalyunku; ++j) {
                const Vuzol& pid = vuzly[j];
                if (!pokryvaie(pid, p)) continue;
                if (malyunok(pid.item)) naMalyunku = true;
                else if (pryamokutnyk(pid.item)) {
                    const QColor c = pid.item->property("color").value<QColor>();
                    fon = nad(fon, c, c.alphaF() * pid.prozorist);
                }
            }
            // A picture under one sampled point is enough to leave out the whole text.
            if (naMalyunku) break;
            for (const QColor& c : kolory(v.item)) {
                QColor kolir = nad(fon, c, c.alphaF() * v.prozorist);
                double ratio = vidnoshennya(kolir, fon);
                // An outlined text stands out by its outline too.
                if (v.item->property("style").toInt() == 1) {
                    const QColor obvid = v.item->property("styleColor").value<QColor>();
                    // The better of the two contrasts counts: white text with a black outline on
                    // white has 1 against the background but 21 against the outline.
                    ratio = std::max(ratio, vidnoshennya(kolir, nad(fon, obvid, obvid.alphaF() * v.prozorist)));
                }
                // The worst pair over the points and colours is kept, so one pale word in rich
                // text sets the result for the whole text.
                if (ratio < tekst.vidnoshennya) {
                    tekst.vidnoshennya = ratio;
                    tekst.kolir = kolir;
                    tekst.fon = fon;
                }
            }
        }
        if (!naMalyunku) found << tekst;
    }
    return found;
}

// A ratio equal to the needed one passes; only lower ones give a line. An empty list means that no
// measured text fell short.
QStringList slabki(QQuickWindow* window) {
    QStringList lines;
    for (const Tekst& t : teksty(window))
        if (t.vidnoshennya < t.treba)
            lines << QStringLiteral("\"%1\" %2: %3 on %4, %5:1 (needs %6:1)")
                         .arg(t.tekst.left(60), t.opys, t.kolir.name(), t.fon.name())
                         .arg(t.vidnoshennya, 0, 'f', 2)
                         .arg(t.treba);
    return lines;
}

}  // namespace kontrast
