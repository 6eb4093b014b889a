/*
 * Picks one scale for both axes, so that the whole viewport fits undistorted, and halves the
 * leftover space into offsets.
 */
#include "svg/render/scaling_transform.h"

#include "svg/render/canvas.h"

#include <algorithm>

ScalingTransform::ScalingTransform(QSizeF containerSize, QRectF viewport) : viewport(viewport) {
    const double sx = viewport.width() > 0 ? containerSize.width() / viewport.width() : 1;
    const double sy = viewport.height() > 0 ? containerSize.height() / viewport.height() : 1;
    // A 200 by 100 viewport in a 100 by 100 box gets min(0.5, 1) = 0.5, with offsets 0 and 25.
    scaleX = scaleY = std::min(sx, sy);
    offsetX = (containerSize.width() - viewport.width() * scaleX) / 2;
    offsetY = (containerSize.height() - viewport.height() * scaleY) / 2;
}

void ScalingTransform::applyToCanvas(Canvas& canvas) const {
    // The viewport's own left and top are left to ScalableImageBase::paint, which subtracts them.
    canvas.translate(offsetX, offsetY);
    canvas.scale(scaleX, scaleY);
}

QPointF ScalingTransform::fromSICoordinate(QPointF p) const {
    return QPointF((p.x() - viewport.left()) * scaleX + offsetX, (p.y() - viewport.top()) * scaleY + offsetY);
}

QPointF ScalingTransform::toSICoordinate(QPointF p) const {
    return QPointF((p.x() - offsetX) / scaleX + viewport.left(), (p.y() - offsetY) / scaleY + viewport.top());
}
