/*
 * Draws an embedded picture into a fixed rectangle. The rectangle alone gives the bounds, so they
 * do not depend on decoding, while hash and equality also cover the encoded bytes.
 */
#include "svg/render/si_image.h"

#include "svg/render/canvas.h"
#include "svg/render/hash_combine.h"

std::size_t SIImageData::hash() const {
    std::size_t seed = qHash(encoded);
    for (double v : {x, y, width, height}) {
        hashValue(seed, v);
    }
    return seed;
}

SIImage::SIImage(SIImageData data) : SIRenderable(Kind::image), data(std::move(data)) {}

ImageLoader& SIImage::loader() const {
    // Painting may start on several threads at once; call_once makes them share a single loader,
    // which is then kept as long as the node.
    std::call_once(loaderOnce, [this] { loader_ = std::make_unique<ImageLoader>(data.encoded); });
    return *loader_;
}

void SIImage::paint(Canvas& canvas, QRgb) const {
    const QImage& picture = loader().image();
    // Without a decoded picture nothing is drawn, and the bounds still hold its place.
    if (picture.isNull()) {
        return;
    }
    QPainter& painter = canvas.painter();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(data.x, data.y, data.width, data.height), picture);
    painter.restore();
}

std::optional<PruningBoundary> SIImage::getBoundary(QList<ExportedIDBoundary>*, const Affine&) const {
    return PruningBoundary(QRectF(data.x, data.y, data.width, data.height));
}

std::size_t SIImage::computeHash() const { return data.hash(); }

bool SIImage::sameAs(const SIRenderable& other) const { return data == static_cast<const SIImage&>(other).data; }

std::optional<QRectF> SIImage::computePaintBounds() const {
    return QRectF(data.x, data.y, data.width, data.height);
}
