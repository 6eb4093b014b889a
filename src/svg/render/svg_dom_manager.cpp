/*
 * Produces images from an editable document while redoing as little as it can. A build first
 * compares the live document with a clone kept from the last build. If only self-contained
 * children of the root differ, it builds those alone and joins their renderables with the stored
 * ones; otherwise it builds everything. Both ways work on a fresh clone, since building spends the
 * document it is given. The kept clone, the renderables per child and the last image must describe
 * the same build, because the next comparison and the reuse rest on them.
 */
#include "svg/render/svg_dom_manager.h"

#include "svg/render/shape_paths.h"
#include "svg/render/svg_graph_build.h"
#include "svg/svg_parser.h"
#include "svg/svg_use.h"

#include <QSet>

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace {
void discardWarning(const QString&) {}

template <class Visit>
void forEachNode(const SvgNode& node, const Visit& visit) {
    visit(node);
    if (isGroupKind(node.kind())) {
        for (const SvgNodePtr& child : static_cast<const SvgGroup&>(node).children) {
            forEachNode(*child, visit);
        }
    }
}

// The ids that uses refer to.
QSet<QString> useTargets(const SvgNode& root) {
    QSet<QString> targets;
    forEachNode(root, [&](const SvgNode& node) {
        if (node.kind() == SvgNodeKind::use) {
            if (const std::optional<QString>& id = static_cast<const SvgUse&>(node).childID) {
                targets.insert(*id);
            }
        }
    });
    return targets;
}

// True when other parts of the document may draw something of the subtree: it holds a gradient,
// a mask or clip path, or an element that a use refers to.
bool referable(const SvgNode& subtree, const QSet<QString>& targets) {
    bool found = false;
    forEachNode(subtree, [&](const SvgNode& node) {
        found = found || node.kind() == SvgNodeKind::gradient || node.kind() == SvgNodeKind::mask ||
                (node.id && targets.contains(*node.id));
    });
    return found;
}

// Children of the root that draw nothing where they stand but hold what others refer to.
bool isDefinition(const SvgNode& node) {
    const SvgNodeKind kind = node.kind();
    return kind == SvgNodeKind::defs || kind == SvgNodeKind::mask || kind == SvgNodeKind::gradient;
}
}  // namespace

std::unique_ptr<SvgDOMManager> SvgDOMManager::fromString(const QString& svg,
                                                         const QList<QRegularExpression>& exportedIDs) {
    StringSvgParser parser(svg, exportedIDs, nullptr, discardWarning);
    return std::make_unique<SvgDOMManager>(parser.parse());
}

std::unique_ptr<SvgDOMManager> SvgDOMManager::fromString(const QString& svg, const QStringList& exportedIDs) {
    QList<QRegularExpression> patterns;
    for (const QString& id : exportedIDs) {
        // Escaping makes an id such as "a.b" match only those three characters; as a bare pattern
        // it would match "axb" too.
        patterns.append(QRegularExpression(QRegularExpression::escape(id)));
    }
    return fromString(svg, patterns);
}

SvgDOMManager::SvgDOMManager(std::unique_ptr<SvgDOM> dom) : dom_(std::move(dom)) {}

std::shared_ptr<ScalableImageDag> SvgDOMManager::build() {
    // An empty list still counts as a value and takes the short way; only an absent list, or a
    // null image from buildChanged, leads to the whole build.
    if (const std::optional<std::vector<std::size_t>> changed = changedChildren()) {
        if (std::shared_ptr<ScalableImageDag> image = buildChanged(*changed)) {
            return image;
        }
    }
    return buildAll();
}

std::optional<std::vector<std::size_t>> SvgDOMManager::changedChildren() const {
    // Without a size, the user space (and so what other children draw) follows the content.
    if (!pieces_ || !dom_->root || !built_->root || !dom_->width || !dom_->height) {
        return std::nullopt;
    }
    const SvgRoot& live = *dom_->root;
    const SvgRoot& seen = *built_->root;
    // A difference at this level can affect what every child draws, so it rules out reuse. The
    // equal child count also lets the loop below pair the children by position.
    if (dom_->width != built_->width || dom_->height != built_->height || dom_->stylesheet != built_->stylesheet ||
        live.id != seen.id || live.idIsExported != seen.idIsExported || !live.sameAttributes(seen) ||
        live.children.size() != seen.children.size()) {
        return std::nullopt;
    }
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < live.children.size(); ++i) {
        if (!live.children[i]->sameContent(*seen.children[i])) {
            changed.push_back(i);
        }
    }
    if (changed.empty()) {
        return changed;
    }
    const QSet<QString> targets = useTargets(live);
    for (const std::size_t i : changed) {
        // The old state of a child counts as well: if a gradient was deleted from child 2, child 5
        // may still be drawn with it in the last image and could not be kept.
        if (referable(*live.children[i], targets) || referable(*seen.children[i], targets)) {
            return std::nullopt;
        }
    }
    return changed;
}

