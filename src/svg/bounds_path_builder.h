#pragma once
// BoundsPathBuilder: a PathBuilder that only collects the estimated bounds of path data (end
// points and control points; arcs count their end points).
#include "svg/path_parser.h"

#include <QRectF>

#include <optional>

class BoundsPathBuilder final : public PathBuilder {
public:
    void moveTo(QPointF p) override { add(p); }
    void lineTo(QPointF p) override { add(p); }
    void cubicTo(QPointF c1, QPointF c2, QPointF end) override;
    void quadraticBezierTo(QPointF control, QPointF end) override;
    void arcToPoint(QPointF end, bool, bool, QPointF, double) override { add(end); }
    void close() override {}
    void end() override {}

    std::optional<QRectF> bounds() const;

private:
    void add(QPointF p);
    bool any_ = false;
    double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};
