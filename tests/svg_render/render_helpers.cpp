#include "render_helpers.h"

void quietWarnings(const QString&) {}

QImage renderImage(const ScalableImage& image, QSize size) { return image.toImage(size); }

QImage renderSvg(const QString& svg, QSize size) {
    return renderImage(*ScalableImage::fromSvgString(svg, quietWarnings), size);
}

QColor pixelAt(const QImage& image, int x, int y) { return QColor::fromRgba(qUnpremultiply(image.pixel(x, y))); }
