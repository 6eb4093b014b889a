/*
 * Paints a path's fill, then its stroke over it, resolving each colour to a brush or to nothing. A
 * plain stroke goes straight to the painter; a dashed one is cut contour by contour into separate
 * strokes, against a dash allowance asked of the canvas. When a whole contour is refused, only its
 * parts in view are dashed, and failing that they are drawn solid. Two boxes are kept apart: one
 * with half the stroke width serves gradients and getBoundary, a wider one bounds the pixels
 * touched.
 */
#include "svg/render/si_path.h"

#include "svg/render/canvas.h"
#include "svg/render/hash_combine.h"
#include "svg/svg_limits.h"

#include <QPainterPathStroker>
#include <QPen>

#include <cmath>
#include <numeric>

namespace {
Qt::PenCapStyle capOf(SIStrokeCap cap) {
    switch (cap) {
    case SIStrokeCap::round: return Qt::RoundCap;
    case SIStrokeCap::square: return Qt::SquareCap;
    case SIStrokeCap::butt: break;
    }
    return Qt::FlatCap;
}

Qt::PenJoinStyle joinOf(SIStrokeJoin join) {
    switch (join) {
    case SIStrokeJoin::round: return Qt::RoundJoin;
    case SIStrokeJoin::bevel: return Qt::BevelJoin;
    case SIStrokeJoin::miter: break;
    }
    return Qt::SvgMiterJoin;
}

// How far past the path its stroke may reach: miter joins and square caps go beyond half the
// stroke width.
double strokeReach(const SIPaint& paint) {
    // Width 2 with miter joins and limit 4 reaches 1 * 4 = 4; with bevel joins it reaches about
    // 1.41, the half diagonal of a square cap.
    return paint.strokeWidth / 2 *
           std::max(paint.strokeJoin == SIStrokeJoin::miter ? paint.strokeMiterLimit : 1.0, M_SQRT2);
}

// Qt strokes a path of one straight line with flat or square caps by a line rasteriser of its
// own whose pixels depend on where the painter's clip begins; such a stroke is filled as its
// outline instead, as Qt draws every other stroke, so that a picture painted in bands (each
// band clipped to itself) has the pixels of one painted whole.
void strokePathAnywhere(QPainter& painter, const QPainterPath& path, const QPen& pen) {
    // Two elements are a move and one line. A cosmetic pen is left to the painter, since its width
    // is in device pixels and an outline made here would scale with the transform.
    if (pen.capStyle() != Qt::RoundCap && !pen.isCosmetic() && path.elementCount() == 2 &&
        path.elementAt(1).isLineTo()) {
        painter.fillPath(QPainterPathStroker(pen).createStroke(path), pen.brush());
        return;
    }
    painter.strokePath(path, pen);
}

using Stretches = std::vector<std::pair<double, double>>;

// Dashes a pattern puts along the stretches: at most ceil(length / period) + 1 per pattern entry.
double dashCount(const Stretches& stretches, const QList<double>& dashes, double period) {
    double count = 0;
    for (const auto& [from, to] : stretches) {
        // Length 10 with two entries of total 4 counts (3 + 1) * 2 = 8. The added 1 covers a
        // pattern entered part way because of the offset.
        count += (std::ceil((to - from) / period) + 1) * double(dashes.size());
    }
    return count;
}
}  // namespace

std::optional<QBrush> brushFor(const SIColor& color, QRgb currentColor, const QRectF& bounds) {
    switch (color.kind) {
    case SIColor::Kind::value: return QBrush(QColor::fromRgba(color.argb));
    case SIColor::Kind::current: return QBrush(QColor::fromRgba(currentColor));
    case SIColor::Kind::gradient:
        if (color.gradient->colors.isEmpty()) {
            return std::nullopt;
        }
        return color.gradient->brush(bounds);
    case SIColor::Kind::none: break;
    }
    return std::nullopt;
}

SIPath::SIPath(CanvasPathPtr path, SIPaintPtr siPaint)
    : SIRenderable(Kind::path), path(std::move(path)), siPaint(std::move(siPaint)) {}

QRectF SIPath::gradientBounds() const {
    QRectF b = path->bounds();
    // Half the width only: miter tips may stick out of this box, while computePaintBounds has to
    // cover them.
    if (!siPaint->strokeColor.isNone()) {
        const double h = siPaint->strokeWidth / 2;
        b.adjust(-h, -h, h, h);
    }
    return b;
}

