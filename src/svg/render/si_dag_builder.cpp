/*
 * Turns the calls of an SVG build into a graph of shared nodes, using a stack of open containers.
 * Drawing calls append to the container on top; an end call pops it, wraps its children in a node
 * and appends that to the container below. The size must be set through vector before init, which
 * creates the result from it and pushes the root; endVector then hands the root's children to the
 * result. Text has a second stack: one level for the text, one for an open multi-span chunk.
 * Finished paths are kept by key, while a segment budget limits what is drawn.
 */
#include "svg/render/si_dag_builder.h"

#include "svg/painter_path_builder.h"
#include "svg/parse_error.h"
#include "svg/path_parser.h"
#include "svg/render/hash_combine.h"
#include "svg/render/si_group.h"
#include "svg/render/si_masked.h"
#include "svg/render/si_path.h"
#include "svg/svg_limits.h"

#include <algorithm>
#include <stdexcept>

std::size_t PathKeyHash::operator()(const PathKey& key) const {
    std::size_t seed = std::size_t(key.kind);
    if (key.kind == PathKey::Kind::pathData) {
        // Path data texts are long and are hashed on every build: a sample of their characters
        // is enough to tell them apart.
        const qsizetype length = key.pathData.size();
        hashValue(seed, length);
        // Below 96 characters the stride is 1 and the whole text is read. A text of 480 gives a
        // stride of 10 and reads 0, 10, up to 470; the last character is added afterwards because
        // the stride can miss it. Texts that differ only in skipped characters get the same hash,
        // and the table then tells them apart by key equality.
        const qsizetype stride = std::max<qsizetype>(1, length / 48);
        const QChar* data = key.pathData.constData();
        for (qsizetype i = 0; i < length; i += stride) {
            seed = seed * 31 + data[i].unicode();
        }
        seed = seed * 31 + (length > 0 ? data[length - 1].unicode() : 0);
    }
    for (double v : key.numbers) {
        hashValue(seed, v);
    }
    return seed;
}

// A container still open on the stack. The kind decides which of the other fields are filled in;
// the children collect in drawing order.
struct SIGenericDagBuilder::Parent {
    enum class Kind { root, group, masked, exportedID };
    Kind kind = Kind::root;
    QList<SIRenderablePtr> children;
    std::optional<Affine> transform;
    std::optional<int> groupAlpha;
    SIBlendMode blendMode = SIBlendMode::normal;
    std::optional<QRectF> maskBounds;
    bool usesLuma = false;
    QString id;
};

struct SIGenericDagBuilder::TextBuilder {
    QList<SITextChunkPtr> chunks;  // root
    QList<SITextSpanPtr> spans;    // multi-span chunk
    double x = 0, y = 0;
    SITextAnchor anchor = SITextAnchor::start;
};

SIGenericDagBuilder::SIGenericDagBuilder(SvgWarn warn)
    : warn(std::move(warn)), segmentsLeft(SvgLimits::current().maxPathSegments) {}

// Defined here because the stacks own Parent and TextBuilder, which are incomplete types in the
// header.
SIGenericDagBuilder::~SIGenericDagBuilder() = default;

// Inserting leaves an equal node already in the set untouched and returns that one, so the caller
// must go on with the result, not with its argument.
SIRenderablePtr SIGenericDagBuilder::share(SIRenderablePtr node) {
    return *canonical.renderables.insert(std::move(node)).first;
}

SIPaintPtr SIGenericDagBuilder::share(const SIPaint& paint) {
    const auto probe = std::make_shared<const SIPaint>(paint);
    return *canonical.paints.insert(probe).first;
}

void SIGenericDagBuilder::append(SIRenderablePtr node) { parents.back()->children.append(std::move(node)); }

void SIGenericDagBuilder::vector(std::optional<double> w, std::optional<double> h) {
    width = w;
    height = h;
}

