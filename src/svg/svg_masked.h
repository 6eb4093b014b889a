#pragma once
// SvgMasked: made by resolution for a node whose paint names a mask or clip path; holds the node
// and the mask, and takes over the node's id and export flag.
#include "svg/svg_group.h"

class SvgMasked final : public SvgNode {
public:
    SvgMasked(std::shared_ptr<SvgInheritableAttributesNode> child, std::shared_ptr<SvgMask> mask)
        : child(std::move(child)), mask(std::move(mask)) {}
    SvgNodeKind kind() const override { return SvgNodeKind::masked; }
    QString tagName() const override { return QStringLiteral("masked"); }
    SvgNodePtr clone() const override;
    bool sameContent(const SvgNode& other) const override;

    std::shared_ptr<SvgInheritableAttributesNode> child;
    std::shared_ptr<SvgMask> mask;

    // The overlap of the mask's and the child's user-space rectangles.
    std::optional<SvgBoundary> userSpaceBoundary(const SvgTextStyle& textStyle) const override;
    std::optional<QRectF> untransformedBounds(const SvgTextStyle& textStyle) const override;
    void addIDs(IdLookup& lookup) override;

protected:
    SvgNodePtr resolveNode(ResolveContext& ctx, const SvgPaint& inherited,
                           const SvgNodeReferrers& referrers) override;
};
