/*
 * Turns a resolved document into builder calls by walking the tree twice with the same code. The
 * first walk talks to a builder that ignores everything, and its purpose is to fill the tables of
 * strings, numbers, font lists and pictures. Those tables go to the real builder through init, and
 * the second walk refers to their entries by index, so whatever it looks up must have been
 * recorded by the first. Paint and text style travel down the recursion as arguments, with each
 * node's own settings cascaded over the inherited ones. The build functions report whether they
 * drew, which the mask code uses to fill an empty side.
 */
#include "svg/render/svg_graph_build.h"

#include "svg/render/canonicalized_data.h"
#include "svg/render/paint_conversion.h"
#include "svg/render/shape_paths.h"
#include "svg/svg_masked.h"
#include "svg/svg_shapes.h"
#include "svg/svg_text.h"

#include <algorithm>

namespace {
// The collecting pass only fills the tables.
class CollectingBuilder final : public SIBuilder {
public:
    void vector(std::optional<double>, std::optional<double>) override {}
    void init(QList<SIImageData>, QStringList, QList<QList<double>>, QList<QStringList>, QList<double>) override {}
    void group(const std::optional<Affine>&, std::optional<int>, SIBlendMode) override {}
    void endGroup() override {}
    void masked(const std::optional<QRectF>&, bool) override {}
    void maskedChild() override {}
    void endMasked() override {}
    void path(const QString&, const SIPaint&) override {}
    void startPath(const SIPaint&, const PathKey&, const std::function<void(QPainterPath&)>&) override {}
    void image(int) override {}
    void exportedID(int) override {}
    void endExportedID() override {}
    void text() override {}
    void textSpan(int, int, int, const SITextAttributes&, const SIPaint&) override {}
    void textMultiSpanChunk(int, int, SITextAnchor) override {}
    void textEnd() override {}
    void endVector() override {}
};

std::optional<Affine> affineOf(const std::optional<MutableAffine>& t) {
    if (!t) {
        return std::nullopt;
    }
    return Affine(*t);
}

// One instance serves one pass. While collecting, paints are mostly neither cascaded nor
// converted, so that pass can record entries for elements which the building pass then finds
// hidden.
class GraphWalk {
public:
    // Builder, tables, id lookup and warning callback are kept as references and must outlive the
    // walk.
    GraphWalk(SIBuilder& builder, CanonicalizedData& tables, const IdLookup& idLookup, const SvgWarn& warn,
              bool collecting)
        : builder(builder), tables(tables), idLookup(idLookup), warn(warn), collecting(collecting) {}

    // Returns true when builder calls were made for the node. `blendHandled` is true only for the
    // child of a masked node, and makes that node's own blend mode count as normal.
    bool build(const SvgNode& node, const SvgPaint& paint, const SvgTextStyle& style, bool blendHandled) {
        const SvgNodeKind kind = node.kind();
        if (isGroupKind(kind)) {
            return buildGroup(static_cast<const SvgGroup&>(node), paint, style, blendHandled);
        }
        if (isShapeKind(kind)) {
            return buildShape(static_cast<const SvgPathMaker&>(node), paint, blendHandled);
        }
        switch (kind) {
        case SvgNodeKind::image:
            return buildImage(static_cast<const SvgImage&>(node), paint, blendHandled);
        case SvgNodeKind::text:
            return buildText(static_cast<const SvgText&>(node), paint, style, blendHandled);
        case SvgNodeKind::masked:
            return buildMasked(static_cast<const SvgMasked&>(node), paint, style);
        default:
            return false;  // uses and gradients are resolved away
        }
    }

    // True when the group draws its children where it stands, without a render group.
    static bool isFlat(const SvgGroup& g, SIBlendMode blend) {
        // A plain group with a single child adds nothing and is skipped, while the same group with
        // two children becomes a render group. The root may have any number of children, as the
        // image itself holds them.
        return !g.transform && !g.groupAlpha && blend == SIBlendMode::normal && !exported(g) &&
               (g.kind() == SvgNodeKind::root || g.children.size() == 1);
    }

