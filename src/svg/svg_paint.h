#pragma once
// SvgPaint and SvgTextStyle: the paint and text attributes of one node, every field unset
// (std::nullopt / null) until given, with their cascades onto a parent's values and the filling
// of unset fields from a stylesheet rule.
#include "svg/svg_color.h"
#include "svg/svg_font.h"

#include <QList>
#include <QRectF>
#include <QStringList>

#include <functional>
#include <optional>

class SvgPaint {
public:
    // A fresh paint: all three colours inherit, every other field unset.
    SvgPaint();

    SvgColorPtr currentColor, fillColor, strokeColor;
    std::optional<int> fillAlpha, strokeAlpha;  // 0..255
    std::optional<double> strokeWidth, strokeMiterLimit, strokeDashOffset;
    std::optional<SIStrokeJoin> strokeJoin;
    std::optional<SIStrokeCap> strokeCap;
    std::optional<SIFillType> fillType, clipFillType;
    bool inClipPath = false;
    std::optional<QList<double>> strokeDashArray;
    std::optional<bool> hidden;
    std::optional<QString> mask;  // id of a mask or clip path
    // The user-space rectangle (for user-space gradient percentages); empty for a fresh paint.
    std::function<QRectF()> userSpace;

    // This paint over `parent`: colours through SvgColor::orInherit, inClipPath if either,
    // userSpace from the parent, no mask, every other field own-or-parent.
    SvgPaint cascade(const SvgPaint& parent, const IdLookup* idLookup, const SvgWarn& warn) const;
    // Fills every unset field from a stylesheet rule's paint (references stay references).
    void takeFrom(const SvgPaint& rule);

    // Equality over every field except userSpace; colours compare by identity.
    friend bool operator==(const SvgPaint& a, const SvgPaint& b);
};

class SvgTextStyle {
public:
    // A fresh style: weight and size inherit, every other field unset.
    SvgTextStyle();

    std::optional<QStringList> fontFamily;
    std::optional<SIFontStyle> fontStyle;
    std::optional<SITextAnchor> textAnchor;
    std::optional<SITextDecoration> textDecoration;
    SvgFontWeightPtr fontWeight;  // never null
    SvgFontSizePtr fontSize;      // never null

    SvgTextStyle cascade(const SvgTextStyle& parent) const;
    void takeFrom(const SvgTextStyle& rule);
    // True when every field is unset or inherit.
    bool isInherit() const;

    double fontSizeValue() const { return fontSize->toSize(); }
    SIFontWeight fontWeightValue() const { return fontWeight->toSIFontWeight(); }

    // Families element by element, size and weight by identity.
    friend bool operator==(const SvgTextStyle& a, const SvgTextStyle& b);
};
