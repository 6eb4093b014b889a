/*
 * Fills node attributes from stylesheet rules and turns nodes into the ones to build. resolve()
 * bounds depth and call count, then hands over to the resolveNode() of the node's kind;
 * resolveMask() may wrap a node in an SvgMasked, with a group around that for attributes that must
 * act outside the mask. Both work through one ResolveContext, which carries the counters, the id
 * lookup and the finished mask results. Rules have to be applied before masks are resolved, since
 * a rule may supply the mask id.
 */
#include "svg/svg_node.h"

#include "svg/svg_group.h"
#include "svg/svg_masked.h"

#include <QRegularExpression>
#include <QSet>

SvgPaint& SvgInheritableTextAttributes::paint()
{
    if (!paint_)
        paint_.emplace();
    return *paint_;
}

SvgTextStyle& SvgInheritableTextAttributes::textStyle()
{
    if (!textStyle_)
        textStyle_.emplace();
    return *textStyle_;
}

const SvgPaint* SvgInheritableTextAttributes::paintIfSet() const { return paint_ ? &*paint_ : nullptr; }
const SvgTextStyle* SvgInheritableTextAttributes::textStyleIfSet() const
{
    return textStyle_ ? &*textStyle_ : nullptr;
}
QString SvgInheritableTextAttributes::styleClass() const { return styleClass_; }
void SvgInheritableTextAttributes::setStyleClass(const QString& styleClass) { styleClass_ = styleClass; }

void SvgInheritableTextAttributes::copyTextAttributesFrom(const SvgInheritableTextAttributes& other)
{
    // Paint and text style are overwritten only if the other side has them, so copying from a bare
    // object leaves existing ones in place; the class is replaced in either case.
    if (const SvgPaint* p = other.paintIfSet())
        paint() = *p;
    if (const SvgTextStyle* s = other.textStyleIfSet())
        textStyle() = *s;
    setStyleClass(other.styleClass());
}

bool SvgInheritableTextAttributes::sameTextAttributes(const SvgInheritableTextAttributes& other) const
{
    // Two absent objects are equal, but an absent one differs from a present one even if that one
    // is still all unset.
    const auto same = [](const auto* a, const auto* b) { return a == b || (a && b && *a == *b); };
    return same(paintIfSet(), other.paintIfSet()) && same(textStyleIfSet(), other.textStyleIfSet())
        && styleClass() == other.styleClass();
}

void SvgInheritableTextAttributes::takeFrom(const Style& rule)
{
    if (const SvgPaint* p = rule.paintIfSet())
        paint().takeFrom(*p);
    if (const SvgTextStyle* s = rule.textStyleIfSet())
        textStyle().takeFrom(*s);
}

void SvgInheritableTextAttributes::applyRules(const QString& tag, const std::optional<QString>& id,
                                              const Stylesheet& stylesheet)
{
    const auto takeMatching = [&](const QString& key, const auto& matches) {
        const auto it = stylesheet.constFind(key);
        if (it == stylesheet.constEnd())
            return;
        // Going backwards lets the later rule win, because takeFrom() fills only what is unset.
        // With stroke widths 1 and then 3 in the sheet, 3 is taken first and 1 finds the field
        // filled.
        for (auto rule = it->crbegin(); rule != it->crend(); ++rule) {
            if (matches(**rule))
                takeFrom(**rule);
        }
    };
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    const QString trimmed = styleClass().trimmed();
    if (!trimmed.isEmpty()) {
        const QStringList list = trimmed.split(whitespace, Qt::SkipEmptyParts);
        const QSet<QString> classes(list.cbegin(), list.cend());
        const auto inClasses = [&](const Style& rule) { return classes.contains(rule.styleClass()); };
        // Rules for this tag and class go before those for the class under any tag, so they win
        // where both set a field.
        takeMatching(tag, inClasses);
        takeMatching(QString(), inClasses);
    }
    // A rule with both a tag and a class is stored under the tag too; this test keeps it off
    // elements without that class.
    const auto classless = [](const Style& rule) { return rule.styleClass().isEmpty(); };
    takeMatching(tag, classless);
    if (id)
        takeMatching(QLatin1Char('#') + *id, classless);
}

