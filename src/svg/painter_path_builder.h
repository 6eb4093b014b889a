#pragma once
// PainterPathBuilder: a PathBuilder that makes a QPainterPath; elliptical arcs become cubic
// curves, with radii scaled up when too small to reach the end point; a subpath of no length
// stays as a tiny one so its caps are drawn.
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
    void end() override { endSubpath(); }
    bool full() const override { return segments_ >= maxSegments_; }

private:
    // Counts one more segment; false when the path is full.
    bool take();
    // Notes a segment ending at `p` (or, for curves, passing a control point there).
    void reach(QPointF p);
    // A subpath whose segments all stay at its start gets a segment too short to see, so that its
    // stroke still shows its round or square caps (Qt drops segments of no length).
    void endSubpath();

    QPainterPath& path_;
    qint64 maxSegments_;
    qint64 segments_ = 0;
    QPointF start_;
    bool hasSegment_ = false, hasLength_ = false;
};
