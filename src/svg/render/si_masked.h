/*
 * Declares an immutable graph node that holds two subtrees by shared pointer, next to an optional
 * rectangle and the luminance switch. The constructor fixes all four, so the hash and paint bounds
 * that the base class keeps after first use cannot go stale.
 */
#pragma once
// SIMasked: content painted through a mask, by alpha or (usesLuma) by luminance times alpha.
#include "svg/render/si_renderable.h"

class SIMasked final : public SIRenderable {
public:
    SIMasked(SIRenderablePtr mask, SIRenderablePtr child, std::optional<QRectF> maskBounds, bool usesLuma);

    const SIRenderablePtr mask;
    const SIRenderablePtr child;
    const std::optional<QRectF> maskBounds;
    const bool usesLuma;

    void paint(Canvas& canvas, QRgb currentColor) const override;
    std::optional<PruningBoundary> getBoundary(QList<ExportedIDBoundary>* collect,
                                               const Affine& transform) const override;
    void addChildren(CanonicalSet& set) const override;

protected:
    std::size_t computeHash() const override;
    bool sameAs(const SIRenderable& other) const override;
    std::optional<QRectF> computePaintBounds() const override;
};
