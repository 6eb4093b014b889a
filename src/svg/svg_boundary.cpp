/*
 * Carries the four corners of a rectangle through transforms and computes the upright rectangle
 * around them only on request, so that several transforms in a row do not each widen the result.
 */
#include "svg/svg_boundary.h"

#include <cmath>

SvgBoundary::SvgBoundary(const QRectF& r)
    : corners_{r.topLeft(), QPointF(r.right(), r.top()), r.bottomRight(), QPointF(r.left(), r.bottom())}
{
}

SvgBoundary SvgBoundary::transformed(const Affine& affine) const
{
    SvgBoundary result;
    for (int i = 0; i < 4; ++i)
        result.corners_[i] = affine.transformed(corners_[i]);
    return result;
}

QRectF SvgBoundary::getBounds() const
{
    // A NaN anywhere in one coordinate makes that edge NaN.
    const auto edge = [this](auto coordinate, bool minimum) {
        double result = coordinate(corners_[0]);
        for (const QPointF& p : corners_) {
            const double v = coordinate(p);
            // Tested explicitly, because std::min and std::max keep or drop a NaN depending on the
            // order of their arguments.
            if (std::isnan(v) || std::isnan(result))
                return std::nan("");
            result = minimum ? std::min(result, v) : std::max(result, v);
        }
        return result;
    };
    const auto x = [](const QPointF& p) { return p.x(); };
    const auto y = [](const QPointF& p) { return p.y(); };
    const double left = edge(x, true), right = edge(x, false), top = edge(y, true), bottom = edge(y, false);
    return QRectF(left, top, right - left, bottom - top);
}

QRectF unitedBounds(const QRectF& a, const QRectF& b)
{
    // An empty rectangle at (5, 5) joined with one of size 2 by 2 at (0, 0) gives size 5 by 5 at
    // (0, 0).
    const double left = std::min(a.left(), b.left()), top = std::min(a.top(), b.top());
    const double right = std::max(a.right(), b.right()), bottom = std::max(a.bottom(), b.bottom());
    return QRectF(left, top, right - left, bottom - top);
}
