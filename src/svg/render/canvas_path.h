#pragma once
// CanvasPath: the immutable canvas path that several SIPath nodes share, with its fill-rule
// variants, bounds, and contours measured for dashing. The variants and contours are made on
// first use, once, also when several threads paint the path at once.
#include "svg/si_types.h"

#include <QPainterPath>
#include <QRectF>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// One contour of a path, measured along its length.
class PathContour {
public:
    double length() const { return total; }
    // The part of the contour between the two distances along it, as an open path.
    QPainterPath segment(double from, double to) const;
    // The stretches of the contour (as distances along it, in order) that may touch the
    // rectangle: lines exactly, curves whole when their control points come near it.
    std::vector<std::pair<double, double>> partsWithin(const QRectF& rect) const;

private:
    friend class CanvasPath;
    struct Piece {
        QPointF p[4];  // a line uses p[0], p[1]; a cubic all four
        bool cubic = false;
        double start = 0;           // distance at the piece's start
        double length = 0;
        std::vector<double> table;  // cubic: distance at t = i / (size - 1)
    };
    double tAt(const Piece& piece, double distance) const;
    void appendPart(QPainterPath& out, const Piece& piece, double from, double to) const;
    std::vector<Piece> pieces;
    double total = 0;
};

class CanvasPath {
public:
    explicit CanvasPath(QPainterPath path);
    const QPainterPath& path(SIFillType fillType) const;
    const QRectF& bounds() const { return bounds_; }
    const std::vector<PathContour>& contours() const;
    // Moves, lines and curves.
    qint64 segmentCount() const { return segments; }
    // The path of this one's first `count` segments.
    QPainterPath firstSegments(qint64 count) const;

private:
    QPainterPath winding;
    qint64 segments = 0;
    mutable std::once_flag oddEvenOnce;
    mutable QPainterPath oddEven;
    QRectF bounds_;
    mutable std::once_flag contoursOnce;
    mutable std::vector<PathContour> contours_;
    void measureContours() const;
};
using CanvasPathPtr = std::shared_ptr<const CanvasPath>;
