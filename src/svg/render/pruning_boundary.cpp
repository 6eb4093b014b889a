/*
 * Carries four corners through affine transforms and reduces them to an upright rectangle only in
 * getBounds(). Boxing after each step would inflate the result: a square of side 10 turned by 45
 * degrees and back would grow to 20, while the corners return to 10.
 */
#include "svg/render/pruning_boundary.h"

#include <algorithm>
#include <cmath>

PruningBoundary::PruningBoundary(const QRectF& rect)
    : corners{rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()} {}

PruningBoundary PruningBoundary::transformed(const Affine& affine) const {
    PruningBoundary result;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        result.corners[i] = affine.transformed(corners[i]);
    }
    return result;
}

QRectF PruningBoundary::getBounds() const {
    // A NaN coordinate makes its edge NaN.
    double left = corners[0].x(), right = left, top = corners[0].y(), bottom = top;
    for (const QPointF& p : corners) {
        // Once an edge is NaN it stays NaN; std::min and std::max alone would drop or keep it
        // depending on the argument order.
        if (std::isnan(p.x()) || std::isnan(left)) {
            left = right = std::nan("");
        } else {
            left = std::min(left, p.x());
            right = std::max(right, p.x());
        }
        if (std::isnan(p.y()) || std::isnan(top)) {
            top = bottom = std::nan("");
        } else {
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
        }
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QString ExportedID::toString() const {
    return QStringLiteral("EID(%1, Rect(%2, %3, %4, %5))")
        .arg(id)
        .arg(bounds.left())
        .arg(bounds.top())
        .arg(bounds.right())
        .arg(bounds.bottom());
}
