#pragma once
// ScalingTransform: fits an image's viewport into a box (contain, centred), and maps points of
// the box back into image coordinates.
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class Canvas;

class ScalingTransform {
public:
    ScalingTransform() = default;  // identity
    ScalingTransform(QSizeF containerSize, QRectF viewport);

    void applyToCanvas(Canvas& canvas) const;
    QPointF toSICoordinate(QPointF offset) const;
    // The inverse: a point of the image to the box.
    QPointF fromSICoordinate(QPointF p) const;

    double scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
    QRectF viewport;
};
