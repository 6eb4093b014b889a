/*
 * Grows one box over the points it is given. Control points are included whole: a Bezier curve
 * lies within their hull, so the box may be larger than the curve.
 */
#include "svg/bounds_path_builder.h"

#include <algorithm>

void BoundsPathBuilder::add(QPointF p)
{
    // The first point sets all four sides; otherwise the initial zeros would pull the origin into
    // the box.
    if (!any_) {
        left_ = right_ = p.x();
        top_ = bottom_ = p.y();
        any_ = true;
        return;
    }
    left_ = std::min(left_, p.x());
    right_ = std::max(right_, p.x());
    top_ = std::min(top_, p.y());
    bottom_ = std::max(bottom_, p.y());
}

void BoundsPathBuilder::cubicTo(QPointF c1, QPointF c2, QPointF end)
{
    add(c1);
    add(c2);
    add(end);
}

void BoundsPathBuilder::quadraticBezierTo(QPointF control, QPointF end)
{
    add(control);
    add(end);
}

std::optional<QRectF> BoundsPathBuilder::bounds() const
{
    // No points gives none, while a single point gives a rectangle of zero size.
    if (!any_)
        return std::nullopt;
    return QRectF(left_, top_, right_ - left_, bottom_ - top_);
}
