#pragma once
// SvgViewport: the content of a nested "svg" element, or of a "symbol" where a "use" draws it.
// Its transform maps the view box into the viewport; unless overflow shows, what falls outside
// the viewport rectangle (in the parent's coordinates) is clipped away.
#include "svg/svg_group.h"

class SvgViewport final : public SvgGroup {
public:
    QString tagName() const override { return QStringLiteral("svg"); }
    SvgNodePtr clone() const override;
    bool sameContent(const SvgNode& other) const override;

    std::optional<QRectF> clip;

    // Clips this viewport, whose children are already resolved: the viewport under a clip path
    // holding the rectangle, or the viewport itself when nothing clips.
    SvgNodePtr clipped(ResolveContext& ctx, const SvgPaint& inherited, const SvgNodeReferrers& referrers);

protected:
    SvgNodePtr resolveNode(ResolveContext& ctx, const SvgPaint& inherited,
                           const SvgNodeReferrers& referrers) override;
};
