#pragma once
// Helpers of the SVG render tests: rendering SVG text into an image and reading pixels.
#include "svg/render/scalable_image.h"

#include <QImage>
#include <QString>

// Parses and builds (warnings discarded) and paints into a transparent image of the given size.
QImage renderSvg(const QString& svg, QSize size);
QImage renderImage(const ScalableImage& image, QSize size);
// The same with its embedded pictures decoded first, as svgrender draws it.
QImage renderSvgWithPictures(const QString& svg, QSize size);
// The unpremultiplied colour at a pixel.
QColor pixelAt(const QImage& image, int x, int y);
void quietWarnings(const QString&);
