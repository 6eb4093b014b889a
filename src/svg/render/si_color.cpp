/*
 * Compares and hashes paint colours by value and turns gradients into Qt brushes. SIGradientColor
 * does the work common to both gradient types: brush() asks the subclass whether its geometry is
 * degenerate, takes the bare gradient from makeGradient(), then adds stops, spread and matrix.
 * Equality and hashing are split the same way, through sameGeometry() and geometryHash(). A field
 * added to a gradient has to enter its equality, and whatever is hashed must also be compared, so
 * that equal colours keep equal hashes.
 */
#include "svg/render/si_color.h"

#include "svg/render/hash_combine.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

bool SIColor::canUseLuma() const {
    switch (kind) {
    case Kind::value:
        // Alpha is masked off, so only the colour channels count: 0x80ffffff gives false and
        // 0xff000000 gives true. Pure white has full luminance, so weighting by luma would change
        // nothing.
        return (argb & 0xffffffu) != 0xffffffu;
    case Kind::gradient:
        return std::any_of(gradient->colors.begin(), gradient->colors.end(),
                           [](const SIColor& c) { return c.canUseLuma(); });
    case Kind::none:
    case Kind::current:
        break;
    }
    return false;
}

std::size_t SIColor::hash() const {
    std::size_t seed = std::size_t(kind);
    if (kind == Kind::value) {
        hashValue(seed, argb);
    } else if (kind == Kind::gradient) {
        hashCombine(seed, gradient->hash());
    }
    return seed;
}

bool operator==(const SIColor& a, const SIColor& b) {
    if (a.kind != b.kind) {
        return false;
    }
    switch (a.kind) {
    case SIColor::Kind::value:
        return a.argb == b.argb;
    case SIColor::Kind::gradient:
        // The pointer test spares shared gradients the deep comparison; gradients built separately
        // still match by content.
        return a.gradient == b.gradient || a.gradient->equals(*b.gradient);
    case SIColor::Kind::none:
    case SIColor::Kind::current:
        break;
    }
    return true;
}

SIGradientColor::SIGradientColor(QList<SIColor> colors, QList<double> stops, bool objectBoundingBox,
                                 SIGradientSpreadMethod spreadMethod, std::optional<Affine> transform)
    : colors(std::move(colors)), stops(std::move(stops)), objectBoundingBox(objectBoundingBox),
      spreadMethod(spreadMethod), transform(std::move(transform)) {}

QBrush SIGradientColor::brush(const QRectF& nodeBounds) const {
    if (colors.isEmpty()) {
        return QBrush(Qt::transparent);
    }
    // Such a geometry gives no direction or extent to blend along, so the area is filled evenly
    // with the last stop's colour, as SVG asks.
    if (degenerate()) {
        const SIColor& last = colors.back();
        return QBrush(QColor::fromRgba(last.kind == SIColor::Kind::value ? last.argb : 0xff000000u));
    }
    QGradient gradient = makeGradient();
    QGradientStops qtStops;
    // Starting below zero lets a first stop at 0 pass without being nudged. Offsets 0, 0.5, 0.5, 1
    // become 0, 0.5, 0.5000001, 1, and a stop that runs backwards, such as 0.3 after 0.6, is
    // raised to just past 0.6. A colour without a stop of its own counts as 1.
    double previous = -1;
    for (qsizetype i = 0; i < colors.size(); ++i) {
        // Equal offsets make hard colour steps; QGradient would merge them, so nudge them apart.
        double offset = std::clamp(i < stops.size() ? stops[i] : 1.0, 0.0, 1.0);
        if (offset <= previous) {
            offset = previous + 1e-7;
        }
        previous = offset;
        const SIColor& c = colors[i];
        qtStops.append({std::min(offset, 1.0), QColor::fromRgba(c.kind == SIColor::Kind::value ? c.argb : 0xff000000u)});
    }
    gradient.setStops(qtStops);
    // Stops blend as unpremultiplied colours, as SVG asks: white at opacity 0 fading to black is
    // grey where half faded, not black (QGradient's default would blend premultiplied).
    gradient.setInterpolationMode(QGradient::ComponentInterpolation);
    switch (spreadMethod) {
    case SIGradientSpreadMethod::pad:
        gradient.setSpread(QGradient::PadSpread);
        break;
    case SIGradientSpreadMethod::reflect:
        gradient.setSpread(QGradient::ReflectSpread);
        break;
    case SIGradientSpreadMethod::repeat:
        gradient.setSpread(QGradient::RepeatSpread);
        break;
    }
    QBrush brush(gradient);
    QTransform matrix = transform ? transform->toQTransform() : QTransform();
    if (objectBoundingBox) {
        // QTransform applies the left factor first, so the gradient's own transform acts in the
        // unit square before the box stretches and places it. With bounds at (10, 20) sized 100 by
        // 50, the point (0.5, 0.5) goes to (50, 25) and then to (60, 45).
        matrix = matrix * QTransform::fromScale(nodeBounds.width(), nodeBounds.height()) *
                 QTransform::fromTranslate(nodeBounds.left(), nodeBounds.top());
    }
    brush.setTransform(matrix);
    return brush;
}

