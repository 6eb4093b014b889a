/*
 * Combines paint and text attributes in two directions. cascade() builds a new value from a node's
 * own fields over its parent's and leaves both untouched, while takeFrom() changes the object
 * itself, filling gaps from a stylesheet rule. Both keep a field that was given and differ in what
 * they do with the mask and the user-space rectangle. The equality operators serve the content
 * comparison of nodes.
 */
#include "svg/svg_paint.h"

namespace {
// Being set is what counts, not the value: an alpha of 0 is kept and not replaced by a rule's 255.
template <class T>
void fill(std::optional<T>& field, const std::optional<T>& from)
{
    if (!field)
        field = from;
}

template <class T>
std::optional<T> ownOr(const std::optional<T>& own, const std::optional<T>& parent)
{
    return own ? own : parent;
}

// Colours have two unset forms, null and the inherit kind, so an optional-style test would not be
// enough.
bool isUnsetColor(const SvgColorPtr& c) { return !c || c->kind() == SvgColor::Kind::inherit; }
}  // namespace

// The default function returns an empty rectangle because calling an empty std::function would
// throw.
SvgPaint::SvgPaint()
    : currentColor(SvgInheritColor::instance()),
      fillColor(SvgInheritColor::instance()),
      strokeColor(SvgInheritColor::instance()),
      userSpace([] { return QRectF(); })
{
}

SvgPaint SvgPaint::cascade(const SvgPaint& parent, const IdLookup* idLookup, const SvgWarn& warn) const
{
    SvgPaint result;
    result.currentColor = SvgColor::orInherit(currentColor, parent.currentColor, idLookup, warn);
    result.fillColor = SvgColor::orInherit(fillColor, parent.fillColor, idLookup, warn);
    result.strokeColor = SvgColor::orInherit(strokeColor, parent.strokeColor, idLookup, warn);
    // With own stroke width 5 and no fill alpha, over a parent with width 2 and alpha 128, the
    // result has width 5 and alpha 128.
    result.fillAlpha = ownOr(fillAlpha, parent.fillAlpha);
    result.strokeAlpha = ownOr(strokeAlpha, parent.strokeAlpha);
    result.strokeWidth = ownOr(strokeWidth, parent.strokeWidth);
    result.strokeMiterLimit = ownOr(strokeMiterLimit, parent.strokeMiterLimit);
    result.strokeDashOffset = ownOr(strokeDashOffset, parent.strokeDashOffset);
    result.strokeJoin = ownOr(strokeJoin, parent.strokeJoin);
    result.strokeCap = ownOr(strokeCap, parent.strokeCap);
    result.fillType = ownOr(fillType, parent.fillType);
    result.clipFillType = ownOr(clipFillType, parent.clipFillType);
    // A plain bool cannot be unset, so the flag is combined by "or": once an ancestor is in a clip
    // path, no descendant can turn it off.
    result.inClipPath = inClipPath || parent.inClipPath;
    result.strokeDashArray = ownOr(strokeDashArray, parent.strokeDashArray);
    result.hidden = ownOr(hidden, parent.hidden);
    result.userSpace = parent.userSpace;
    return result;
}

void SvgPaint::takeFrom(const SvgPaint& rule)
{
    // The guard keeps a colour that was given, a reference included, from being touched by the
    // rule.
    if (isUnsetColor(currentColor))
        currentColor = SvgColor::orInherit(currentColor, rule.currentColor, nullptr, {});
    if (isUnsetColor(fillColor))
        fillColor = SvgColor::orInherit(fillColor, rule.fillColor, nullptr, {});
    if (isUnsetColor(strokeColor))
        strokeColor = SvgColor::orInherit(strokeColor, rule.strokeColor, nullptr, {});
    fill(fillAlpha, rule.fillAlpha);
    fill(strokeAlpha, rule.strokeAlpha);
    fill(strokeWidth, rule.strokeWidth);
    fill(strokeMiterLimit, rule.strokeMiterLimit);
    fill(strokeDashOffset, rule.strokeDashOffset);
    fill(strokeJoin, rule.strokeJoin);
    fill(strokeCap, rule.strokeCap);
    fill(fillType, rule.fillType);
    fill(clipFillType, rule.clipFillType);
    inClipPath = inClipPath || rule.inClipPath;
    fill(strokeDashArray, rule.strokeDashArray);
    fill(hidden, rule.hidden);
    // A rule's mask is taken, though cascade() passes none on: the rule applies to this very node,
    // whose own paint resolveMask() reads.
    fill(mask, rule.mask);
}

