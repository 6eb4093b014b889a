#include "render_helpers.h"

#include "svg/render/canvas.h"
#include "svg/render/scaling_transform.h"

void quietWarnings(const QString&) {}

QImage renderImage(const ScalableImage& image, QSize size) {
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    Canvas canvas(painter);
    ScalingTransform(QSizeF(size), image.viewport()).applyToCanvas(canvas);
    image.paint(canvas);
    return out;
}

QImage renderSvg(const QString& svg, QSize size) {
    return renderImage(*ScalableImage::fromSvgString(svg, quietWarnings), size);
}

QColor pixelAt(const QImage& image, int x, int y) { return QColor::fromRgba(qUnpremultiply(image.pixel(x, y))); }
