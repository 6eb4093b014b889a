#pragma once
// SvgUse: a "use" element; resolves to a new group around the node it references.
#include "svg/svg_node.h"

class SvgUse final : public SvgInheritableAttributesNode {
public:
    SvgNodeKind kind() const override { return SvgNodeKind::use; }
    QString tagName() const override { return QStringLiteral("use"); }
    SvgNodePtr clone() const override;
    bool sameContent(const SvgNode& other) const override;

    std::optional<QString> childID;
    std::optional<double> width, height;

protected:
    SvgNodePtr resolveNode(ResolveContext& ctx, const SvgPaint& inherited,
                           const SvgNodeReferrers& referrers) override;
};
