/*
 * Measures paths by length so that stretches can be cut out by distance. The first call of
 * contours() splits the path into contours made of line and cubic pieces, each knowing the
 * distance at which it starts; segment() and partsWithin() then work on those pieces, with
 * distances counted from the start of their contour. The measured contours and the odd-even copy
 * are made once, on demand, behind once-flags, so threads sharing a path can ask for them at the
 * same time.
 */
#include "svg/render/canvas_path.h"

#include <algorithm>
#include <cmath>

namespace {
QPointF cubicPoint(const QPointF* p, double t) {
    const double u = 1 - t;
    return u * u * u * p[0] + 3 * u * u * t * p[1] + 3 * u * t * t * p[2] + t * t * t * p[3];
}

// The part of a cubic between t0 and t1.
void subCubic(const QPointF* p, double t0, double t1, QPointF* out) {
    // De Casteljau's construction: repeated interpolation gives the control points of both halves,
    // which meet at m.
    auto split = [](const QPointF* c, double t, QPointF* left, QPointF* right) {
        const QPointF ab = c[0] + (c[1] - c[0]) * t, bc = c[1] + (c[2] - c[1]) * t,
                      cd = c[2] + (c[3] - c[2]) * t;
        const QPointF abc = ab + (bc - ab) * t, bcd = bc + (cd - bc) * t;
        const QPointF m = abc + (bcd - abc) * t;
        if (left != nullptr) {
            left[0] = c[0], left[1] = ab, left[2] = abc, left[3] = m;
        }
        if (right != nullptr) {
            right[0] = m, right[1] = bcd, right[2] = cd, right[3] = c[3];
        }
    };
    QPointF head[4];
    split(p, t1, head, nullptr);
    // With t0 at 0 the head is already the answer. Testing t1 as well avoids the division by zero
    // below.
    if (t0 <= 0 || t1 <= 0) {
        std::copy(head, head + 4, out);
        return;
    }
    // The head has its own 0 to 1 range, so t0 is rescaled: for the part from 0.25 to 0.5, the cut
    // is at 0.5 of the head.
    split(head, t0 / t1, nullptr, out);
}

// Chords measured per cubic. Their sum falls slightly short of a bent curve's true length; more of
// them would be closer but cost time and memory for each cubic.
constexpr int kCubicSamples = 24;
}  // namespace

// Turns a distance along the contour into a cubic's parameter, interpolating between the lengths
// in its table. With a table of 0, 10, 30 and a local distance of 20, the search stops at index 2,
// the fraction is 0.5 and the result is 1.5 / 2 = 0.75.
double PathContour::tAt(const Piece& piece, double distance) const {
    const double local = std::clamp(distance - piece.start, 0.0, piece.length);
    const auto& table = piece.table;
    const auto it = std::lower_bound(table.begin(), table.end(), local);
    if (it == table.begin()) {
        return 0;
    }
    if (it == table.end()) {
        return 1;
    }
    const auto i = std::size_t(it - table.begin());
    const double span = table[i] - table[i - 1];
    const double fraction = span > 0 ? (local - table[i - 1]) / span : 0;
    return (double(i - 1) + fraction) / double(table.size() - 1);
}

void PathContour::appendPart(QPainterPath& out, const Piece& piece, double from, double to) const {
    if (!piece.cubic) {
        // A line of no length has equal end points, so any divisor other than 0 gives the right
        // point.
        const double len = piece.length > 0 ? piece.length : 1;
        const QPointF a = piece.p[0] + (piece.p[1] - piece.p[0]) * ((from - piece.start) / len);
        const QPointF b = piece.p[0] + (piece.p[1] - piece.p[0]) * ((to - piece.start) / len);
        // Just the first part moves; later ones continue from its end, so a dash running round a
        // corner stays one joined line.
        if (out.elementCount() == 0) {
            out.moveTo(a);
        }
        out.lineTo(b);
        return;
    }
    QPointF part[4];
    subCubic(piece.p, tAt(piece, from), tAt(piece, to), part);
    if (out.elementCount() == 0) {
        out.moveTo(part[0]);
    }
    out.cubicTo(part[1], part[2], part[3]);
}

QPainterPath PathContour::segment(double from, double to) const {
    QPainterPath out;
    from = std::max(from, 0.0);
    to = std::min(to, total);
    // Also reached when `from` lies past the end of the contour, since `to` was cut to its length.
    if (to < from) {
        return out;
    }
    // Pieces lie in order along the contour: start at the first that reaches `from`.
    const auto first = std::partition_point(pieces.begin(), pieces.end(),
                                            [&](const Piece& piece) { return piece.start + piece.length < from; });
    // A distance on a joint belongs to both neighbours: for 10 to 15 over pieces 0 to 10 and 10 to
    // 20, the first adds no length and the second gives the stretch.
    for (auto it = first; it != pieces.end() && it->start <= to; ++it) {
        const Piece& piece = *it;
        const double end = piece.start + piece.length;
        // A piece without length adds nothing once the output has a starting point.
        if (piece.length == 0 && out.elementCount() > 0) {
            continue;
        }
        appendPart(out, piece, std::max(from, piece.start), std::min(to, end));
    }
    return out;
}

