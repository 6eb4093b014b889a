/*
 * Shows one node through another by stacking source-in layers on a plain layer that holds the
 * mask. The bounds of the two parts are intersected, both for painting and for pruning, since
 * content shows only where the mask has paint.
 */
#include "svg/render/si_masked.h"

#include "svg/render/canvas.h"
#include "svg/render/hash_combine.h"

SIMasked::SIMasked(SIRenderablePtr mask, SIRenderablePtr child, std::optional<QRectF> maskBounds, bool usesLuma)
    : SIRenderable(Kind::masked), mask(std::move(mask)), child(std::move(child)),
      maskBounds(std::move(maskBounds)), usesLuma(usesLuma) {}

void SIMasked::paint(Canvas& canvas, QRgb currentColor) const {
    // Every layer gets the same bounds, so the source-in layers line up with the mask layer;
    // nothing shows outside where both mask and content paint.
    std::optional<QRectF> area = paintBounds();
    if (!area) {
        area = QRectF();
    }
    // Source-in multiplies a layer by the alpha already beneath it: opaque content over a mask
    // alpha of 0.5 shows at half strength. The outer layer keeps this from touching what was
    // painted before the node.
    const int start = canvas.saveCount();
    canvas.saveLayer(area, LayerPaint());
    // Set before the inner save, so the clip outlasts the restore after the mask and also applies
    // to the content.
    if (maskBounds) {
        canvas.clipRect(*maskBounds);  // the mask's region: nothing of the content shows outside it
    }
    canvas.save();
    mask->paint(canvas, currentColor);
    // The mask is painted a second time through the luma filter and kept only within the alpha of
    // the first painting.
    if (usesLuma) {
        canvas.restore();
        canvas.save();
        LayerPaint luma;
        luma.mode = QPainter::CompositionMode_SourceIn;
        luma.lumaFilter = true;
        canvas.saveLayer(area, luma);
        mask->paint(canvas, currentColor);
        canvas.restore();
    }
    canvas.restore();
    LayerPaint sourceIn;
    sourceIn.mode = QPainter::CompositionMode_SourceIn;
    canvas.saveLayer(area, sourceIn);
    child->paint(canvas, currentColor);
    canvas.restoreToCount(start);
}

std::optional<PruningBoundary> SIMasked::getBoundary(QList<ExportedIDBoundary>* collect,
                                                     const Affine& transform) const {
    // Both sides are visited before the test below, so ids are collected from each even when the
    // node has no boundary.
    const auto maskBoundary = mask->getBoundary(collect, transform);
    const auto childBoundary = child->getBoundary(collect, transform);
    if (!maskBoundary || !childBoundary) {
        return std::nullopt;
    }
    const QRectF m = maskBoundary->getBounds();
    const QRectF c = childBoundary->getBounds();
    // If the two do not meet, a left edge passes a right one or a top passes a bottom, and the
    // size turns negative.
    const QRectF overlap(QPointF(std::max(m.left(), c.left()), std::max(m.top(), c.top())),
                         QPointF(std::min(m.right(), c.right()), std::min(m.bottom(), c.bottom())));
    if (overlap.width() < 0 || overlap.height() <= 0) {
        return std::nullopt;
    }
    const double a = m.width() * m.height();
    const double b = c.width() * c.height();
    const double i = overlap.width() * overlap.height();
    // When the smaller one lies wholly in the overlap, its own boundary is returned. A mask of 10
    // by 10 around content of 4 by 4 has an overlap of 16, the content's area, so the content's
    // boundary is the result. Two 10 by 10 squares overlapping by 5 by 5 yield the overlap.
    if (a > b && b <= i) {
        return childBoundary;
    }
    if (a <= b && a <= i) {
        return maskBoundary;
    }
    return PruningBoundary(overlap);
}

void SIMasked::addChildren(CanonicalSet& set) const {
    for (const SIRenderablePtr& node : {mask, child}) {
        if (set.renderables.insert(node).second) {
            node->addChildren(set);
        }
    }
}

std::size_t SIMasked::computeHash() const {
    std::size_t seed = mask->hash();
    hashCombine(seed, child->hash());
    if (maskBounds) {
        for (double v : {maskBounds->x(), maskBounds->y(), maskBounds->width(), maskBounds->height()}) {
            hashValue(seed, v);
        }
    }
    return seed;
}

bool SIMasked::sameAs(const SIRenderable& other) const {
    const auto& o = static_cast<const SIMasked&>(other);
    return maskBounds == o.maskBounds && mask->equals(*o.mask) && child->equals(*o.child);
}

std::optional<QRectF> SIMasked::computePaintBounds() const {
    const auto& m = mask->paintBounds();
    const auto& c = child->paintBounds();
    if (!m || !c) {
        return std::nullopt;
    }
    QRectF area = m->intersected(*c);
    // A mask spanning 0 to 10, content 5 to 20 and a region 0 to 8 leave 5 to 8. An empty area is
    // reported as none.
    if (maskBounds) {
        area = area.intersected(*maskBounds);
    }
    if (area.isEmpty()) {
        return std::nullopt;
    }
    return area;
}
