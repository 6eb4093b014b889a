/*
 * Turns SVG text into images and reads their pixels, with embedded pictures decoded before the
 * paint and released only after it.
 */
#include "render_helpers.h"

#include <QCoreApplication>
#include <QFuture>

void quietWarnings(const QString&) {}

QImage renderImage(const ScalableImage& image, QSize size) { return image.toImage(size); }

QImage renderSvg(const QString& svg, QSize size) {
    return renderImage(*ScalableImage::fromSvgString(svg, quietWarnings), size);
}

QColor pixelAt(const QImage& image, int x, int y) { return QColor::fromRgba(qUnpremultiply(image.pixel(x, y))); }

QImage renderSvgWithPictures(const QString& svg, QSize size) {
    const ScalableImagePtr image = ScalableImage::fromSvgString(svg, quietWarnings);
    const QFuture<void> decoded = image->prepareImages();
    // Decoding runs on while this thread handles its events, and the wait sleeps between them
    // instead of spinning.
    while (!decoded.isFinished()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QImage picture = renderImage(*image, size);
    image->unprepareImages();
    return picture;
}
