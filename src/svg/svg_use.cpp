#include "svg/svg_use.h"

#include "svg/svg_group.h"

SvgNodePtr SvgUse::clone() const { return std::make_shared<SvgUse>(*this); }

bool SvgUse::sameContent(const SvgNode& other) const
{
    const auto& use = static_cast<const SvgUse&>(other);
    return sameNodeAttributes(other) && childID == use.childID && width == use.width && height == use.height;
}

namespace {
// The size a symbol is drawn at: its own, else its view box's, else its estimated bounds'.
std::optional<double> referenceSize(const SvgSymbol& symbol, bool horizontal)
{
    if (const std::optional<double>& own = horizontal ? symbol.width : symbol.height)
        return own;
    if (symbol.viewBox)
        return horizontal ? symbol.viewBox->width() : symbol.viewBox->height();
    if (const std::optional<QRectF> bounds = symbol.untransformedBounds(SvgTextStyle()))
        return horizontal ? bounds->width() : bounds->height();
    return std::nullopt;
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

    std::optional<MutableAffine> useTransform = transform;
    if (target->kind() == SvgNodeKind::symbol && width && height) {
        const auto& symbol = static_cast<const SvgSymbol&>(*target);
        const std::optional<double> refWidth = referenceSize(symbol, true);
        const std::optional<double> refHeight = referenceSize(symbol, false);
        const double sx = refWidth && *refWidth > 0 ? *width / *refWidth : 1;
        const double sy = refHeight && *refHeight > 0 ? *height / *refHeight : 1;
        if (sx != 1 || sy != 1) {
            MutableAffine combined = useTransform ? *useTransform : MutableAffine();
            useTransform = combined.multiplyBy(MutableAffine::scale(sx, sy));
        }
    }
    auto group = std::make_shared<SvgGroup>();
    if (own)
        group->paint() = *own;
    group->groupAlpha = groupAlpha;
    group->transform = useTransform;
    group->children.push_back(std::move(resolved));
    return group->resolveMask(ctx, inherited, referrers);
}