void SvgInheritableAttributes::copyAttributesFrom(const SvgInheritableAttributes& other)
{
    copyTextAttributesFrom(other);
    transform = other.transform;
    display = other.display;
    groupAlpha = other.groupAlpha;
    blendMode = other.blendMode;
}

bool SvgInheritableAttributes::sameAttributes(const SvgInheritableAttributes& other) const
{
    return transform == other.transform && display == other.display && groupAlpha == other.groupAlpha
        && blendMode == other.blendMode && sameTextAttributes(other);
}

void SvgInheritableAttributes::takeFrom(const Style& rule)
{
    SvgInheritableTextAttributes::takeFrom(rule);
    if (!blendMode)
        blendMode = rule.blendMode;
    if (!groupAlpha)
        groupAlpha = rule.groupAlpha;
    // Unlike the other fields, transforms accumulate over all matching rules. An own transform T
    // with rules R1 and R2 in sheet order ends as T * R2 * R1, as the last rule is applied first.
    if (rule.transform) {
        MutableAffine combined = transform ? *transform : MutableAffine();
        transform = combined.multiplyBy(*rule.transform);
    }
}

bool SvgNodeReferrers::contains(const SvgNode* n) const
{
    for (const SvgNodeReferrers* r = this; r; r = r->next) {
        if (r->node == n)
            return true;
    }
    return false;
}

void SvgNode::applyStylesheet(const Stylesheet&, const SvgWarn&) {}

SvgNodePtr SvgNode::resolve(ResolveContext& ctx, const SvgPaint& inherited, const SvgNodeReferrers& referrers)
{
    // Both limits are tested before the counters move, so a refused call changes neither. The
    // flags are set even without a warning callback.
    if (ctx.calls >= maxResolveCalls) {
        if (!ctx.callsWarned && ctx.warn)
            ctx.warn(QStringLiteral("    Resolution stopped after ") + QString::number(maxResolveCalls)
                     + QStringLiteral(" elements"));
        ctx.callsWarned = true;
        return nullptr;
    }
    if (ctx.depth >= maxResolveDepth) {
        if (!ctx.depthWarned && ctx.warn)
            ctx.warn(QStringLiteral("    Ignoring elements nested deeper than ") + QString::number(maxResolveDepth)
                     + QStringLiteral(" levels"));
        ctx.depthWarned = true;
        return nullptr;
    }
    ++ctx.calls;
    ++ctx.depth;
    // The destructor lowers the depth however resolveNode() is left, an exception included. The
    // call count is never lowered, as it bounds the total work of the context.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{ctx.depth};
    return resolveNode(ctx, inherited, referrers);
}

std::optional<QRectF> SvgNode::untransformedBounds(const SvgTextStyle&) const { return std::nullopt; }

std::optional<SvgBoundary> SvgNode::userSpaceBoundary(const SvgTextStyle& textStyle) const
{
    // The base class has no transform, so both coordinate systems coincide here;
    // SvgInheritableAttributesNode overrides this to apply one.
    const std::optional<QRectF> bounds = untransformedBounds(textStyle);
    if (!bounds)
        return std::nullopt;
    return SvgBoundary(*bounds);
}

bool SvgNode::sameNode(const SvgNode& other) const
{
    return kind() == other.kind() && id == other.id && idIsExported == other.idIsExported
        && tagName() == other.tagName();
}

void SvgNode::addIDs(IdLookup& lookup)
{
    if (id)
        lookup.insert(*id, shared_from_this());
}

std::optional<SvgBoundary> SvgInheritableAttributesNode::userSpaceBoundary(const SvgTextStyle& textStyle) const
{
    const std::optional<QRectF> bounds = untransformedBounds(textStyle);
    if (!bounds)
        return std::nullopt;
    const SvgBoundary boundary(*bounds);
    return transform ? boundary.transformed(*transform) : boundary;
}

void SvgInheritableAttributesNode::applyStylesheet(const Stylesheet& stylesheet, const SvgWarn&)
{
    applyRules(tagName(), id, stylesheet);
}