    // Builds the children with the group's paint and style cascaded, calling `childBuilt` (when
    // given) after each; true when any drew.
    bool buildChildren(const SvgGroup& g, const SvgPaint& paint, const SvgTextStyle& style,
                       const ChildBuilt& childBuilt = {}) {
        const SvgTextStyle cascadedStyle = cascade(g, style);
        // The collecting pass only gathers texts, numbers and pictures: it needs no paints.
        const SvgPaint cascadedPaint = collecting ? paint : cascade(g, paint);
        bool any = false;
        for (const SvgNodePtr& child : g.children) {
            // The build call stands first, because `any || build(...)` would skip every child
            // after the first one that drew.
            any = build(*child, cascadedPaint, cascadedStyle, false) || any;
            // Called for children that drew nothing as well, so the receiver can record that they
            // added nothing.
            if (childBuilt) {
                childBuilt(*child);
            }
        }
        return any;
    }

    // True when the root draws its children straight into the image.
    static bool drawsChildrenStraight(const SvgGroup& root) {
        // The mask test keeps out a root that may resolve to a masked node: that is no group, and
        // buildSvgDom casts the resolved root to one when this returns true.
        const SvgPaint* paint = root.paintIfSet();
        return root.display && isFlat(root, root.blendMode.value_or(SIBlendMode::normal)) && !(paint && paint->mask);
    }

private:
    SvgPaint cascade(const SvgInheritableTextAttributes& node, const SvgPaint& paint) const {
        const SvgPaint* own = node.paintIfSet();
        // A node's own paint is resolved with the id lookup, so references to gradients are
        // followed here; a node that sets no paint passes on the inherited one.
        return own != nullptr ? own->cascade(paint, &idLookup, warn) : paint;
    }
    static SvgTextStyle cascade(const SvgInheritableTextAttributes& node, const SvgTextStyle& style) {
        const SvgTextStyle* own = node.textStyleIfSet();
        return own != nullptr ? own->cascade(style) : style;
    }
    static SIBlendMode blendOf(const SvgInheritableAttributes& node, bool blendHandled) {
        return blendHandled ? SIBlendMode::normal : node.blendMode.value_or(SIBlendMode::normal);
    }
    static bool exported(const SvgNode& node) { return node.idIsExported && node.id; }
    void beginExported(const SvgNode& node) {
        if (exported(node)) {
            // The collecting pass has already entered the id, so the building pass gets back an
            // index into the list that init received.
            builder.exportedID(tables.strings.getIndex(*node.id));
        }
    }
    void endExported(const SvgNode& node) {
        if (exported(node)) {
            builder.endExportedID();
        }
    }
    // Runs `body` inside a render group when the node has a transform, opacity or blend mode.
    template <class Body>
    void wrapped(const SvgInheritableAttributes& node, SIBlendMode blend, Body body) {
        // The blend mode comes in as an argument instead of being read from the node, because
        // blendOf may have replaced it with normal.
        const bool needsGroup = node.transform || node.groupAlpha || blend != SIBlendMode::normal;
        if (needsGroup) {
            builder.group(affineOf(node.transform), node.groupAlpha, blend);
        }
        body();
        if (needsGroup) {
            builder.endGroup();
        }
    }

    bool buildGroup(const SvgGroup& g, const SvgPaint& paint, const SvgTextStyle& style, bool blendHandled) {
        if (!g.display) {
            return false;
        }
        const SIBlendMode blend = blendOf(g, blendHandled);
        // A flat group has no calls of its own, so its result is that of its children.
        if (isFlat(g, blend)) {
            return buildChildren(g, paint, style);
        }
        beginExported(g);
        // The group is opened before it is known whether a child draws, so a group that is not
        // flat reports true even when it ends up empty.
        builder.group(affineOf(g.transform), g.groupAlpha, blend);
        buildChildren(g, paint, style);
        builder.endGroup();
        endExported(g);
        return true;
    }

    bool buildShape(const SvgPathMaker& shape, const SvgPaint& paint, bool blendHandled) {
        if (!shape.display) {
            return false;
        }
        // The id is the only table entry a shape needs, so this pass stops before any paint is
        // worked out.
        if (collecting) {
            if (exported(shape)) {
                tables.strings.getIndex(*shape.id);
            }
            return true;
        }
        const SIBlendMode blend = blendOf(shape, blendHandled);
        const SvgPaint cascaded = cascade(shape, paint);
        if (cascaded.hidden.value_or(false)) {
            return false;
        }
        if (!shape.transform && !shape.groupAlpha && blend == SIBlendMode::normal) {
            return makePath(shape, cascaded);
        }
        // The group calls are made even if makePath finds the shape invisible, hence true here,
        // while the branch above passes on makePath's own answer.
        wrapped(shape, blend, [&] { makePath(shape, cascaded); });
        return true;
    }

