#pragma once
// PainterPathBuilder: a PathBuilder that makes a QPainterPath; elliptical arcs become cubic
// curves, with radii scaled up when too small to reach the end point.
#include "svg/path_parser.h"

#include <QPainterPath>

class PainterPathBuilder final : public PathBuilder {
public:
    explicit PainterPathBuilder(QPainterPath& path) : path_(path) {}
    void moveTo(QPointF p) override;
    void lineTo(QPointF p) override;
    void cubicTo(QPointF c1, QPointF c2, QPointF end) override;
    void quadraticBezierTo(QPointF control, QPointF end) override;
    void arcToPoint(QPointF end, bool clockwise, bool largeArc, QPointF radius, double rotation) override;
    void close() override;
    void end() override {}

private:
    QPainterPath& path_;
};
