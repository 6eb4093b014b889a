#pragma once
// SvgGradientNode: a linearGradient / radialGradient element. It holds the gradient colour that
// fills and strokes refer to by id; resolution links it to the gradient named by its href.
#include "svg/svg_node.h"

class SvgGradientNode final : public SvgNode {
public:
    explicit SvgGradientNode(std::shared_ptr<SvgGradientColor> gradient) : gradient(std::move(gradient)) {}
    SvgNodeKind kind() const override { return SvgNodeKind::gradient; }
    QString tagName() const override;  // "linearGradient" or "radialGradient"
    // The copy shares the gradient colour object.
    SvgNodePtr clone() const override;
    bool sameContent(const SvgNode& other) const override;

    std::shared_ptr<SvgGradientColor> gradient;
    std::optional<QString> parentID;

    // A chain of parent ids longer than this is not followed (the gradient keeps its own values).
    static constexpr int maxChain = 256;

protected:
    // Always none; sets the gradient's parent when the chain of parent ids is sound.
    SvgNodePtr resolveNode(ResolveContext& ctx, const SvgPaint& inherited,
                           const SvgNodeReferrers& referrers) override;
};
