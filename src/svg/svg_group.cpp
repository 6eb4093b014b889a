/*
 * Implements the containers: copying, comparing, styling, measuring and resolving a node together
 * with its children. Resolving works in place, replacing each child list by its results, so it
 * must follow the stylesheet and any cloning. Groups stay in the tree if something is left to
 * draw, while definitions and masks resolve their content and then drop out, to be reached through
 * the id lookup. Mask content may be asked for from several places, and a state in the context
 * makes sure it is resolved once.
 */
#include "svg/svg_group.h"

#include "svg/svg_use.h"

#include <algorithm>

SvgNodePtr SvgGroup::clone() const
{
    auto copy = std::make_shared<SvgGroup>();
    copyGroupInto(*copy);
    return copy;
}

// Shared by the clone() of each container, which first creates its own type. Fields that a
// subclass adds are not covered here and must be copied in its clone().
void SvgGroup::copyGroupInto(SvgGroup& copy) const
{
    copy.copyNodeFrom(*this);
    copy.children.reserve(children.size());
    for (const SvgNodePtr& child : children)
        copy.children.push_back(child->clone());
}

bool SvgGroup::sameContent(const SvgNode& other) const
{
    if (!sameNodeAttributes(other))
        return false;
    const auto& group = static_cast<const SvgGroup&>(other);
    // This form of std::equal is false for lists of different length.
    return std::equal(children.cbegin(), children.cend(), group.children.cbegin(), group.children.cend(),
                      [](const SvgNodePtr& a, const SvgNodePtr& b) { return a->sameContent(*b); });
}

void SvgGroup::applyStylesheet(const Stylesheet& stylesheet, const SvgWarn& warn)
{
    SvgInheritableAttributesNode::applyStylesheet(stylesheet, warn);
    for (const SvgNodePtr& child : children)
        child->applyStylesheet(stylesheet, warn);
}

bool SvgGroup::resolveChildren(ResolveContext& ctx, const SvgPaint& inherited, const SvgNodeReferrers& referrers)
{
    const SvgPaint* own = paintIfSet();
    // A group with no paint of its own passes the inherited one on unchanged.
    const SvgPaint cascaded = own ? own->cascade(inherited, &ctx.idLookup, ctx.warn) : inherited;
    // This link lives on the stack and points to the caller's, so it is valid only while the
    // children resolve.
    const SvgNodeReferrers inner{this, &referrers};
    std::vector<SvgNodePtr> resolved;
    resolved.reserve(children.size());
    for (const SvgNodePtr& child : children) {
        if (SvgNodePtr r = child->resolve(ctx, cascaded, inner))
            resolved.push_back(std::move(r));
    }
    // Swapped in after the loop, so the list being walked does not change under it.
    children = std::move(resolved);
    // A zero determinant, such as a scale of 0 by 1, flattens everything to a line or point.
    return !children.empty() && !(transform && transform->determinant() == 0);
}

SvgNodePtr SvgGroup::resolveNode(ResolveContext& ctx, const SvgPaint& inherited, const SvgNodeReferrers& referrers)
{
    if (!resolveChildren(ctx, inherited, referrers))
        return nullptr;
    return resolveMask(ctx, inherited, referrers);
}

std::optional<QRectF> SvgGroup::untransformedBounds(const SvgTextStyle& textStyle) const
{
    const SvgTextStyle* own = textStyleIfSet();
    // Children are measured with the cascaded style, since the extent of text depends on its font.
    const SvgTextStyle style = own ? own->cascade(textStyle) : textStyle;
    std::optional<QRectF> result;
    for (const SvgNodePtr& child : children) {
        const std::optional<SvgBoundary> boundary = child->userSpaceBoundary(style);
        if (!boundary)
            continue;
        const QRectF r = boundary->getBounds();
        result = result ? unitedBounds(*result, r) : r;
    }
    // Stays unset when no child has bounds, which differs from an empty rectangle: SvgDOM then
    // falls back to its default size.
    return result;
}

void SvgGroup::addIDs(IdLookup& lookup)
{
    SvgNode::addIDs(lookup);
    for (const SvgNodePtr& child : children)
        child->addIDs(lookup);
}

SvgNodePtr SvgRoot::clone() const
{
    auto copy = std::make_shared<SvgRoot>();
    copyGroupInto(*copy);
    return copy;
}

SvgNodePtr SvgDefs::clone() const
{
    auto copy = std::make_shared<SvgDefs>(tagName_);
    copyGroupInto(*copy);
    return copy;
}

SvgNodePtr SvgDefs::resolveNode(ResolveContext& ctx, const SvgPaint& inherited, const SvgNodeReferrers& referrers)
{
    // The result is ignored because the node goes either way; the call matters for resolving the
    // children that references will use.
    resolveChildren(ctx, inherited, referrers);
    return nullptr;
}

SvgNodePtr SvgSymbol::clone() const
{
    auto copy = std::make_shared<SvgSymbol>();
    copyGroupInto(*copy);
    copy->viewBox = viewBox;
    copy->aspectRatio = aspectRatio;
    copy->width = width;
    copy->height = height;
    copy->clips = clips;
    return copy;
}