bool SIGradientColor::equals(const SIGradientColor& other) const {
    // The type test must stay ahead of sameGeometry(), which casts `other` to the subclass
    // unchecked; && stops before the cast when the types differ.
    return typeid(*this) == typeid(other) && colors == other.colors && stops == other.stops &&
           objectBoundingBox == other.objectBoundingBox && spreadMethod == other.spreadMethod &&
           transform == other.transform && sameGeometry(other);
}

std::size_t SIGradientColor::hash() const {
    std::size_t seed = geometryHash();
    for (const SIColor& c : colors) {
        hashCombine(seed, c.hash());
    }
    for (double s : stops) {
        hashValue(seed, s);
    }
    hashValue(seed, objectBoundingBox);
    hashValue(seed, int(spreadMethod));
    if (transform) {
        hashCombine(seed, transform->hash());
    }
    return seed;
}

SILinearGradientColor::SILinearGradientColor(double x1, double y1, double x2, double y2,
                                             QList<SIColor> colors, QList<double> stops,
                                             bool objectBoundingBox, SIGradientSpreadMethod spreadMethod,
                                             std::optional<Affine> transform)
    : SIGradientColor(std::move(colors), std::move(stops), objectBoundingBox, spreadMethod,
                      std::move(transform)),
      x1(x1), y1(y1), x2(x2), y2(y2) {}

// Returning the base by value loses nothing, since QLinearGradient and QRadialGradient keep their
// data in QGradient.
QGradient SILinearGradientColor::makeGradient() const { return QLinearGradient(x1, y1, x2, y2); }

bool SILinearGradientColor::degenerate() const { return x1 == x2 && y1 == y2; }

bool SILinearGradientColor::sameGeometry(const SIGradientColor& other) const {
    const auto& o = static_cast<const SILinearGradientColor&>(other);
    return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2;
}

std::size_t SILinearGradientColor::geometryHash() const {
    // The radial gradient starts from 2 instead, so the two types begin their hashes differently
    // even where their numbers agree.
    std::size_t seed = 1;
    for (double v : {x1, y1, x2, y2}) {
        hashValue(seed, v);
    }
    return seed;
}

SIRadialGradientColor::SIRadialGradientColor(double cx, double cy, double fx, double fy, double r,
                                             QList<SIColor> colors, QList<double> stops,
                                             bool objectBoundingBox, SIGradientSpreadMethod spreadMethod,
                                             std::optional<Affine> transform)
    : SIGradientColor(std::move(colors), std::move(stops), objectBoundingBox, spreadMethod,
                      std::move(transform)),
      cx(cx), cy(cy), fx(fx), fy(fy), r(r) {}

QGradient SIRadialGradientColor::makeGradient() const {
    // A focal point outside the circle is moved onto it (just inside, so the ramp keeps a direction).
    QPointF focal(fx, fy);
    const QPointF centre(cx, cy);
    const QPointF away = focal - centre;
    const double distance = std::hypot(away.x(), away.y());
    // With centre (0, 0), r 10 and focal point (20, 0), the distance 20 exceeds 9.99 and the focal
    // point becomes (9.99, 0). brush() has ruled out a radius that is not positive by now, so the
    // distance divided by is above zero.
    if (distance > r * 0.999) {
        focal = centre + away * (r * 0.999 / distance);
    }
    return QRadialGradient(centre, r, focal);
}

// Written as a negation so that a NaN radius counts as degenerate along with zero and negative
// ones.
bool SIRadialGradientColor::degenerate() const { return !(r > 0); }

bool SIRadialGradientColor::sameGeometry(const SIGradientColor& other) const {
    const auto& o = static_cast<const SIRadialGradientColor&>(other);
    return cx == o.cx && cy == o.cy && fx == o.fx && fy == o.fy && r == o.r;
}

std::size_t SIRadialGradientColor::geometryHash() const {
    std::size_t seed = 2;
    for (double v : {cx, cy, fx, fy, r}) {
        hashValue(seed, v);
    }
    return seed;
}
