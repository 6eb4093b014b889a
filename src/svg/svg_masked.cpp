/*
 * Runs the tree operations on a drawn node and its mask as a pair. Comparing and cloning descend
 * into both, the bounds are where the two overlap, and id collection descends into the child
 * alone. Resolving hands back the same node, since resolution itself built it.
 */
#include "svg/svg_masked.h"

bool SvgMasked::sameContent(const SvgNode& other) const
{
    // The cast comes before the kind is known, but the members are read only after sameNode() has
    // confirmed it.
    const auto& masked = static_cast<const SvgMasked&>(other);
    return sameNode(other) && child->sameContent(*masked.child) && mask->sameContent(*masked.mask);
}

SvgNodePtr SvgMasked::clone() const
{
    auto copy = std::make_shared<SvgMasked>(std::static_pointer_cast<SvgInheritableAttributesNode>(child->clone()),
                                            std::static_pointer_cast<SvgMask>(mask->clone()));
    copy->id = id;
    copy->idIsExported = idIsExported;
    return copy;
}

std::optional<SvgBoundary> SvgMasked::userSpaceBoundary(const SvgTextStyle& textStyle) const
{
    const std::optional<SvgBoundary> maskBoundary = mask->userSpaceBoundary(textStyle);
    const std::optional<SvgBoundary> childBoundary = child->userSpaceBoundary(textStyle);
    if (!maskBoundary || !childBoundary)
        return std::nullopt;
    const QRectF overlap = maskBoundary->getBounds().intersected(childBoundary->getBounds());
    // A child spanning x 10 to 20 under a mask spanning 0 to 10 merely touches it, which gives no
    // bounds.
    if (overlap.isEmpty())
        return std::nullopt;
    return SvgBoundary(overlap);
}

std::optional<QRectF> SvgMasked::untransformedBounds(const SvgTextStyle& textStyle) const
{
    const std::optional<SvgBoundary> boundary = userSpaceBoundary(textStyle);
    return boundary ? std::optional<QRectF>(boundary->getBounds()) : std::nullopt;
}

void SvgMasked::addIDs(IdLookup& lookup)
{
    SvgNode::addIDs(lookup);
    child->addIDs(lookup);
}

SvgNodePtr SvgMasked::resolveNode(ResolveContext&, const SvgPaint&, const SvgNodeReferrers&)
{
    return shared_from_this();
}