bool SvgSymbol::sameContent(const SvgNode& other) const
{
    const auto& symbol = static_cast<const SvgSymbol&>(other);
    // A field added to the symbol belongs both here and in clone().
    return SvgGroup::sameContent(other) && viewBox == symbol.viewBox && aspectRatio == symbol.aspectRatio
        && width == symbol.width && height == symbol.height && clips == symbol.clips;
}

SvgNodePtr SvgMask::clone() const
{
    auto copy = std::make_shared<SvgMask>();
    copyGroupInto(*copy);
    copy->bufferBounds = bufferBounds;
    copy->boxRegion = boxRegion;
    copy->contentInBox = contentInBox;
    copy->ancestorsClipRule = ancestorsClipRule;
    return copy;
}

bool SvgMask::sameContent(const SvgNode& other) const
{
    const auto& mask = static_cast<const SvgMask&>(other);
    return SvgGroup::sameContent(other) && bufferBounds == mask.bufferBounds && boxRegion == mask.boxRegion
        && contentInBox == mask.contentInBox && ancestorsClipRule == mask.ancestorsClipRule;
}

std::shared_ptr<SvgMask> SvgMask::forBox(const std::optional<QRectF>& box)
{
    // Returning this very object requires that a shared pointer already owns it.
    if (!boxRegion && !contentInBox)
        return std::static_pointer_cast<SvgMask>(shared_from_this());
    // Fractions of a box without area place nothing.
    if (!box || box->isEmpty())
        return nullptr;
    auto placed = std::make_shared<SvgMask>(*this);  // shares the resolved content
    if (boxRegion) {
        // For a box at 10,20 of size 200 by 100, a region of -0.1,-0.1 and 1.2 by 1.2 becomes
        // -10,10 and 240 by 120.
        placed->bufferBounds = QRectF(box->x() + boxRegion->x() * box->width(), box->y() + boxRegion->y() * box->height(),
                                      boxRegion->width() * box->width(), boxRegion->height() * box->height());
    }
    if (contentInBox) {
        // Content passes through its own transform first, then the scale, then the move to the box
        // corner. For that same box the point 0.5,0.5 lands on 110,70 when the mask has no
        // transform.
        MutableAffine onBox = MutableAffine::translation(box->x(), box->y());
        onBox.multiplyBy(MutableAffine::scale(box->width(), box->height()));
        if (transform)
            onBox.multiplyBy(*transform);
        placed->transform = onBox;
    }
    return placed;
}

namespace {
// What a clip path may hold: shapes, texts, and uses of them. Groups and uses of anything else
// are left out, and opacity and masks of what is held have no effect.
bool validClipChild(const SvgNode& child, const IdLookup& idLookup)
{
    switch (child.kind()) {
    case SvgNodeKind::path:
    case SvgNodeKind::rect:
    case SvgNodeKind::ellipse:
    case SvgNodeKind::poly:
    case SvgNodeKind::text:
        return true;
    case SvgNodeKind::use: {
        const std::optional<QString>& id = static_cast<const SvgUse&>(child).childID;
        const SvgNodePtr target = id ? idLookup.value(*id) : nullptr;
        // A use of another use is refused, which also keeps this recursion to one step, even if
        // uses name each other.
        return target && target->kind() != SvgNodeKind::use && validClipChild(*target, idLookup);
    }
    default:
        return false;
    }
}
}  // namespace

bool SvgMask::resolveContent(ResolveContext& ctx, const SvgPaint& inherited, const SvgNodeReferrers& referrers)
{
    if (const auto state = ctx.maskContentResolved.constFind(this); state != ctx.maskContentResolved.constEnd())
        return *state;
    // False marks the content as in progress before any child is touched. A child that leads back
    // to this mask finds the mark and returns at once instead of recursing without end.
    ctx.maskContentResolved.insert(this, false);
    if (paintIfSet() && paintIfSet()->inClipPath) {
        // Has to be set before the children resolve, because they take the rule from the cascaded
        // paint.
        if (!paint().clipFillType)
            paint().clipFillType = ancestorsClipRule;
        // Filtering comes before resolving, as it judges the children by their original kinds.
        std::erase_if(children, [&](const SvgNodePtr& child) { return !validClipChild(*child, ctx.idLookup); });
        for (const SvgNodePtr& child : children) {
            // The cast holds only because the filter above left shapes, texts and uses. A kind
            // added to validClipChild must derive from this class too.
            auto& held = static_cast<SvgInheritableAttributesNode&>(*child);
            held.groupAlpha.reset();
            // A clip path of what is held still clips it; a mask does nothing.
            const SvgPaint* paint = held.paintIfSet();
            const SvgNodePtr named = paint && paint->mask ? ctx.idLookup.value(*paint->mask) : nullptr;
            if (named && named->kind() == SvgNodeKind::mask && !static_cast<SvgMask&>(*named).paint().inClipPath)
                held.paint().mask.reset();
        }
    }
    // The result is ignored: content that draws nothing still counts as resolved, and true does
    // not promise that anything is left.
    resolveChildren(ctx, inherited, referrers);
    ctx.maskContentResolved.insert(this, true);
    return true;
}

SvgNodePtr SvgMask::resolveNode(ResolveContext& ctx, const SvgPaint& inherited, const SvgNodeReferrers& referrers)
{
    // If a node named this mask earlier, this returns at once and the content is not resolved
    // again.
    resolveContent(ctx, inherited, referrers);
    return nullptr;
}
