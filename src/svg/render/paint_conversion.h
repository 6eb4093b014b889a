#pragma once
// Conversion of the document model's fully inherited paints, colours, gradients and text styles
// into the render graph's values.
#include "svg/render/si_paint.h"
#include "svg/render/si_text.h"
#include "svg/svg_paint.h"

SIPaint toSIPaint(const SvgPaint& paint);
// Throws std::logic_error "Internal error: color inheritance" for an unresolved reference.
SIColor toSIColor(const SvgColorPtr& color, int alpha, const SvgPaint& paint);
SITextAttributes toSITextAttributes(const SvgTextStyle& style);