    bool makePath(const SvgPathMaker& shape, const SvgPaint& cascaded) {
        // Tested before beginExported, so an exported shape that would draw nothing leaves no
        // empty export pair behind.
        if (shape.isInvisible(cascaded)) {
            return false;
        }
        const SIPaint siPaint = toSIPaint(cascaded);
        beginExported(shape);
        if (shape.kind() == SvgNodeKind::path) {
            builder.path(static_cast<const SvgPath&>(shape).pathData, siPaint);
        } else {
            // Unlike path data, these shapes are given as a key with a callback that draws the
            // outline, so a builder holding a path for that key has no need to draw it again.
            builder.startPath(siPaint, pathKeyOf(shape), [&](QPainterPath& path) { drawShape(shape, path); });
        }
        endExported(shape);
        return true;
    }

    bool buildImage(const SvgImage& image, const SvgPaint& paint, bool blendHandled) {
        if (!image.display) {
            return false;
        }
        // Looked up before the hidden test, so a hidden picture is in the table as well.
        const int index =
            tables.images.getIndex(SIImageData{image.x, image.y, image.width, image.height, image.imageData});
        const SIBlendMode blend = blendOf(image, blendHandled);
        if (cascade(image, paint).hidden.value_or(false)) {
            return false;
        }
        beginExported(image);
        wrapped(image, blend, [&] { builder.image(index); });
        endExported(image);
        return true;
    }

    bool buildMasked(const SvgMasked& m, const SvgPaint& paint, const SvgTextStyle& style) {
        // Deciding on luminance needs real colours, which the collecting pass does not cascade;
        // its builder ignores the flag anyway.
        const bool usesLuma = !collecting && canUseLuma(*m.mask, paint);
        beginExported(m);
        // The order is fixed: masked, the mask's content, maskedChild, the child's content,
        // endMasked.
        builder.masked(m.mask->bufferBounds, usesLuma);
        // Neither side may stay without content, so one that draws nothing gets an empty group in
        // its place.
        if (!buildGroup(*m.mask, paint, style, false)) {
            emptyGroup();
        }
        builder.maskedChild();
        if (!build(*m.child, paint, style, true)) {
            emptyGroup();
        }
        builder.endMasked();
        endExported(m);
        return true;
    }

    void emptyGroup() {
        builder.group(std::nullopt, std::nullopt, SIBlendMode::normal);
        builder.endGroup();
    }

    bool buildText(const SvgText& text, const SvgPaint& paint, const SvgTextStyle& style, bool blendHandled) {
        if (!text.display) {
            return false;
        }
        const SIBlendMode blend = blendOf(text, blendHandled);
        beginExported(text);
        wrapped(text, blend, [&] {
            builder.text();
            for (const SvgTextChunk& chunk : text.flattened()) {
                buildChunk(chunk, paint, style);
            }
            builder.textEnd();
        });
        endExported(text);
        return true;
    }

    void buildChunk(const SvgTextChunk& chunk, const SvgPaint& paint, const SvgTextStyle& style) {
        if (chunk.spans.empty()) {
            return;
        }
        // A lone span needs no chunk around it: its offset is added to the chunk's position, so x
        // 10 and dx 2 give 12, and it keeps its own anchor.
        if (chunk.spans.size() == 1) {
            const SvgFlatSpan& span = chunk.spans.front();
            buildSpan(span, chunk.x + span.dx, chunk.y + span.dy, paint, style, false);
            return;
        }
        // The first span decides the anchor for the whole chunk.
        const SITextAnchor anchor =
            chunk.spans.front().textStyle.cascade(style).textAnchor.value_or(SITextAnchor::start);
        builder.textMultiSpanChunk(tables.floatValues.getIndex(chunk.x), tables.floatValues.getIndex(chunk.y), anchor);
        for (const SvgFlatSpan& span : chunk.spans) {
            // The chunk call already carries the position, so spans pass only their offsets. They
            // are forced to anchor at the start, or the chunk's anchor would be applied a second
            // time to each.
            buildSpan(span, span.dx, span.dy, paint, style, true);
        }
        builder.textEnd();
    }

