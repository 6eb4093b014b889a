#include "svg/render/si_path.h"

#include "svg/render/canvas.h"
#include "svg/render/hash_combine.h"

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
    if (dashes.isEmpty() || !(sum > 0)) {
        return out;
    }
    double offset = std::fmod(dashOffset, sum);
    if (offset < 0) {
        offset += sum;
    }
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
        painter.fillPath(path->path(p.fillType), *fill);
    }
    auto stroke = brushFor(p.strokeColor, currentColor, gradientBounds());
    if (!stroke) {
        return;
    }
    QPen pen(*stroke, p.strokeWidth, Qt::SolidLine, capOf(p.strokeCap), joinOf(p.strokeJoin));
    pen.setMiterLimit(p.strokeMiterLimit);
    const bool dashed = p.strokeDashArray &&
                        std::accumulate(p.strokeDashArray->begin(), p.strokeDashArray->end(), 0.0) > 0;
    if (!dashed) {
        painter.strokePath(path->path(p.fillType), pen);
        return;
    }
    for (const PathContour& contour : path->contours()) {
        for (const auto& [from, to] : dashSegments(contour.length(), *p.strokeDashArray,
                                                   p.strokeDashOffset.value_or(0))) {
            painter.strokePath(contour.segment(from, to), pen);
        }
    }
}

std::optional<PruningBoundary> SIPath::getBoundary(QList<ExportedIDBoundary>*, const Affine&) const {
    return PruningBoundary(gradientBounds());
}

void SIPath::addChildren(CanonicalSet& set) const { set.paints.insert(siPaint); }

std::size_t SIPath::computeHash() const {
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
        // Miter joins and square caps reach past half the stroke width.
        const double reach = siPaint->strokeWidth / 2 *
                             std::max(siPaint->strokeJoin == SIStrokeJoin::miter ? siPaint->strokeMiterLimit : 1.0,
                                      M_SQRT2);
        b.adjust(-reach, -reach, reach, reach);
    }
    return b;
}