void SIGenericDagBuilder::init(QList<SIImageData> imageData, QStringList stringTable,
                               QList<QList<double>> floatListTable, QList<QStringList> stringListTable,
                               QList<double> floatValueTable) {
    // Runs once per builder: a second call would replace the tables that indexes already used
    // refer to.
    if (imageTable || strings || floatLists || stringLists || floatValues) {
        throw std::logic_error("Field has already been initialized");
    }
    for (const SIImageData& datum : imageData) {
        // One node per table entry, so drawing the same index twice appends the same node and
        // shares its loader.
        images.append(std::make_shared<const SIImage>(datum));
    }
    imageTable = std::move(imageData);
    strings = std::move(stringTable);
    floatLists = std::move(floatListTable);
    stringLists = std::move(stringListTable);
    floatValues = std::move(floatValueTable);
    result = std::make_shared<ScalableImageDag>(width, height, images, 0xff000000u);
    parents.push_back(std::make_unique<Parent>());
}

void SIGenericDagBuilder::group(const std::optional<Affine>& transform, std::optional<int> groupAlpha,
                                SIBlendMode blendMode) {
    auto parent = std::make_unique<Parent>();
    parent->kind = Parent::Kind::group;
    parent->transform = transform;
    parent->groupAlpha = groupAlpha;
    parent->blendMode = blendMode;
    parents.push_back(std::move(parent));
}

void SIGenericDagBuilder::endGroup() {
    // Taken off the stack first, so that append reaches the enclosing container. Needs a matching
    // group call before it.
    std::unique_ptr<Parent> g = std::move(parents.back());
    parents.pop_back();
    append(share(std::make_shared<const SIGroup>(std::move(g->children), g->groupAlpha, g->blendMode,
                                                 g->transform)));
}

void SIGenericDagBuilder::masked(const std::optional<QRectF>& maskBounds, bool usesLuma) {
    auto parent = std::make_unique<Parent>();
    parent->kind = Parent::Kind::masked;
    parent->maskBounds = maskBounds;
    parent->usesLuma = usesLuma;
    parents.push_back(std::move(parent));
}

void SIGenericDagBuilder::endMasked() {
    std::unique_ptr<Parent> m = std::move(parents.back());
    parents.pop_back();
    // This can also happen once the segment budget is spent, since appendPath then appends
    // nothing.
    if (m->children.size() < 2) {
        return;  // the build always emits a mask and a child
    }
    // Only the order tells the two apart: the first child is the mask, the second the content.
    append(share(std::make_shared<const SIMasked>(m->children[0], m->children[1], m->maskBounds, m->usesLuma)));
}

void SIGenericDagBuilder::appendPath(const CanvasPathPtr& path, const SIPaint& siPaint) {
    CanvasPathPtr drawn = path;
    // With 10 segments left, a path of 25 is cut to its first 10. The budget is then 0, and later
    // paths that have segments are dropped. The cut copy stays out of the path table, so the entry
    // there remains whole.
    if (path->segmentCount() > segmentsLeft) {
        warnSegmentLimit();
        if (segmentsLeft == 0) {
            return;
        }
        drawn = std::make_shared<const CanvasPath>(path->firstSegments(segmentsLeft));
    }
    segmentsLeft -= drawn->segmentCount();
    append(share(std::make_shared<const SIPath>(drawn, share(siPaint))));
}

void SIGenericDagBuilder::warnSegmentLimit() {
    if (!segmentsWarned) {
        segmentsWarned = true;
        if (warn) {
            warn(QStringLiteral("    Ignoring path segments after the first ") +
                 QString::number(SvgLimits::current().maxPathSegments));
        }
    }
}

const CanvasPathPtr* SIGenericDagBuilder::knownPath(const PathKey& key) {
    const auto found = paths.find(key);
    if (found != paths.end()) {
        return &found->second;
    }
    if (inherited.empty()) {
        return nullptr;
    }
    // Moves the table node itself, without copying key or path. What remains in inherited is what
    // this build has not used.
    auto carried = inherited.extract(key);
    if (carried.empty()) {
        return nullptr;
    }
    return &paths.insert(std::move(carried)).position->second;
}

PathTable SIGenericDagBuilder::takeAllPaths() {
    // Ends the use of both tables: the builder gives its paths away, so call it after the last
    // drawing call.
    paths.merge(inherited);
    inherited.clear();
    return std::move(paths);
}

const QList<SIRenderablePtr>& SIGenericDagBuilder::topLevel() const { return parents.front()->children; }

