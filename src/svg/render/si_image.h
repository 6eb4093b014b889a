#pragma once
// SIImage: an embedded picture (encoded bytes) drawn into its rectangle once its loader has
// decoded it; SIImageData is what identifies it.
#include "svg/render/image_loader.h"
#include "svg/render/si_renderable.h"

#include <QByteArray>

struct SIImageData {
    double x = 0, y = 0, width = 0, height = 0;
    QByteArray encoded;
    std::size_t hash() const;
    friend bool operator==(const SIImageData&, const SIImageData&) = default;
};

class SIImage final : public SIRenderable {
public:
    explicit SIImage(SIImageData data);

    const SIImageData data;
    // Created on first use.
    ImageLoader& loader() const;

    void paint(Canvas& canvas, QRgb currentColor) const override;
    std::optional<PruningBoundary> getBoundary(QList<ExportedIDBoundary>* collect,
                                               const Affine& transform) const override;

protected:
    std::size_t computeHash() const override;
    bool sameAs(const SIRenderable& other) const override;
    std::optional<QRectF> computePaintBounds() const override;

private:
    mutable std::once_flag loaderOnce;
    mutable std::unique_ptr<ImageLoader> loader_;
};
