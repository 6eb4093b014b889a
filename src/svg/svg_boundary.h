#pragma once
// SvgBoundary: a quadrilateral (four corners of a rectangle, possibly transformed) used for the
// estimated bounds of document nodes.
#include "svg/affine.h"

#include <QPointF>
#include <QRectF>

#include <array>

class SvgBoundary {
public:
    explicit SvgBoundary(const QRectF& rect);  // top-left, top-right, bottom-right, bottom-left
    SvgBoundary transformed(const Affine& affine) const;
    // The axis-aligned rectangle around the corners; a NaN coordinate makes that edge NaN.
    QRectF getBounds() const;
    const std::array<QPointF, 4>& corners() const { return corners_; }

private:
    SvgBoundary() = default;
    std::array<QPointF, 4> corners_;
};

// The smallest rectangle around both (unlike QRectF::united, empty rectangles count too).
QRectF unitedBounds(const QRectF& a, const QRectF& b);
