#pragma once
// Enumerations shared by the document model and the render graph (stroke, fill, text and blend
// settings), and the warning callback type through which the engine reports problems.
#include <QString>

#include <functional>

enum class SIBlendMode {
    normal, multiply, screen, overlay, darken, lighten, colorDodge, colorBurn, hardLight,
    softLight, difference, exclusion, hue, saturation, color, luminosity
};
enum class SIStrokeJoin { miter, round, bevel };
enum class SIStrokeCap { butt, round, square };
enum class SIFillType { nonZero, evenOdd };
enum class SIFontStyle { normal, italic };
enum class SITextAnchor { start, middle, end };
enum class SITextDecoration { none, underline, overline, lineThrough };
enum class SIFontWeight { w100, w200, w300, w400, w500, w600, w700, w800, w900 };
enum class SIGradientSpreadMethod { pad, reflect, repeat };

// Receives every warning about the input; the engine carries on after calling it.
using SvgWarn = std::function<void(const QString&)>;

// The default sink: prints the warning to the console.
void defaultSvgWarn(const QString& message);
