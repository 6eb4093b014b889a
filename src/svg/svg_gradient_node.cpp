/*
 * Links a gradient to the one its parent id names. The node draws nothing and resolves to none;
 * what lasts is the parent set on the shared gradient colour, through which unset attributes are
 * read. The chain of ids is checked first, and a bad one leaves the gradient without that parent.
 */
#include "svg/svg_gradient_node.h"

#include <QSet>

QString SvgGradientNode::tagName() const
{
    return gradient->kind() == SvgColor::Kind::radialGradient ? QStringLiteral("radialGradient")
                                                               : QStringLiteral("linearGradient");
}

SvgNodePtr SvgGradientNode::clone() const { return std::make_shared<SvgGradientNode>(*this); }

bool SvgGradientNode::sameContent(const SvgNode& other) const
{
    const auto& node = static_cast<const SvgGradientNode&>(other);
    // Gradients compare by object, so separate ones with equal values differ.
    return sameNode(other) && gradient == node.gradient && parentID == node.parentID;
}

SvgNodePtr SvgGradientNode::resolveNode(ResolveContext& ctx, const SvgPaint&, const SvgNodeReferrers&)
{
    if (!parentID)
        return nullptr;
    const auto lookupGradient = [&](const QString& id) -> SvgGradientNode* {
        const auto it = ctx.idLookup.constFind(id);
        if (it == ctx.idLookup.constEnd() || !*it || (*it)->kind() != SvgNodeKind::gradient)
            return nullptr;
        return static_cast<SvgGradientNode*>(it->get());
    };
    SvgGradientNode* first = lookupGradient(*parentID);
    if (!first) {
        if (ctx.warn)
            ctx.warn(QStringLiteral("    Gradient references non-existent gradient ") + *parentID);
        return nullptr;
    }
    // Walk the chain; a loop that does not pass through this node ends the walk too.
    QSet<const SvgGradientNode*> seen;
    int links = 0;
    for (SvgGradientNode* g = first; g; g = g->parentID ? lookupGradient(*g->parentID) : nullptr) {
        // The second test catches a clone of this node, which is another node with the same
        // gradient colour.
        if (g == this || g->gradient == gradient) {
            if (ctx.warn)
                ctx.warn(QStringLiteral("    Gradient references itself:  ") + *parentID);
            return nullptr;
        }
        // With this node naming A, A naming B and B naming A, the walk stops at the second A and
        // the link to A is still made.
        if (seen.contains(g))
            break;
        // 256 ancestors pass; the 257th gives up.
        if (++links > maxChain) {
            if (ctx.warn)
                ctx.warn(QStringLiteral("    Gradient chain too long:  ") + *parentID);
            return nullptr;
        }
        seen.insert(g);
    }
    // Only the nearest parent is linked here, as each ancestor's own node links the next.
    gradient->setParent(first->gradient);
    return nullptr;
}
