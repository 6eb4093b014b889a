#include "svg/svg_gradient_node.h"

#include <QSet>

QString SvgGradientNode::tagName() const
{
    return gradient->kind() == SvgColor::Kind::radialGradient ? QStringLiteral("radialGradient")
                                                               : QStringLiteral("linearGradient");
}

SvgNodePtr SvgGradientNode::clone() const { return std::make_shared<SvgGradientNode>(*this); }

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
    // Walk the whole chain; a loop that does not pass through this node ends the walk too.
    QSet<const SvgGradientNode*> seen{first};
    for (SvgGradientNode* g = first; g && g->parentID; ) {
        g = lookupGradient(*g->parentID);
        if (g == this || (g && g->gradient == gradient)) {
            if (ctx.warn)
                ctx.warn(QStringLiteral("    Gradient references itself:  ") + *parentID);
            return nullptr;
        }
        if (!g || seen.contains(g))
            break;
        seen.insert(g);
    }
    if (first == this || first->gradient == gradient) {
        if (ctx.warn)
            ctx.warn(QStringLiteral("    Gradient references itself:  ") + *parentID);
        return nullptr;
    }
    gradient->setParent(first->gradient);
    return nullptr;
}
