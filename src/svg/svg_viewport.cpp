/*
 * Resolves a nested viewport and wraps it in a clip. Resolving settles the children first and then
 * hands over to clipped, which a use calls directly for symbol content it has already resolved;
 * both paths end in a masked node when a rectangle is set.
 */
#include "svg/svg_viewport.h"

#include "svg/svg_masked.h"
#include "svg/svg_shapes.h"

SvgNodePtr SvgViewport::clone() const
{
    auto copy = std::make_shared<SvgViewport>();
    copyGroupInto(*copy);
    copy->clip = clip;
    return copy;
}

bool SvgViewport::sameContent(const SvgNode& other) const
{
    return SvgGroup::sameContent(other) && clip == static_cast<const SvgViewport&>(other).clip;
}

SvgNodePtr SvgViewport::resolveNode(ResolveContext& ctx, const SvgPaint& inherited, const SvgNodeReferrers& referrers)
{
    if (!resolveChildren(ctx, inherited, referrers))
        return nullptr;
    return clipped(ctx, inherited, referrers);
}

SvgNodePtr SvgViewport::clipped(ResolveContext& ctx, const SvgPaint& inherited, const SvgNodeReferrers& referrers)
{
    // shared_from_this needs the viewport to be held by a shared_ptr already, as clone and
    // placeSymbol do with make_shared.
    if (!clip)
        return shared_from_this();
    auto rect = std::make_shared<SvgRect>();
    rect->x = clip->x();
    rect->y = clip->y();
    rect->width = clip->width();
    rect->height = clip->height();
    auto mask = std::make_shared<SvgMask>();
    mask->paint().inClipPath = true;
    mask->children.push_back(std::move(rect));
    const SvgNodeReferrers chain{this, &referrers};
    mask->resolveContent(ctx, inherited, chain);
    return std::make_shared<SvgMasked>(std::static_pointer_cast<SvgViewport>(shared_from_this()), std::move(mask));
}
