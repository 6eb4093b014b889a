/*
 * Turns an SvgPaint into the SIPaint of the render graph, filling in the SVG initial values where
 * nothing was set. toSIPaint() converts fill and stroke through toSIColor(), which passes
 * gradients to toSIGradient(); that calls toSIColor() again for its stops with the same paint, so
 * currentColor in a stop means the colour of the element being painted. Percentages in the
 * gradient geometry are resolved on the way.
 */
#include "svg/render/paint_conversion.h"

#include <cmath>
#include <stdexcept>

namespace {
// Asks the paint for its user space rectangle at the first percentage that needs it and keeps the
// answer for the gradient's other coordinates. Without a userSpace function the rectangle is empty
// and percentages come out as 0. The paint is held by reference and must outlive this.
struct UserSpace {
    const SvgPaint& paint;
    std::optional<QRectF> rect;
    const QRectF& get() {
        if (!rect) {
            rect = paint.userSpace ? paint.userSpace() : QRectF();
        }
        return *rect;
    }
};

// Plain numbers pass through in either unit system. 50% is 0.5 in bounding box units; in user
// space, on a rectangle from x = 10 with width 200, it is 10 + 200 * 50 / 100 = 110.
double coordinate(const SvgCoordinate& c, bool objectBoundingBox, UserSpace& us, bool horizontal) {
    if (!c.isPercent) {
        return c.value;
    }
    if (objectBoundingBox) {
        return c.value / 100;
    }
    const QRectF& r = us.get();
    return horizontal ? r.left() + r.width() * c.value / 100 : r.top() + r.height() * c.value / 100;
}

double radius(const SvgCoordinate& c, bool objectBoundingBox, UserSpace& us) {
    if (!c.isPercent) {
        return c.value;
    }
    if (objectBoundingBox) {
        return c.value / 100;
    }
    const QRectF& r = us.get();
    return c.value / 100 * std::sqrt(r.width() * r.width() + r.height() * r.height());
}

SIColor toSIGradient(const SvgGradientColor& g, const SvgPaint& paint) {
    QList<SIColor> colors;
    QList<double> stops;
    for (const SvgGradientStop& stop : g.effectiveStops()) {
        stops.append(stop.offset);
        colors.append(toSIColor(stop.color, stop.alpha, paint));
    }
    const bool obb = g.effectiveObjectBoundingBox();
    const SIGradientSpreadMethod spread = g.effectiveSpreadMethod();
    std::optional<Affine> transform;
    if (auto t = g.effectiveTransform()) {
        transform = *t;
    }
    UserSpace us{paint, std::nullopt};
    if (g.kind() == SvgColor::Kind::linearGradient) {
        const auto& l = static_cast<const SvgLinearGradientColor&>(g);
        return SIColor::of(std::make_shared<const SILinearGradientColor>(
            coordinate(l.effectiveX1(), obb, us, true), coordinate(l.effectiveY1(), obb, us, false),
            coordinate(l.effectiveX2(), obb, us, true), coordinate(l.effectiveY2(), obb, us, false),
            std::move(colors), std::move(stops), obb, spread, std::move(transform)));
    }
    const auto& r = static_cast<const SvgRadialGradientColor&>(g);
    // The centre is also the fallback for a missing focal point, each axis on its own.
    const SvgCoordinate cx = r.effectiveCx(), cy = r.effectiveCy();
    return SIColor::of(std::make_shared<const SIRadialGradientColor>(
        coordinate(cx, obb, us, true), coordinate(cy, obb, us, false),
        coordinate(r.effectiveFx().value_or(cx), obb, us, true),
        coordinate(r.effectiveFy().value_or(cy), obb, us, false), radius(r.effectiveR(), obb, us),
        std::move(colors), std::move(stops), obb, spread, std::move(transform)));
}
}  // namespace

SIColor toSIColor(const SvgColorPtr& color, int alpha, const SvgPaint& paint) {
    if (!color) {
        return SIColor::none();
    }
    switch (color->kind()) {
    case SvgColor::Kind::value: {
        const quint32 argb = static_cast<const SvgValueColor&>(*color).argb;
        // An alpha of 255 leaves the value's own alpha byte alone; another alpha replaces it:
        // 0xff336699 with 128 becomes 0x80336699.
        return SIColor::value(alpha == 255 ? argb : ((argb & 0xffffffu) | (quint32(alpha) << 24)));
    }
    case SvgColor::Kind::current:
        // A currentColor that is itself current would recurse without end, so it stays
        // SIColor::current().
        if (!paint.currentColor || paint.currentColor->kind() == SvgColor::Kind::current) {
            return SIColor::current();
        }
        return toSIColor(paint.currentColor, alpha, paint);
    case SvgColor::Kind::reference:
        throw std::logic_error("Internal error: color inheritance");
    case SvgColor::Kind::linearGradient:
    case SvgColor::Kind::radialGradient:
        return toSIGradient(static_cast<const SvgGradientColor&>(*color), paint);
    case SvgColor::Kind::none:
    case SvgColor::Kind::inherit:
        break;
    }
    return SIColor::none();
}

SIPaint toSIPaint(const SvgPaint& p) {
    SIPaint out;
    // Tested before the clip path case, so a hidden shape gets no fill there either.
    if (p.hidden.value_or(false)) {
        out.fillColor = SIColor::none();
        out.strokeWidth = 0;
        out.fillType = p.fillType.value_or(SIFillType::nonZero);
        return out;
    }
    // Within a clip path the set colours do not count: the fill is white, the stroke width 0, and
    // the rule comes from clipFillType, not fillType.
    if (p.inClipPath) {
        out.fillColor = SIColor::value(0xffffffffu);
        out.fillType = p.clipFillType.value_or(SIFillType::nonZero);
        out.strokeWidth = 0;
        return out;
    }
    out.fillColor = toSIColor(p.fillColor, p.fillAlpha.value_or(255), p);
    out.strokeColor = toSIColor(p.strokeColor, p.strokeAlpha.value_or(255), p);
    out.strokeWidth = p.strokeWidth.value_or(1);
    out.strokeMiterLimit = p.strokeMiterLimit.value_or(4);
    out.strokeJoin = p.strokeJoin.value_or(SIStrokeJoin::miter);
    out.strokeCap = p.strokeCap.value_or(SIStrokeCap::butt);
    out.fillType = p.fillType.value_or(SIFillType::nonZero);
    out.strokeDashArray = p.strokeDashArray;
    // Without a dash array, a dash offset that was set is ignored and the default stays.
    if (p.strokeDashArray) {
        out.strokeDashOffset = p.strokeDashOffset;
    }
    return out;
}

SITextAttributes toSITextAttributes(const SvgTextStyle& style) {
    SITextAttributes a;
    a.fontFamily = style.fontFamily;
    a.textAnchor = style.textAnchor.value_or(SITextAnchor::start);
    a.fontStyle = style.fontStyle.value_or(SIFontStyle::normal);
    a.fontWeight = style.fontWeightValue();
    a.fontSize = style.fontSizeValue();
    a.textDecoration = style.textDecoration.value_or(SITextDecoration::none);
    return a;
}