bool SvgInheritableAttributesNode::isInvisible(const SvgPaint& p) const
{
    if (!display)
        return true;
    if (p.hidden.value_or(false))
        return true;
    // An unset alpha counts as 255, while a null colour or one of kind none shows nothing whatever
    // its alpha.
    const auto shows = [](const SvgColorPtr& color, const std::optional<int>& alpha) {
        return alpha.value_or(255) != 0 && color && color->kind() != SvgColor::Kind::none;
    };
    if (shows(p.strokeColor, p.strokeAlpha) || shows(p.fillColor, p.fillAlpha))
        return false;
    // Inside a clip path a node counts as visible even with no fill or stroke showing; only
    // display and hidden, tested above, rule it out.
    return !p.inClipPath;
}

SvgNodePtr SvgInheritableAttributesNode::resolveMask(ResolveContext& ctx, const SvgPaint& inherited,
                                                     const SvgNodeReferrers& referrers)
{
    // The node's own paint is read, not the inherited one: a mask on a group covers the group as a
    // whole and is not repeated on its children.
    const SvgPaint* own = paintIfSet();
    if (!own || !own->mask)
        return shared_from_this();
    // This lookup must come before any change to the node. The first pass moves the id, transform
    // and alpha away, so a second pass over a node reached by two uses would wrap it again without
    // them.
    if (const auto it = ctx.maskResolved.constFind(this); it != ctx.maskResolved.constEnd())
        return *it;
    const QString maskId = *own->mask;
    const auto found = ctx.idLookup.constFind(maskId);
    // An id that belongs to another kind of node, such as a rect, is treated like a missing one;
    // the kind test also makes the cast below valid.
    if (found == ctx.idLookup.constEnd() || !*found || (*found)->kind() != SvgNodeKind::mask) {
        if (ctx.warn)
            ctx.warn(QStringLiteral("    ") + tagName() + QStringLiteral(" references nonexistent mask ") + maskId);
        return shared_from_this();
    }
    auto mask = std::static_pointer_cast<SvgMask>(*found);
    // This node is on the chain too, so content that draws it again is caught.
    const SvgNodeReferrers chain{this, &referrers};
    if (!mask->resolveContent(ctx, inherited, chain)) {
        if (ctx.warn)
            ctx.warn(QStringLiteral("    Ignoring mask that refers to itself."));
        return shared_from_this();
    }
    // The box is taken without the transform, because a transform moves to the outer group and
    // then acts on mask and content alike.
    std::shared_ptr<SvgMask> placed = mask->forBox(untransformedBounds(SvgTextStyle()));
    if (!placed)
        return nullptr;  // a mask on the bounding box of a node that has none hides it
    auto self = std::static_pointer_cast<SvgInheritableAttributesNode>(shared_from_this());
    auto masked = std::make_shared<SvgMasked>(self, std::move(placed));
    // The id and export flag move rather than being copied, so that the wrapper and the node
    // inside do not both carry them.
    masked->id = std::exchange(id, std::nullopt);
    masked->idIsExported = std::exchange(idIsExported, false);

    const SvgTextStyle* style = textStyleIfSet();
    // Attributes listed here must act on the masked result. With a group alpha of 128 the result
    // is a group at 128 holding the masked node, whose child has no alpha left, so it is applied
    // once.
    const bool plain = !transform && (!style || style->isInherit()) && !groupAlpha
        && (!blendMode || *blendMode == SIBlendMode::normal);
    SvgNodePtr result = masked;
    if (!plain) {
        auto group = std::make_shared<SvgGroup>();
        group->transform = std::exchange(transform, std::nullopt);
        if (style) {
            group->textStyle() = *style;
            // The pointer `style` refers to the very object reset here, so the copy into the group
            // has to come first.
            textStyle() = SvgTextStyle();
        }
        group->groupAlpha = std::exchange(groupAlpha, std::nullopt);
        group->blendMode = std::exchange(blendMode, SIBlendMode::normal);
        group->children.push_back(masked);
        result = group;
    }
    // Only a completed wrapping is remembered; the early returns above store nothing and leave the
    // node's attributes in place.
    ctx.maskResolved.insert(this, result);
    return result;
}

void SvgInheritableAttributesNode::copyNodeFrom(const SvgInheritableAttributesNode& other)
{
    copyAttributesFrom(other);
    id = other.id;
    idIsExported = other.idIsExported;
}

bool SvgInheritableAttributesNode::sameNodeAttributes(const SvgNode& other) const
{
    // sameNode() goes first because equal kinds are what make the downcast valid.
    return sameNode(other) && sameAttributes(static_cast<const SvgInheritableAttributesNode&>(other));
}
