#pragma once
// Container nodes of the document model: SvgGroup ("g") and its kinds SvgRoot ("svg"), SvgDefs
// ("defs", and the wrapper of a "symbol"), SvgSymbol and SvgMask (mask and clipPath).
#include "svg/svg_node.h"
#include "svg/view_box.h"

class SvgGroup : public SvgInheritableAttributesNode {
public:
    SvgNodeKind kind() const override { return SvgNodeKind::group; }
    QString tagName() const override { return QStringLiteral("g"); }
    SvgNodePtr clone() const override;
    bool sameContent(const SvgNode& other) const override;

    std::vector<SvgNodePtr> children;

    void applyStylesheet(const Stylesheet& stylesheet, const SvgWarn& warn) override;
    std::optional<QRectF> untransformedBounds(const SvgTextStyle& textStyle) const override;
    void addIDs(IdLookup& lookup) override;

protected:
    SvgNodePtr resolveNode(ResolveContext& ctx, const SvgPaint& inherited,
                           const SvgNodeReferrers& referrers) override;
    // Resolves the children with this group's paint cascaded, replacing them by their results;
    // false when the group resolves to none (no child left, or a singular transform).
    bool resolveChildren(ResolveContext& ctx, const SvgPaint& inherited, const SvgNodeReferrers& referrers);
    // Copies the attributes and deep-copies the children into `copy`.
    void copyGroupInto(SvgGroup& copy) const;
};

class SvgRoot final : public SvgGroup {
public:
    SvgNodeKind kind() const override { return SvgNodeKind::root; }
    QString tagName() const override { return QStringLiteral("svg"); }
    SvgNodePtr clone() const override;
};

// Content that is only drawn through references; resolves to none where it stands.
class SvgDefs final : public SvgGroup {
public:
    explicit SvgDefs(QString tagName = QStringLiteral("defs")) : tagName_(std::move(tagName)) {}
    SvgNodeKind kind() const override { return SvgNodeKind::defs; }
    QString tagName() const override { return tagName_; }
    SvgNodePtr clone() const override;

protected:
    SvgNodePtr resolveNode(ResolveContext& ctx, const SvgPaint& inherited,
                           const SvgNodeReferrers& referrers) override;

private:
    QString tagName_;
};

class SvgSymbol final : public SvgGroup {
public:
    SvgNodeKind kind() const override { return SvgNodeKind::symbol; }
    SvgNodePtr clone() const override;
    bool sameContent(const SvgNode& other) const override;

    std::optional<QRectF> viewBox;
    AspectRatio aspectRatio;
    std::optional<double> width, height;
    bool clips = true;  // false when its overflow shows
};

// A mask or clip path (a clip path is a mask whose paint has inClipPath set). Resolves to none
// where it stands; its content is drawn through the nodes that name it.
class SvgMask final : public SvgGroup {
public:
    SvgNodeKind kind() const override { return SvgNodeKind::mask; }
    SvgNodePtr clone() const override;
    bool sameContent(const SvgNode& other) const override;

    std::optional<QRectF> bufferBounds;
    // A mask's region as fractions of the masked node's bounding box (maskUnits objectBoundingBox,
    // the default), or none when bufferBounds holds it in user space.
    std::optional<QRectF> boxRegion;
    // The content's coordinates are fractions of that box (maskContentUnits or clipPathUnits
    // objectBoundingBox).
    bool contentInBox = false;
    // A clip path's clip rule when it sets none: the one of its ancestors where it stands (not of
    // the node it clips), as clip-rule inherits.
    SIFillType ancestorsClipRule = SIFillType::nonZero;

    // This mask as the node with the given bounding box uses it: the region and content placed
    // on the box. Itself when neither depends on the box; none when the box is needed but empty.
    std::shared_ptr<SvgMask> forBox(const std::optional<QRectF>& box);

    // Resolves the content once: where the mask stands or at the first node that names it,
    // whichever comes first. False while the content is still being resolved, that is when the
    // content (through masks or uses) names this mask again.
    bool resolveContent(ResolveContext& ctx, const SvgPaint& inherited, const SvgNodeReferrers& referrers);

protected:
    SvgNodePtr resolveNode(ResolveContext& ctx, const SvgPaint& inherited,
                           const SvgNodeReferrers& referrers) override;
};