bool SvgDOMManager::buildPieces(SvgDOM& copy, const std::vector<std::size_t>& sources, SIGenericDagBuilder& builder,
                                Pieces& pieces) const {
    // Filled before buildSvgDom resolves the tree, because afterwards a child's position may no
    // longer lead back to its source.
    std::unordered_map<const SvgNode*, std::size_t> sourceOf;
    for (std::size_t i = 0; copy.root && i < copy.root->children.size(); ++i) {
        sourceOf.emplace(copy.root->children[i].get(), sources[i]);
    }
    bool told = true;
    qsizetype before = 0;
    const bool byChild = buildSvgDom(copy, builder, discardWarning, [&](const SvgNode& child) {
        const QList<SIRenderablePtr>& added = builder.topLevel();
        // A child that resolved to another node (a use, a masked element) cannot be told apart.
        const auto source = sourceOf.find(&child);
        if (source == sourceOf.end()) {
            told = false;
        } else {
            // What this child added is the tail of the top-level list since the previous call: if
            // the list grew from 3 to 5 entries, mid(3) gives the two new ones. A child that drew
            // nothing gets an empty piece.
            pieces[source->second] = added.mid(before);
        }
        before = added.size();
    });
    // Pictures reach the builder as indices into a table made for one build, so pieces are reused
    // only when the image has no pictures at all.
    return byChild && told && builder.si()->images.isEmpty();
}

std::shared_ptr<ScalableImageDag> SvgDOMManager::buildAll() {
    std::unique_ptr<SvgDOM> copy = dom_->clone();
    // A second clone, because the first is changed by building; this one stays as the document
    // was, for changedChildren to compare with.
    built_ = dom_->clone();
    SIGenericDagBuilder builder(discardWarning);
    if (lastImage && lastPaths) {
        // Paths whose keys the document no longer has are dropped with the builder.
        builder.inheritPaths(std::move(*lastPaths));
        lastImage->addAllToDagger(builder.canonicalSet());
    }
    const std::size_t children = copy->root ? copy->root->children.size() : 0;
    std::vector<std::size_t> sources(children);
    std::iota(sources.begin(), sources.end(), std::size_t(0));
    Pieces pieces(children);
    const bool told = buildPieces(*copy, sources, builder, pieces);
    // With no pieces stored, changedChildren gives up at once, so the next build is a whole one
    // too.
    pieces_ = told ? std::optional<Pieces>(std::move(pieces)) : std::nullopt;
    lastImage = builder.si();
    lastPaths = std::move(builder.pathTable());
    return lastImage;
}

std::shared_ptr<ScalableImageDag> SvgDOMManager::buildChanged(const std::vector<std::size_t>& changed) {
    // Nothing changed, yet the caller still gets a new image object, made from the stored
    // renderables.
    if (changed.empty()) {
        return lastImage = imageOfPieces();
    }
    std::unique_ptr<SvgDOM> copy = dom_->clone();
    // What the changed children refer to is looked up, styled and sized in the whole document.
    copy->userSpaceBounds();
    copy->idLookup();
    // Applied while all children are still present, then cleared so that buildSvgDom does not
    // apply it again to the reduced tree.
    if (!copy->stylesheet.isEmpty()) {
        copy->root->applyStylesheet(copy->stylesheet, discardWarning);
        copy->stylesheet.clear();
    }
    std::vector<SvgNodePtr> kept;
    std::vector<std::size_t> sources;
    for (std::size_t i = 0; i < copy->root->children.size(); ++i) {
        const SvgNodePtr& child = copy->root->children[i];
        // Definitions stay even when unchanged, since a changed child may refer to them. With
        // definitions at 0 and a change at 3, sources becomes {0, 3}. The binary search needs
        // `changed` in ascending order, as changedChildren delivers it.
        if (std::binary_search(changed.begin(), changed.end(), i) || isDefinition(*child)) {
            kept.push_back(child);
            sources.push_back(i);
        }
    }
    copy->root->children = std::move(kept);
    SIGenericDagBuilder builder(discardWarning);
    builder.inheritPaths(std::move(*lastPaths));
    // Works on a copy, so a failed attempt leaves the stored pieces as they were.
    Pieces pieces = *pieces_;
    for (const std::size_t i : changed) {
        // If no callback comes for a changed child, its old renderables must not survive in the
        // new image.
        pieces[i].clear();
    }
    const bool told = buildPieces(*copy, sources, builder, pieces);
    // Stored before the check below: the table was moved into this builder, and the whole build
    // that follows a failure inherits from it again.
    lastPaths = builder.takeAllPaths();
    if (!told) {
        return nullptr;
    }
    // Only after success does the kept clone catch up. The other children already equal the live
    // ones, so replacing the changed ones is enough.
    for (const std::size_t i : changed) {
        built_->root->children[i] = dom_->root->children[i]->clone();
    }
    pieces_ = std::move(pieces);
    return lastImage = imageOfPieces();
}

std::shared_ptr<ScalableImageDag> SvgDOMManager::imageOfPieces() const {
    QList<SIRenderablePtr> renderables;
    // Pieces are joined in the order of the root's children, which is the order they are drawn in.
    for (const QList<SIRenderablePtr>& piece : *pieces_) {
        renderables.append(piece);
    }
    auto image = std::make_shared<ScalableImageDag>(dom_->width, dom_->height, lastImage->images, 0xff000000u);
    image->setRenderables(std::move(renderables));
    return image;
}
