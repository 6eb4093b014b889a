#include "svg/svg_shapes.h"

#include "svg/bounds_path_builder.h"

#include <algorithm>

namespace {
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
    return std::make_shared<SvgPath>(*this);
}

std::optional<QRectF> SvgPath::untransformedBounds(const SvgTextStyle&) const
{
    if (pathData.isEmpty())
        return std::nullopt;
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
    return nonNegative(cx - rx, cy - ry, 2 * rx, 2 * ry);
}

SvgNodePtr SvgPoly::clone() const { return std::make_shared<SvgPoly>(*this); }

std::optional<QRectF> SvgPoly::untransformedBounds(const SvgTextStyle&) const
{
    if (points.isEmpty())
        return std::nullopt;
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
    if (!(width > 0) || !(height > 0))
        return nullptr;
    return resolveMask(ctx, inherited, referrers);
}
