#pragma once
// PainterPathBuilder: a PathBuilder that makes a QPainterPath; elliptical arcs become cubic
// curves, with radii scaled up when too small to reach the end point.
#include "svg/path_parser.h"

#include <QPainterPath>

#include <limits>

class PainterPathBuilder final : public PathBuilder {
public:
    // Takes segments (moves, lines, curves, closes) until the path holds `maxSegments` of them.
    explicit PainterPathBuilder(QPainterPath& path, qint64 maxSegments = std::numeric_limits<qint64>::max())
        : path_(path), maxSegments_(maxSegments) {}
    void moveTo(QPointF p) override;
    void lineTo(QPointF p) override;
    void cubicTo(QPointF c1, QPointF c2, QPointF end) override;
    void quadraticBezierTo(QPointF control, QPointF end) override;
    void arcToPoint(QPointF end, bool clockwise, bool largeArc, QPointF radius, double rotation) override;
    void close() override;
    void end() override {}
    bool full() const override { return segments_ >= maxSegments_; }

private:
    // Counts one more segment; false when the path is full.
    bool take();

    QPainterPath& path_;
    qint64 maxSegments_;
    qint64 segments_ = 0;
};
