#pragma once
// The base of the document model: SvgNode, the three attribute layers every drawable node and
// text span carries (text-and-paint, inheritable, node with id), stylesheet rules (`Style`), and
// the state that resolution passes down (`ResolveContext`, `SvgNodeReferrers`).
//
// Ownership: a tree holds its nodes through std::shared_ptr. Resolution replaces children by their
// resolved forms and may reach one node through several `use`s; such a node is then shared by the
// groups that refer to it, never copied. Resolution never creates a cycle: a reference to a node
// already being resolved is dropped with a warning.
//
// After resolution a tree holds no SvgUse, SvgDefs or SvgGradientNode, and no mask reaches itself
// through its content (a mask's content resolves once, with the mask on the referrer chain).
#include "svg/affine.h"
#include "svg/svg_boundary.h"
#include "svg/svg_paint.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class SvgNode;
class Style;
using SvgNodePtr = std::shared_ptr<SvgNode>;
// Rules by element name ("" for class-only selectors, "#id" for id selectors), in sheet order.
using Stylesheet = QHash<QString, QList<std::shared_ptr<const Style>>>;

enum class SvgNodeKind {
    group, root, defs, symbol, mask, use, path, rect, ellipse, poly, image, text, gradient, masked
};

// Paint, text style and class: the attributes a text span shares with drawable nodes.
class SvgInheritableTextAttributes {
public:
    virtual ~SvgInheritableTextAttributes() = default;

    // Created on first access (all colours inherit / weight and size inherit).
    virtual SvgPaint& paint();
    virtual SvgTextStyle& textStyle();
    // Null while never accessed.
    virtual const SvgPaint* paintIfSet() const;
    virtual const SvgTextStyle* textStyleIfSet() const;
    virtual QString styleClass() const;
    virtual void setStyleClass(const QString& styleClass);

    // Copies paint, text style and class field by field (colour and font objects are shared).
    void copyTextAttributesFrom(const SvgInheritableTextAttributes& other);
    // Equal paint, text style and class (colour and font objects by identity).
    bool sameTextAttributes(const SvgInheritableTextAttributes& other) const;
    // Fills unset fields from a stylesheet rule.
    virtual void takeFrom(const Style& rule);
    // Applies the matching rules of the sheet for the given tag and id (class rules, then tag
    // rules, then id rules; each list from its last rule to its first).
    void applyRules(const QString& tag, const std::optional<QString>& id, const Stylesheet& stylesheet);

private:
    std::optional<SvgPaint> paint_;
    std::optional<SvgTextStyle> textStyle_;
    QString styleClass_;
};

class SvgInheritableAttributes : public SvgInheritableTextAttributes {
public:
    std::optional<MutableAffine> transform;
    bool display = true;
    std::optional<int> groupAlpha;  // 0..255; none is opaque
    std::optional<SIBlendMode> blendMode;

    void copyAttributesFrom(const SvgInheritableAttributes& other);
    bool sameAttributes(const SvgInheritableAttributes& other) const;
    // Also takes blend mode and group alpha when unset, and multiplies the rule's transform on
    // the right (a rule's display is not taken).
    void takeFrom(const Style& rule) override;
};

// One stylesheet rule; styleClass() is the rule's class ("" for none).
class Style : public SvgInheritableAttributes {};

// Links the nodes being resolved, innermost first; the outermost link (node == nullptr) stands for
// the document.
struct SvgNodeReferrers {
    const SvgNode* node = nullptr;
    const SvgNodeReferrers* next = nullptr;
    bool contains(const SvgNode* n) const;
};

struct ResolveContext {
    ResolveContext(const IdLookup& idLookup, SvgWarn warn) : idLookup(idLookup), warn(std::move(warn)) {}

    const IdLookup& idLookup;
    SvgWarn warn;
    // Node -> what mask resolution made of it, so a node reached twice resolves once.
    QHash<const SvgNode*, SvgNodePtr> maskResolved;
    // Masks whose content is being resolved (false) or has been (true).
    QHash<const SvgNode*, bool> maskContentResolved;
    // How many resolutions are open, and how many were made: beyond either limit a node resolves
    // to none with a warning (given once).
    int depth = 0;
    int calls = 0;
    bool depthWarned = false;
    bool callsWarned = false;
};

class SvgNode : public std::enable_shared_from_this<SvgNode> {
public:
    virtual ~SvgNode() = default;
    virtual SvgNodeKind kind() const = 0;
    virtual QString tagName() const = 0;
    virtual SvgNodePtr clone() const = 0;
    // True when `other` is a node of the same kind and tag whose attributes and content are deeply
    // equal (colour, font and gradient objects by identity), so that both build the same picture.
    virtual bool sameContent(const SvgNode& other) const = 0;

    std::optional<QString> id;
    bool idIsExported = false;

    virtual void applyStylesheet(const Stylesheet& stylesheet, const SvgWarn& warn);
    // The node to build instead of this one, or null. Guards the nesting depth, then calls
    // resolveNode.
    SvgNodePtr resolve(ResolveContext& ctx, const SvgPaint& inherited, const SvgNodeReferrers& referrers);

    // Estimated bounds in the node's own coordinates.
    virtual std::optional<QRectF> untransformedBounds(const SvgTextStyle& textStyle) const;
    // The same, moved through the node's own transform.
    virtual std::optional<SvgBoundary> userSpaceBoundary(const SvgTextStyle& textStyle) const;

    // Records this node (and every descendant with an id) in the lookup, later ones winning.
    virtual void addIDs(IdLookup& lookup);

    // Resolution nests no deeper than this (groups, uses, masks together) and resolves no more
    // nodes than this in one document (uses may otherwise multiply the tree exponentially).
    static constexpr int maxResolveDepth = 200;
    static constexpr int maxResolveCalls = 100000;

protected:
    virtual SvgNodePtr resolveNode(ResolveContext& ctx, const SvgPaint& inherited,
                                   const SvgNodeReferrers& referrers) = 0;
    // Same kind, tag, id and export flag.
    bool sameNode(const SvgNode& other) const;
};

// A node with the inheritable attributes: groups, uses, shapes, images and texts.
class SvgInheritableAttributesNode : public SvgNode, public SvgInheritableAttributes {
public:
    std::optional<SvgBoundary> userSpaceBoundary(const SvgTextStyle& textStyle) const override;
    void applyStylesheet(const Stylesheet& stylesheet, const SvgWarn& warn) override;

    // True when nothing would be drawn with the given (cascaded) paint.
    bool isInvisible(const SvgPaint& cascadedPaint) const;

    // Masks this node when its own paint names a mask (see SvgMasked); otherwise the node itself.
    // The mask's content is resolved here when it was not yet; a mask whose content is still
    // being resolved refers to itself, so the node stays unmasked.
    SvgNodePtr resolveMask(ResolveContext& ctx, const SvgPaint& inherited, const SvgNodeReferrers& referrers);

protected:
    void copyNodeFrom(const SvgInheritableAttributesNode& other);
    // sameNode and sameAttributes, for nodes whose kind is that of this class.
    bool sameNodeAttributes(const SvgNode& other) const;
};
