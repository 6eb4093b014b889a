/*
 * Copies, compares and measures the leaf nodes, and decides whether they have anything to draw.
 * Bounds come from the geometry alone: the text style is ignored and stroke width is not added. On
 * resolving, a node without usable geometry becomes null and the rest go on to resolveMask.
 * Comparisons join the shared node attributes with the fields of the concrete type.
 */
#include "svg/svg_shapes.h"

#include "svg/bounds_path_builder.h"

#include <algorithm>

namespace {
// A negative size becomes 0 while x and y stay put, so (5, 5, -3, 10) gives a box 0 wide and 10
// high at (5, 5). With 0.0 as its first argument, std::max also turns NaN into 0.
QRectF nonNegative(double x, double y, double w, double h)
{
    return QRectF(x, y, std::max(0.0, w), std::max(0.0, h));
}
}  // namespace

SvgNodePtr SvgPathMaker::resolveNode(ResolveContext& ctx, const SvgPaint& inherited, const SvgNodeReferrers& referrers)
{
    if (!hasGeometry())
        return nullptr;
    return resolveMask(ctx, inherited, referrers);
}

SvgNodePtr SvgPath::clone() const
{
    // The copy constructor brings the base class attributes along; the class is final, so nothing
    // is sliced off.
    return std::make_shared<SvgPath>(*this);
}

std::optional<QRectF> SvgPath::untransformedBounds(const SvgTextStyle&) const
{
    if (pathData.isEmpty())
        return std::nullopt;
    // The text is parsed again on each call. Data from which the builder gets no bounds is treated
    // like empty data.
    BoundsPathBuilder builder;
    SIStringPathMaker::makePath(pathData, builder, {});
    const std::optional<QRectF> bounds = builder.bounds();
    if (!bounds)
        return std::nullopt;
    return nonNegative(bounds->x(), bounds->y(), bounds->width(), bounds->height());
}

SvgNodePtr SvgRect::clone() const
{
    return std::make_shared<SvgRect>(*this);
}

std::optional<QRectF> SvgRect::untransformedBounds(const SvgTextStyle&) const
{
    return nonNegative(x, y, width, height);
}

SvgNodePtr SvgEllipse::clone() const { return std::make_shared<SvgEllipse>(*this); }

std::optional<QRectF> SvgEllipse::untransformedBounds(const SvgTextStyle&) const
{
    // Centre and radii become corner and size: cx 50 with rx 20 gives x 30 and width 40.
    return nonNegative(cx - rx, cy - ry, 2 * rx, 2 * ry);
}

SvgNodePtr SvgPoly::clone() const { return std::make_shared<SvgPoly>(*this); }

std::optional<QRectF> SvgPoly::untransformedBounds(const SvgTextStyle&) const
{
    if (points.isEmpty())
        return std::nullopt;
    // Starting from the first point instead of 0 keeps the origin out of the box: (3, 4) and (-1,
    // 10) give x -1, y 4, width 4, height 6.
    double left = points[0].x(), right = left, top = points[0].y(), bottom = top;
    for (const QPointF& p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(left, top, right - left, bottom - top);
}

SvgNodePtr SvgImage::clone() const { return std::make_shared<SvgImage>(*this); }

std::optional<QRectF> SvgImage::untransformedBounds(const SvgTextStyle&) const
{
    return nonNegative(x, y, width, height);
}

SvgNodePtr SvgImage::resolveNode(ResolveContext& ctx, const SvgPaint& inherited, const SvgNodeReferrers& referrers)
{
    // The negated test rejects NaN as well as zero and negative sizes.
    if (!(width > 0) || !(height > 0))
        return nullptr;
    return resolveMask(ctx, inherited, referrers);
}

bool SvgPath::sameContent(const SvgNode& other) const
{
    return sameNodeAttributes(other) && pathData == static_cast<const SvgPath&>(other).pathData;
}

bool SvgRect::sameContent(const SvgNode& other) const
{
    // static_cast makes no run-time check, so other must really be an SvgRect.
    const auto& r = static_cast<const SvgRect&>(other);
    return sameNodeAttributes(other) && x == r.x && y == r.y && width == r.width && height == r.height && rx == r.rx
        && ry == r.ry;
}

bool SvgEllipse::sameContent(const SvgNode& other) const
{
    const auto& e = static_cast<const SvgEllipse&>(other);
    return sameNodeAttributes(other) && cx == e.cx && cy == e.cy && rx == e.rx && ry == e.ry;
}

bool SvgPoly::sameContent(const SvgNode& other) const
{
    const auto& p = static_cast<const SvgPoly&>(other);
    // Points must agree in number and order; QPointF's == tolerates tiny rounding differences.
    return sameNodeAttributes(other) && close == p.close && points == p.points;
}

bool SvgImage::sameContent(const SvgNode& other) const
{
    const auto& i = static_cast<const SvgImage&>(other);
    return sameNodeAttributes(other) && x == i.x && y == i.y && width == i.width && height == i.height
        && imageData == i.imageData;
}
