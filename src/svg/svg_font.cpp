/*
 * Implements how a font size or weight combines with its parent's. Inherit gives way to the
 * parent, an absolute value stands, and relative ones wrap the parent in a new object instead of
 * computing a number. The number comes only when toSize() or toSIFontWeight() walks that chain
 * down to its innermost value.
 */
#include "svg/svg_font.h"

#include <algorithm>

const SvgFontSizePtr& SvgFontSizeInherit::instance()
{
    static const SvgFontSizePtr size = std::make_shared<SvgFontSizeInherit>();
    return size;
}

SvgFontSizePtr SvgFontSizeInherit::orInherit(const SvgFontSizePtr&, const SvgFontSizePtr& parent) const
{
    return parent;
}

SvgFontSizePtr SvgFontSizeAbsolute::orInherit(const SvgFontSizePtr& self, const SvgFontSizePtr&) const
{
    return self;
}

SvgFontSizePtr SvgFontSizeRelative::orInherit(const SvgFontSizePtr&, const SvgFontSizePtr& parent) const
{
    return std::make_shared<SvgFontSizeRelativeDeferred>(factor, parent);
}

SvgFontSizePtr SvgFontSizeRelativeDeferred::orInherit(const SvgFontSizePtr&, const SvgFontSizePtr& parent) const
{
    // Only the innermost value meets the new parent, and each factor is kept. Factor 1.5 around a
    // relative 2, placed below an absolute 10, becomes 1.5 around 2 around 10, which is 30.
    return std::make_shared<SvgFontSizeRelativeDeferred>(factor, inner->orInherit(inner, parent));
}

const SvgFontWeightPtr& SvgFontWeightInherit::instance()
{
    static const SvgFontWeightPtr weight = std::make_shared<SvgFontWeightInherit>();
    return weight;
}

const SvgFontWeightPtr& SvgFontWeightBolder::instance()
{
    static const SvgFontWeightPtr weight = std::make_shared<SvgFontWeightBolder>();
    return weight;
}

const SvgFontWeightPtr& SvgFontWeightLighter::instance()
{
    static const SvgFontWeightPtr weight = std::make_shared<SvgFontWeightLighter>();
    return weight;
}

SvgFontWeightPtr SvgFontWeightInherit::orInherit(const SvgFontWeightPtr&, const SvgFontWeightPtr& parent) const
{
    return parent;
}

SvgFontWeightPtr SvgFontWeightAbsolute::orInherit(const SvgFontWeightPtr& self, const SvgFontWeightPtr&) const
{
    return self;
}

SvgFontWeightPtr SvgFontWeightBolder::orInherit(const SvgFontWeightPtr&, const SvgFontWeightPtr& parent) const
{
    return std::make_shared<SvgFontWeightDelta>(1, parent);
}

SvgFontWeightPtr SvgFontWeightLighter::orInherit(const SvgFontWeightPtr&, const SvgFontWeightPtr& parent) const
{
    return std::make_shared<SvgFontWeightDelta>(-1, parent);
}

SvgFontWeightPtr SvgFontWeightDelta::orInherit(const SvgFontWeightPtr&, const SvgFontWeightPtr& parent) const
{
    // Two bolder steps below w400 give 1 around 1 around w400, hence w600.
    return std::make_shared<SvgFontWeightDelta>(steps, inner->orInherit(inner, parent));
}

namespace {
SIFontWeight stepped(SIFontWeight from, int steps)
{
    // The clamp keeps the cast within the nine weights, so the enumerators must stay in ascending
    // order.
    return static_cast<SIFontWeight>(std::clamp(static_cast<int>(from) + steps, 0, 8));
}
}  // namespace

// Unresolved bolder / lighter count as a step from the default weight.
SIFontWeight SvgFontWeightBolder::toSIFontWeight() const { return stepped(SIFontWeight::w400, 1); }
SIFontWeight SvgFontWeightLighter::toSIFontWeight() const { return stepped(SIFontWeight::w400, -1); }
// Each level clamps on its own: from w100, lighter stays at w100 and a bolder around it gives
// w200, not w100.
SIFontWeight SvgFontWeightDelta::toSIFontWeight() const { return stepped(inner->toSIFontWeight(), steps); }