QList<std::pair<double, double>> SIPath::dashSegments(double contourLength, const QList<double>& dashes,
                                                      double dashOffset) {
    QList<std::pair<double, double>> out;
    const double sum = std::accumulate(dashes.begin(), dashes.end(), 0.0);
    // Written as a negation so that a NaN sum also returns empty. With a sum of 0 the loop below
    // would never advance.
    if (dashes.isEmpty() || !(sum > 0)) {
        return out;
    }
    double offset = std::fmod(dashOffset, sum);
    // fmod keeps the sign of its first operand: -3 with sum 10 stays -3 and becomes 7 here.
    if (offset < 0) {
        offset += sum;
    }
    // Length 10, dashes 3 and 2, offset 4: the skip loop drops the first dash and leaves offset 1
    // inside the gap, which ends at 1. Dashes then run 1 to 4 and 6 to 9, and the gap from 9
    // passes the end, so nothing is added after the loop.
    double d = 0;
    qsizetype i = 0;
    bool drawing = true;
    while (true) {
        while (dashes[i] - offset < 0) {
            offset -= dashes[i];
            i = (i + 1) % dashes.size();
            drawing = !drawing;
        }
        const double end = dashes[i] - offset + d;
        if (end >= contourLength) {
            break;
        }
        if (drawing) {
            out.append({d, end});
        }
        i = (i + 1) % dashes.size();
        drawing = !drawing;
        d = end;
        offset = 0;
    }
    if (drawing) {
        out.append({d, contourLength});
    }
    return out;
}

void SIPath::paint(Canvas& canvas, QRgb currentColor) const {
    const SIPaint& p = *siPaint;
    QPainter& painter = canvas.painter();
    if (auto fill = brushFor(p.fillColor, currentColor, gradientBounds())) {
        painter.fillPath(canvas.pathToPaint(path->path(p.fillType)), *fill);
    }
    auto stroke = brushFor(p.strokeColor, currentColor, gradientBounds());
    if (!stroke) {
        return;
    }
    QPen pen(*stroke, p.strokeWidth, Qt::SolidLine, capOf(p.strokeCap), joinOf(p.strokeJoin));
    pen.setMiterLimit(p.strokeMiterLimit);
    // A pattern summing to 0 is stroked solid; dashSegments would return no dashes for it.
    const bool dashed = p.strokeDashArray &&
                        std::accumulate(p.strokeDashArray->begin(), p.strokeDashArray->end(), 0.0) > 0;
    if (!dashed) {
        strokePathAnywhere(painter, canvas.pathToPaint(path->path(p.fillType)), pen);
        return;
    }
    strokeDashed(canvas, pen);
}

void SIPath::strokeDashed(Canvas& canvas, const QPen& pen) const {
    const QList<double>& dashes = *siPaint->strokeDashArray;
    const double period = std::accumulate(dashes.begin(), dashes.end(), 0.0);
    const double offset = siPaint->strokeDashOffset.value_or(0);
    std::optional<QRectF> view;
    QPainter& painter = canvas.painter();
    for (const PathContour& contour : path->contours()) {
        Stretches stretches{{0, contour.length()}};
        if (!canvas.takeDashes(dashCount(stretches, dashes, period))) {
            // Too many dashes along the whole contour: only the part in view is dashed.
            if (!view) {
                // The view is widened because a stroke can show although its centre line lies just
                // outside. It is worked out once and reused for later contours.
                const double reach = strokeReach(*siPaint);
                view = canvas.visibleRect().adjusted(-reach, -reach, reach, reach);
            }
            stretches = contour.partsWithin(*view);
            if (!canvas.takeDashes(dashCount(stretches, dashes, period))) {
                canvas.warnOnce(QStringLiteral("    Drawing dashes solid where there would be more than ") +
                                QString::number(SvgLimits::current().maxDashes));
                for (const auto& [from, to] : stretches) {
                    strokePathAnywhere(painter, contour.segment(from, to), pen);
                }
                continue;
            }
        }
        // Each stretch is dashed as where it lies along the contour.
        for (const auto& [from, to] : stretches) {
            // Adding from keeps the phase: a stretch starting at 12, with dashes 3 and 2 and
            // offset 0, begins 2 into a dash, so its first dash is 12 to 13. Results count from
            // the stretch's start, so from is added back.
            for (const auto& [dashFrom, dashTo] : dashSegments(to - from, dashes, offset + from)) {
                strokePathAnywhere(painter, contour.segment(from + dashFrom, from + dashTo), pen);
            }
        }
    }
}

std::optional<PruningBoundary> SIPath::getBoundary(QList<ExportedIDBoundary>*, const Affine&) const {
    return PruningBoundary(gradientBounds());
}

void SIPath::addChildren(CanonicalSet& set) const { set.paints.insert(siPaint); }

std::size_t SIPath::computeHash() const {
    // The path counts by address, here and in sameAs: two path objects with the same geometry make
    // different nodes, while paints compare by value.
    std::size_t seed = std::hash<const void*>{}(path.get());
    hashCombine(seed, siPaint->hash());
    return seed;
}

bool SIPath::sameAs(const SIRenderable& other) const {
    const auto& o = static_cast<const SIPath&>(other);
    return path == o.path && (siPaint == o.siPaint || *siPaint == *o.siPaint);
}

std::optional<QRectF> SIPath::computePaintBounds() const {
    QRectF b = path->bounds();
    if (!siPaint->strokeColor.isNone()) {
        const double reach = strokeReach(*siPaint);
        b.adjust(-reach, -reach, reach, reach);
    }
    return b;
}