void SIGenericDagBuilder::path(const QString& pathData, const SIPaint& siPaint) {
    const PathKey key{PathKey::Kind::pathData, pathData, {}};
    const CanvasPathPtr* known = knownPath(key);
    if (known == nullptr) {
        QPainterPath made;
        // The parser stops adding at the remaining budget, so a huge text does not build a huge
        // path first.
        PainterPathBuilder pathBuilder(made, segmentsLeft);
        SIStringPathMaker::makePath(pathData, pathBuilder, warn);
        auto canvasPath = std::make_shared<const CanvasPath>(std::move(made));
        if (pathBuilder.full()) {
            // Cut short by the segment limit: kept neither for other copies nor for later builds.
            warnSegmentLimit();
            appendPath(canvasPath, siPaint);
            return;
        }
        known = &paths.emplace(key, std::move(canvasPath)).first->second;
    }
    appendPath(*known, siPaint);
}

void SIGenericDagBuilder::startPath(const SIPaint& siPaint, const PathKey& key,
                                    const std::function<void(QPainterPath&)>& draw) {
    const CanvasPathPtr* known = knownPath(key);
    if (known == nullptr) {
        // The drawing function runs only for an unknown key, so the key must determine the shape
        // completely. The path is made in full and stored; appendPath does the cutting, unlike in
        // path, where the builder itself is limited.
        QPainterPath made;
        draw(made);
        known = &paths.emplace(key, std::make_shared<const CanvasPath>(std::move(made))).first->second;
    }
    appendPath(*known, siPaint);
}

void SIGenericDagBuilder::image(int index) { append(images.at(index)); }

void SIGenericDagBuilder::exportedID(int index) {
    auto parent = std::make_unique<Parent>();
    parent->kind = Parent::Kind::exportedID;
    parent->id = strings->at(index);
    parents.push_back(std::move(parent));
}

void SIGenericDagBuilder::endExportedID() {
    std::unique_ptr<Parent> e = std::move(parents.back());
    parents.pop_back();
    // An element that drew nothing leaves no node, so its id does not appear in the image.
    if (!e->children.isEmpty()) {
        append(share(std::make_shared<const SIExportedID>(e->children.front(), e->id)));
    }
}

void SIGenericDagBuilder::text() { texts.push_back(std::make_unique<TextBuilder>()); }

void SIGenericDagBuilder::textSpan(int x, int y, int text, const SITextAttributes& attributes,
                                   const SIPaint& siPaint) {
    auto span = std::make_shared<const SITextSpan>(strings->at(text), attributes, share(siPaint),
                                                   floatValues->at(x), floatValues->at(y));
    // A second level on the stack means a multi-span chunk is open and takes the span; otherwise
    // the span is a chunk of its own.
    if (texts.size() > 1) {
        texts.back()->spans.append(std::move(span));
    } else {
        texts.back()->chunks.append(std::move(span));
    }
}

void SIGenericDagBuilder::textMultiSpanChunk(int dx, int dy, SITextAnchor anchor) {
    auto chunk = std::make_unique<TextBuilder>();
    chunk->x = floatValues->at(dx);
    chunk->y = floatValues->at(dy);
    chunk->anchor = anchor;
    texts.push_back(std::move(chunk));
}

void SIGenericDagBuilder::textEnd() {
    std::unique_ptr<TextBuilder> t = std::move(texts.back());
    texts.pop_back();
    // Closes either level: if one is left after the pop, a chunk has ended and joins its text.
    // Otherwise the text itself has ended and joins the open container, without going through
    // share.
    if (!texts.empty()) {
        texts.back()->chunks.append(std::make_shared<const SIMultiSpanChunk>(t->anchor, std::move(t->spans), t->x, t->y));
    } else {
        append(std::make_shared<const SIText>(std::move(t->chunks)));
    }
}

void SIGenericDagBuilder::endVector() {
    if (parents.empty()) {
        return;
    }
    // Expects each group, mask and exported id to be closed, so that the top of the stack is the
    // root.
    result->setRenderables(std::move(parents.back()->children));
    parents.pop_back();
}

std::shared_ptr<ScalableImageDag> SIGenericDagBuilder::si() const {
    if (!result) {
        throw ParseError(QStringLiteral("No vector element"));
    }
    // Available from init on, but the top-level nodes are in it only after endVector.
    return result;
}