std::vector<std::pair<double, double>> PathContour::partsWithin(const QRectF& rect) const {
    std::vector<std::pair<double, double>> parts;
    if (rect.isEmpty()) {
        return parts;
    }
    const auto add = [&](double from, double to) {
        // Pieces come in order of distance, so comparing with the last range is enough: 0 to 10
        // followed by 10 to 15 becomes 0 to 15.
        if (!parts.empty() && parts.back().second >= from) {
            parts.back().second = std::max(parts.back().second, to);
        } else {
            parts.emplace_back(from, to);
        }
    };
    for (const Piece& piece : pieces) {
        if (piece.cubic) {
            // A cubic stays within the box around its control points, so this test misses no
            // visible part. It may report a whole curve of which little or nothing is inside.
            const auto [minX, maxX] = std::minmax({piece.p[0].x(), piece.p[1].x(), piece.p[2].x(), piece.p[3].x()});
            const auto [minY, maxY] = std::minmax({piece.p[0].y(), piece.p[1].y(), piece.p[2].y(), piece.p[3].y()});
            if (minX <= rect.right() && maxX >= rect.left() && minY <= rect.bottom() && maxY >= rect.top()) {
                add(piece.start, piece.start + piece.length);
            }
            continue;
        }
        // The line's parameter range inside the rectangle, edge by edge.
        const QPointF d = piece.p[1] - piece.p[0];
        double t0 = 0, t1 = 1;
        // Each call narrows t0 to t1 by one edge; p is the movement towards that edge's outside
        // and q the room left before it. For a line from x 0 to 10 and a rectangle from 4 to 8,
        // the left edge gives t0 = 0.4 and the right t1 = 0.8. A line parallel to the edge (p is
        // 0) passes if it starts on the inner side.
        const auto within = [&](double p, double q) {
            if (p == 0) {
                return q >= 0;
            }
            const double t = q / p;
            if (p < 0) {
                t0 = std::max(t0, t);
            } else {
                t1 = std::min(t1, t);
            }
            return t0 <= t1;
        };
        if (within(-d.x(), piece.p[0].x() - rect.left()) && within(d.x(), rect.right() - piece.p[0].x()) &&
            within(-d.y(), piece.p[0].y() - rect.top()) && within(d.y(), rect.bottom() - piece.p[0].y())) {
            add(piece.start + t0 * piece.length, piece.start + t1 * piece.length);
        }
    }
    return parts;
}

CanvasPath::CanvasPath(QPainterPath path) : winding(std::move(path)) {
    winding.setFillRule(Qt::WindingFill);
    bounds_ = winding.boundingRect();
    for (int i = 0; i < winding.elementCount(); ++i) {
        // Qt stores a cubic as three elements, the last two being data. A move, a line and a cubic
        // thus count as 3, not 5.
        if (winding.elementAt(i).type != QPainterPath::CurveToDataElement) {
            ++segments;
        }
    }
}

QPainterPath CanvasPath::firstSegments(qint64 count) const {
    QPainterPath out;
    // Counts as the constructor does, moves included: a count of 2 on a move, a line and a cubic
    // gives the move and the line.
    for (int i = 0; i < winding.elementCount() && count > 0; ++i, --count) {
        const QPainterPath::Element e = winding.elementAt(i);
        if (e.isMoveTo()) {
            out.moveTo(e);
        } else if (e.isLineTo()) {
            out.lineTo(e);
        } else if (e.isCurveTo() && i + 2 < winding.elementCount()) {
            out.cubicTo(e, winding.elementAt(i + 1), winding.elementAt(i + 2));
            i += 2;
        }
    }
    return out;
}

const QPainterPath& CanvasPath::path(SIFillType fillType) const {
    if (fillType == SIFillType::nonZero) {
        return winding;
    }
    // Made when first asked for; the returned reference is valid as long as this object.
    std::call_once(oddEvenOnce, [this] {
        oddEven = winding;
        oddEven.setFillRule(Qt::OddEvenFill);
    });
    return oddEven;
}

const std::vector<PathContour>& CanvasPath::contours() const {
    std::call_once(contoursOnce, [this] { measureContours(); });
    return contours_;
}

void CanvasPath::measureContours() const {
    PathContour current;
    QPointF last;
    auto finish = [&] {
        // Contours without length, such as a lone move, are dropped, so a contour in the list has
        // a total above 0.
        if (current.total > 0) {
            contours_.push_back(std::move(current));
        }
        current = PathContour();
    };
    // Qt stores the closing of a subpath as an ordinary line back to its start, so closed contours
    // need no extra piece here.
    for (int i = 0; i < winding.elementCount(); ++i) {
        const QPainterPath::Element e = winding.elementAt(i);
        if (e.isMoveTo()) {
            finish();
            last = e;
            continue;
        }
        PathContour::Piece piece;
        // Each piece starts where the one before ended. The binary search in segment() relies on
        // these rising distances.
        piece.start = current.total;
        if (e.isLineTo()) {
            piece.p[0] = last;
            piece.p[1] = e;
            piece.length = std::hypot(e.x - last.x(), e.y - last.y());
            last = e;
        } else if (e.isCurveTo() && i + 2 < winding.elementCount()) {
            piece.cubic = true;
            piece.p[0] = last;
            piece.p[1] = e;
            piece.p[2] = winding.elementAt(i + 1);
            piece.p[3] = winding.elementAt(i + 2);
            i += 2;
            // Entry 0 stays at 0, the start of the curve; entry s holds the length up to parameter
            // s / kCubicSamples.
            piece.table.resize(kCubicSamples + 1);
            QPointF previous = piece.p[0];
            double length = 0;
            for (int s = 1; s <= kCubicSamples; ++s) {
                const QPointF q = cubicPoint(piece.p, double(s) / kCubicSamples);
                length += std::hypot(q.x() - previous.x(), q.y() - previous.y());
                piece.table[std::size_t(s)] = length;
                previous = q;
            }
            piece.length = length;
            last = piece.p[3];
        } else {
            continue;
        }
        current.total += piece.length;
        current.pieces.push_back(std::move(piece));
    }
    // No move follows the last contour, so it is stored here.
    finish();
}