    void buildSpan(const SvgFlatSpan& span, double x, double y, const SvgPaint& paint, const SvgTextStyle& style,
                   bool anchorAtStart) {
        const SvgTextStyle cascadedStyle = span.textStyle.cascade(style);
        const SvgPaint cascadedPaint = collecting ? paint : span.paint.cascade(paint, &idLookup, warn);
        SITextAttributes attributes = toSITextAttributes(cascadedStyle);
        if (anchorAtStart) {
            attributes.textAnchor = SITextAnchor::start;
        }
        // The returned indices are not used here. The calls put the list, each family name and the
        // font size into the tables, so that init hands them over with the rest.
        if (attributes.fontFamily) {
            tables.stringLists.getIndex(*attributes.fontFamily);
            for (const QString& family : *attributes.fontFamily) {
                tables.strings.getIndex(family);
            }
        }
        tables.floatValues.getIndex(attributes.fontSize);
        builder.textSpan(tables.floatValues.getIndex(x), tables.floatValues.getIndex(y),
                         tables.strings.getIndex(span.text), attributes,
                         collecting ? SIPaint() : toSIPaint(cascadedPaint));
    }

    // True when something in the mask draws a colour that is not pure white.
    bool canUseLuma(const SvgNode& node, const SvgPaint& paint) const {
        const SvgNodeKind kind = node.kind();
        if (isGroupKind(kind)) {
            const auto& g = static_cast<const SvgGroup&>(node);
            const SvgPaint cascaded = cascade(g, paint);
            // Paint is cascaded on the way down because a shape may inherit its colour from a
            // group; the search ends at the first child that answers true.
            return std::any_of(g.children.begin(), g.children.end(),
                               [&](const SvgNodePtr& child) { return canUseLuma(*child, cascaded); });
        }
        if (isShapeKind(kind)) {
            return toSIPaint(cascade(static_cast<const SvgPathMaker&>(node), paint)).canUseLuma();
        }
        if (kind == SvgNodeKind::text) {
            for (const SvgTextChunk& chunk : static_cast<const SvgText&>(node).flattened()) {
                for (const SvgFlatSpan& span : chunk.spans) {
                    if (toSIPaint(span.paint.cascade(paint, &idLookup, warn)).canUseLuma()) {
                        return true;
                    }
                }
            }
            return false;
        }
        if (kind == SvgNodeKind::image) {
            return true;  // a picture's pixels mask by their luminance
        }
        // For a nested masked node only the child is examined, not its mask. Kinds not handled
        // above give false.
        return kind == SvgNodeKind::masked && canUseLuma(*static_cast<const SvgMasked&>(node).child, paint);
    }

    SIBuilder& builder;
    CanonicalizedData& tables;
    const IdLookup& idLookup;
    const SvgWarn& warn;
    const bool collecting;
};
}  // namespace

bool buildSvgDom(SvgDOM& dom, SIBuilder& builder, const SvgWarn& warn, const ChildBuilt& childBuilt) {
    // Decided before resolving, while the root still has the attributes and the mask that
    // drawsChildrenStraight looks at.
    const bool byChild = childBuilt && dom.root && GraphWalk::drawsChildrenStraight(*dom.root);
    const SvgNodePtr root = dom.resolve(warn);
    const SvgPaint rootPaint = dom.rootPaint();
    const SvgTextStyle rootStyle = SvgDOM::rootTextStyle();
    builder.vector(dom.width, dom.height);
    CanonicalizedData tables;
    const IdLookup& idLookup = dom.idLookup();
    if (root) {
        CollectingBuilder collector;
        // Starts from the root even when the building pass starts from its children: a flat root
        // makes no table entries of its own, so both reach the same ones.
        GraphWalk(collector, tables, idLookup, warn, true).build(*root, rootPaint, rootStyle, false);
    }
    // Must come between the two passes, as the indices used from here on refer to these lists.
    // Without a root the lists are empty, and the builder still gets its vector, init and
    // endVector calls.
    builder.init(tables.images.toList(), tables.strings.toList(), {}, tables.stringLists.toList(),
                 tables.floatValues.toList());
    if (root) {
        GraphWalk walk(builder, tables, idLookup, warn, false);
        if (byChild) {
            // Skips the root's own step, which for a flat root would only call buildChildren, in
            // order to pass the callback along.
            walk.buildChildren(static_cast<const SvgGroup&>(*root), rootPaint, rootStyle, childBuilt);
        } else {
            walk.build(*root, rootPaint, rootStyle, false);
        }
    }
    builder.endVector();
    return byChild;
}
