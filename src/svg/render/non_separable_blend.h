#pragma once
// Pixel composition for the blend modes QPainter has no composition mode for (hue, saturation,
// color, luminosity), and the luminance colour filter of luminance masks.
#include "svg/render/canvas.h"

#include <QImage>

// backdrop <- source blended onto backdrop; both premultiplied ARGB32 of the same size.
void blendNonSeparable(QImage& backdrop, const QImage& source, NonSeparableBlend mode, double opacity);

// Every pixel's alpha becomes the Rec. 709 luminance of its unpremultiplied colour (alpha itself
// is ignored, as by the colour matrix of luminance masks); the colour becomes black.
void applyLumaFilter(QImage& image);
