/*
 * Feeds drawing calls into a QPainterPath under a segment limit. Each line or curve first notes
 * through reach() whether the subpath has left its start, then asks take() for room, so a full
 * path drops the element but keeps its state right. The next move or end() settles the subpath
 * through endSubpath(). Arcs go through cubicTo() or lineTo(), so each piece counts towards the
 * limit.
 */
#include "svg/painter_path_builder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

bool PainterPathBuilder::take()
{
    if (full())
        return false;
    ++segments_;
    return true;
}

void PainterPathBuilder::reach(QPointF p)
{
    hasSegment_ = true;
    // One point off the start is enough, so a curve that returns to its start still has length if
    // a control point lies elsewhere.
    hasLength_ = hasLength_ || p != start_;
}

void PainterPathBuilder::endSubpath()
{
    if (hasSegment_ && !hasLength_ && take())
        path_.lineTo(start_ + QPointF(1e-3, 0));
    hasSegment_ = hasLength_ = false;
}

void PainterPathBuilder::moveTo(QPointF p)
{
    // Must run before start_ changes, because the tiny segment belongs to the old subpath.
    endSubpath();
    start_ = p;
    if (take())
        path_.moveTo(p);
}

void PainterPathBuilder::lineTo(QPointF p)
{
    reach(p);
    if (take())
        path_.lineTo(p);
}

void PainterPathBuilder::cubicTo(QPointF c1, QPointF c2, QPointF end)
{
    reach(c1);
    reach(c2);
    reach(end);
    if (take())
        path_.cubicTo(c1, c2, end);
}

void PainterPathBuilder::quadraticBezierTo(QPointF control, QPointF end)
{
    reach(control);
    reach(end);
    if (take())
        path_.quadTo(control, end);
}

void PainterPathBuilder::close()
{
    hasSegment_ = hasLength_ = false;  // a closed subpath has no caps
    if (take())
        path_.closeSubpath();
}

// Endpoint to centre parameterisation of an SVG arc, then one cubic per quarter turn at most.
void PainterPathBuilder::arcToPoint(QPointF end, bool clockwise, bool largeArc, QPointF radius, double rotation)
{
    if (full())
        return;
    const QPointF start = path_.currentPosition();
    double rx = std::abs(radius.x()), ry = std::abs(radius.y());
    if (start == end)
        return;
    if (rx == 0 || ry == 0 || !std::isfinite(rx) || !std::isfinite(ry)) {
        lineTo(end);
        return;
    }
    const double cosPhi = std::cos(rotation), sinPhi = std::sin(rotation);
    const double dx = (start.x() - end.x()) / 2, dy = (start.y() - end.y()) / 2;
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;

    // Radii too small to reach the end point are scaled up just enough.
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // From (0,0) to (4,0) with radii 1, x1 is -2 and lambda 4, so both radii become 2 and the
    // centre falls on the midpoint (2,0).
    if (lambda > 1) {
        const double s = std::sqrt(lambda);
        rx *= s;
        ry *= s;
    }
    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    double coef = den == 0 ? 0 : std::sqrt(std::max(0.0, num / den));
    if (largeArc == clockwise)
        coef = -coef;
    const double cx1 = coef * rx * y1 / ry;
    const double cy1 = -coef * ry * x1 / rx;
    const double cx = cosPhi * cx1 - sinPhi * cy1 + (start.x() + end.x()) / 2;
    const double cy = sinPhi * cx1 + cosPhi * cy1 + (start.y() + end.y()) / 2;

    const auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double theta1 = angle(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
    double delta = angle((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
    // atan2 gives the short way round, so the sign is forced to match the direction: a clockwise
    // arc with delta -90 degrees becomes +270 and takes three cubics.
    if (!clockwise && delta > 0)
        delta -= 2 * std::numbers::pi;
    else if (clockwise && delta < 0)
        delta += 2 * std::numbers::pi;
    // Squares of huge radii can overflow and leave no usable angle; a straight line still reaches
    // the end point.
    if (!std::isfinite(delta) || !std::isfinite(theta1)) {
        lineTo(end);
        return;
    }

    // The 1e-9 keeps a quarter turn with a little rounding error from being split in two.
    const int segments = std::clamp(int(std::ceil(std::abs(delta) / (std::numbers::pi / 2) - 1e-9)), 1, 4);
    const double step = delta / segments;
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    const auto onEllipse = [&](double ex, double ey) {
        return QPointF(cx + cosPhi * rx * ex - sinPhi * ry * ey, cy + sinPhi * rx * ex + cosPhi * ry * ey);
    };
    double t = theta1;
    for (int i = 0; i < segments; ++i) {
        const double t2 = t + step;
        const double c1x = std::cos(t) - k * std::sin(t), c1y = std::sin(t) + k * std::cos(t);
        const double c2x = std::cos(t2) + k * std::sin(t2), c2y = std::sin(t2) - k * std::cos(t2);
        // The last piece uses the exact end point, so rounding cannot shift where the next segment
        // starts.
        const QPointF segmentEnd = i == segments - 1 ? end : onEllipse(std::cos(t2), std::sin(t2));
        cubicTo(onEllipse(c1x, c1y), onEllipse(c2x, c2y), segmentEnd);
        t = t2;
    }
}
