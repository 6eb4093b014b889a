#include "svg/svg_use.h"

#include "svg/svg_group.h"
#include "svg/svg_viewport.h"

SvgNodePtr SvgUse::clone() const { return std::make_shared<SvgUse>(*this); }

bool SvgUse::sameContent(const SvgNode& other) const
{
    const auto& use = static_cast<const SvgUse&>(other);
    return sameNodeAttributes(other) && childID == use.childID && width == use.width && height == use.height
        && viewportSize == use.viewportSize;
}

namespace {
// A symbol drawn by a use: its view box fitted into the use's size (else the symbol's own, else the
// whole viewport), clipped to that size unless its overflow shows. None when the size is empty.
SvgNodePtr placeSymbol(const SvgSymbol& symbol, const SvgUse& use, SvgNodePtr content, ResolveContext& ctx,
                       const SvgPaint& paint, const SvgNodeReferrers& referrers)
{
    const double width = use.width.value_or(symbol.width.value_or(use.viewportSize.width()));
    const double height = use.height.value_or(symbol.height.value_or(use.viewportSize.height()));
    if (!(width > 0 && height > 0))
        return nullptr;
    const QRectF area(0, 0, width, height);
    auto viewport = std::make_shared<SvgViewport>();
    if (symbol.viewBox && !symbol.viewBox->isEmpty())
        viewport->transform = viewBoxTransform(*symbol.viewBox, area, symbol.aspectRatio);
    if (symbol.clips)
        viewport->clip = area;
    viewport->children.push_back(std::move(content));
    return viewport->clipped(ctx, paint, referrers);
}
}  // namespace

SvgNodePtr SvgUse::resolveNode(ResolveContext& ctx, const SvgPaint& inherited, const SvgNodeReferrers& referrers)
{
    if (!childID) {
        if (ctx.warn)
            ctx.warn(QStringLiteral("    <use> has no href"));
        return nullptr;
    }
    const auto found = ctx.idLookup.constFind(*childID);
    if (found == ctx.idLookup.constEnd() || !*found) {
        if (ctx.warn)
            ctx.warn(QStringLiteral("    <use> references nonexistent ") + *childID);
        return nullptr;
    }
    const SvgNodePtr target = *found;
    if (target.get() == this || referrers.contains(target.get())) {
        if (ctx.warn)
            ctx.warn(QStringLiteral("    Ignoring <use> that refers to itself."));
        return nullptr;
    }
    const SvgPaint* own = paintIfSet();
    const SvgPaint cascaded = own ? own->cascade(inherited, &ctx.idLookup, ctx.warn) : inherited;
    // The use stays on the chain while its target resolves, so a use of a use of itself ends too.
    const SvgNodeReferrers inner{this, &referrers};
    SvgNodePtr resolved = target->resolve(ctx, cascaded, inner);
    if (!resolved || (transform && transform->determinant() == 0))
        return nullptr;

    if (target->kind() == SvgNodeKind::symbol) {
        resolved = placeSymbol(static_cast<const SvgSymbol&>(*target), *this, std::move(resolved), ctx, cascaded, inner);
        if (!resolved)
            return nullptr;
    }
    auto group = std::make_shared<SvgGroup>();
    if (own)
        group->paint() = *own;
    group->groupAlpha = groupAlpha;
    group->transform = transform;
    group->children.push_back(std::move(resolved));
    return group->resolveMask(ctx, inherited, referrers);
}
