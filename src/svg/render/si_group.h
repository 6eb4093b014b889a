#pragma once
// SIGroup (children painted with an optional opacity, blend mode and transform) and
// SIExportedID (marks its only child as an exported element id).
#include "svg/render/si_renderable.h"
#include "svg/si_types.h"

#include <QString>

class SIGroup final : public SIRenderable {
public:
    SIGroup(QList<SIRenderablePtr> renderables, std::optional<int> groupAlpha, SIBlendMode blendMode,
            std::optional<Affine> transform);

    const QList<SIRenderablePtr> renderables;
    const std::optional<int> groupAlpha;  // none: opaque
    const SIBlendMode blendMode;          // normal: no blend layer
    const std::optional<Affine> transform;

    void paint(Canvas& canvas, QRgb currentColor) const override;
    std::optional<PruningBoundary> getBoundary(QList<ExportedIDBoundary>* collect,
                                               const Affine& transform) const override;
    void addChildren(CanonicalSet& set) const override;

protected:
    std::size_t computeHash() const override;
    bool sameAs(const SIRenderable& other) const override;
    std::optional<QRectF> computePaintBounds() const override;
    bool computeIsolated() const override;
};

class SIExportedID final : public SIRenderable {
public:
    SIExportedID(SIRenderablePtr child, QString id);

    const QList<SIRenderablePtr> renderables;  // exactly one
    const QString id;

    void paint(Canvas& canvas, QRgb currentColor) const override;
    std::optional<PruningBoundary> getBoundary(QList<ExportedIDBoundary>* collect,
                                               const Affine& transform) const override;
    void addChildren(CanonicalSet& set) const override;

protected:
    std::size_t computeHash() const override;
    bool sameAs(const SIRenderable& other) const override;
    std::optional<QRectF> computePaintBounds() const override;
    bool computeIsolated() const override;
};

// Composition of a blend mode for a layer paint.
struct LayerPaint;
LayerPaint layerPaintFor(SIBlendMode mode);