bool operator==(const SvgPaint& a, const SvgPaint& b)
{
    // The userSpace functions are left out since std::function objects cannot be compared with
    // each other, so equal paints may still yield different rectangles.
    return a.currentColor == b.currentColor && a.fillColor == b.fillColor && a.strokeColor == b.strokeColor
        && a.fillAlpha == b.fillAlpha && a.strokeAlpha == b.strokeAlpha && a.strokeWidth == b.strokeWidth
        && a.strokeMiterLimit == b.strokeMiterLimit && a.strokeDashOffset == b.strokeDashOffset
        && a.strokeJoin == b.strokeJoin && a.strokeCap == b.strokeCap && a.fillType == b.fillType
        && a.clipFillType == b.clipFillType && a.inClipPath == b.inClipPath
        && a.strokeDashArray == b.strokeDashArray && a.hidden == b.hidden && a.mask == b.mask;
}

// Weight and size start as inherit objects instead of null, because the methods below call through
// both pointers unchecked.
SvgTextStyle::SvgTextStyle()
    : fontWeight(SvgFontWeightInherit::instance()), fontSize(SvgFontSizeInherit::instance())
{
}

SvgTextStyle SvgTextStyle::cascade(const SvgTextStyle& parent) const
{
    SvgTextStyle result;
    result.fontFamily = ownOr(fontFamily, parent.fontFamily);
    result.fontStyle = ownOr(fontStyle, parent.fontStyle);
    result.textAnchor = ownOr(textAnchor, parent.textAnchor);
    result.textDecoration = ownOr(textDecoration, parent.textDecoration);
    // The object decides for itself whether it yields to the parent, and gets its own pointer so
    // that it can be returned as the result.
    result.fontWeight = fontWeight->orInherit(fontWeight, parent.fontWeight);
    result.fontSize = fontSize->orInherit(fontSize, parent.fontSize);
    return result;
}

void SvgTextStyle::takeFrom(const SvgTextStyle& rule)
{
    fill(fontFamily, rule.fontFamily);
    fill(fontStyle, rule.fontStyle);
    fill(textAnchor, rule.textAnchor);
    fill(textDecoration, rule.textDecoration);
    // If the rule's weight is itself inherit, the field simply stays inherit and a later rule can
    // still fill it.
    if (fontWeight->kind() == SvgFontWeight::Kind::inherit)
        fontWeight = rule.fontWeight;
    if (fontSize->kind() == SvgFontSize::Kind::inherit)
        fontSize = rule.fontSize;
}

bool SvgTextStyle::isInherit() const
{
    // resolveMask() relies on this to tell whether a text style must move to an outer group; a
    // style that was created but never filled needs none.
    return !fontFamily && !fontStyle && !textAnchor && !textDecoration
        && fontWeight->kind() == SvgFontWeight::Kind::inherit && fontSize->kind() == SvgFontSize::Kind::inherit;
}

bool operator==(const SvgTextStyle& a, const SvgTextStyle& b)
{
    return a.fontFamily == b.fontFamily && a.fontStyle == b.fontStyle && a.textAnchor == b.textAnchor
        && a.textDecoration == b.textDecoration && a.fontWeight == b.fontWeight && a.fontSize == b.fontSize;
}
