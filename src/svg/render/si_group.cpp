/*
 * Paints, measures and compares the inner nodes of the render graph, mostly by recursion into
 * their children. Two coordinate flows meet here: bounds travel up and are mapped by a group's
 * transform on the way, while getBoundary also passes the accumulated transform down, for placing
 * exported ids in the outermost coordinates. Hash and equality work on structure, which lets equal
 * subtrees be shared in a canonical set.
 */
#include "svg/render/si_group.h"

#include "svg/render/canvas.h"
#include "svg/render/hash_combine.h"

namespace {
// The result is the rectangle around the children's bounds, in the children's own coordinates.
// Children without a boundary are skipped; if none has one, the result is empty.
std::optional<PruningBoundary> childrenBoundary(const QList<SIRenderablePtr>& children,
                                                QList<ExportedIDBoundary>* collect, const Affine& transform) {
    std::optional<QRectF> box;
    for (const SIRenderablePtr& child : children) {
        if (auto b = child->getBoundary(collect, transform)) {
            box = uniteBounds(box, b->getBounds());
        }
    }
    if (!box) {
        return std::nullopt;
    }
    return PruningBoundary(*box);
}
}  // namespace

// The blend modes QPainter offers become a composition mode. The last four have no QPainter
// counterpart and go into nonSeparable instead. Normal keeps the default paint.
LayerPaint layerPaintFor(SIBlendMode mode) {
    LayerPaint paint;
    switch (mode) {
    case SIBlendMode::normal: break;
    case SIBlendMode::multiply: paint.mode = QPainter::CompositionMode_Multiply; break;
    case SIBlendMode::screen: paint.mode = QPainter::CompositionMode_Screen; break;
    case SIBlendMode::overlay: paint.mode = QPainter::CompositionMode_Overlay; break;
    case SIBlendMode::darken: paint.mode = QPainter::CompositionMode_Darken; break;
    case SIBlendMode::lighten: paint.mode = QPainter::CompositionMode_Lighten; break;
    case SIBlendMode::colorDodge: paint.mode = QPainter::CompositionMode_ColorDodge; break;
    case SIBlendMode::colorBurn: paint.mode = QPainter::CompositionMode_ColorBurn; break;
    case SIBlendMode::hardLight: paint.mode = QPainter::CompositionMode_HardLight; break;
    case SIBlendMode::softLight: paint.mode = QPainter::CompositionMode_SoftLight; break;
    case SIBlendMode::difference: paint.mode = QPainter::CompositionMode_Difference; break;
    case SIBlendMode::exclusion: paint.mode = QPainter::CompositionMode_Exclusion; break;
    case SIBlendMode::hue: paint.nonSeparable = NonSeparableBlend::hue; break;
    case SIBlendMode::saturation: paint.nonSeparable = NonSeparableBlend::saturation; break;
    case SIBlendMode::color: paint.nonSeparable = NonSeparableBlend::color; break;
    case SIBlendMode::luminosity: paint.nonSeparable = NonSeparableBlend::luminosity; break;
    }
    return paint;
}

SIGroup::SIGroup(QList<SIRenderablePtr> renderables, std::optional<int> groupAlpha, SIBlendMode blendMode,
                 std::optional<Affine> transform)
    : SIRenderable(Kind::group), renderables(std::move(renderables)), groupAlpha(groupAlpha),
      blendMode(blendMode), transform(std::move(transform)) {}

void SIGroup::paint(Canvas& canvas, QRgb currentColor) const {
    // Layers need no more room than the group can paint into.
    const std::optional<QRectF>& area = paintBounds();
    // Remembered before any layer opens, so that one restoreToCount closes them all, whether one
    // or two were opened.
    const int start = canvas.saveCount();
    if (blendMode != SIBlendMode::normal) {
        canvas.saveLayer(area, layerPaintFor(blendMode));
    }
    // The opacity layer lies inside the blend layer, so the children are faded as a whole before
    // they blend with what is below. An alpha of 128 gives an opacity of about 0.5; 255 needs no
    // layer, only a save to undo the transform.
    if (!groupAlpha || *groupAlpha == 255) {
        canvas.save();
    } else {
        LayerPaint fade;
        fade.opacity = *groupAlpha / 255.0;
        canvas.saveLayer(area, fade);
    }
    // Must follow the layers, whose area is in the coordinates outside the group, and precede the
    // children, whose bounds are in those inside it.
    if (transform) {
        canvas.transform(transform->toQTransform());
    }
    for (const SIRenderablePtr& child : renderables) {
        if (canvas.mayShow(child->paintBounds())) {
            child->paint(canvas, currentColor);
        }
    }
    canvas.restoreToCount(start);
}

std::optional<PruningBoundary> SIGroup::getBoundary(QList<ExportedIDBoundary>* collect,
                                                    const Affine& outer) const {
    if (!transform) {
        return childrenBoundary(renderables, collect, outer);
    }
    Affine inner = outer;
    // The accumulated transform matters only for collecting ids, so the product is skipped
    // otherwise. It is made on a copy because outer still belongs to the caller.
    if (collect != nullptr) {
        inner = outer.mutableCopy().multiplyBy(*transform);
    }
    auto box = childrenBoundary(renderables, collect, inner);
    if (!box) {
        return std::nullopt;
    }
    // Only the group's own transform is applied here; enclosing groups add theirs as the box
    // returns to them.
    return box->transformed(*transform);
}

void SIGroup::addChildren(CanonicalSet& set) const {
    for (const SIRenderablePtr& child : renderables) {
        // A node already in the set is not entered again, so a shared subtree is walked once. The
        // group itself is not inserted; that is up to the caller.
        if (set.renderables.insert(child).second) {
            child->addChildren(set);
        }
    }
}

std::size_t SIGroup::computeHash() const {
    std::size_t seed = renderables.size();
    for (const SIRenderablePtr& child : renderables) {
        hashCombine(seed, child->hash());
    }
    // No alpha hashes as -1, apart from 255. The two paint alike, but sameAs also treats them as
    // different.
    hashValue(seed, groupAlpha.value_or(-1));
    hashValue(seed, int(blendMode));
    if (transform) {
        hashCombine(seed, transform->hash());
    }
    return seed;
}

bool SIGroup::sameAs(const SIRenderable& other) const {
    const auto& o = static_cast<const SIGroup&>(other);
    // The cheap fields and the child count come first; the count check also keeps the index loop
    // within both lists. The cast above needs a group, so kinds must match beforehand.
    if (groupAlpha != o.groupAlpha || blendMode != o.blendMode || transform != o.transform ||
        renderables.size() != o.renderables.size()) {
        return false;
    }
    for (qsizetype i = 0; i < renderables.size(); ++i) {
        if (!renderables[i]->equals(*o.renderables[i])) {
            return false;
        }
    }
    return true;
}

std::optional<QRectF> SIGroup::computePaintBounds() const {
    std::optional<QRectF> box;
    for (const SIRenderablePtr& child : renderables) {
        box = uniteBounds(box, child->paintBounds());
    }
    if (box && transform) {
        // Gives the upright rectangle around the mapped box: a 10 by 10 box turned by 45 degrees
        // becomes about 14.1 by 14.1.
        box = transform->toQTransform().mapRect(*box);
    }
    return box;
}

bool SIGroup::computeIsolated() const {
    // Isolated means that no blending reaches what lies below the group. A blend mode of its own
    // does, even with an alpha layer inside, so this test comes first.
    if (blendMode != SIBlendMode::normal) {
        return false;
    }
    if (groupAlpha && *groupAlpha != 255) {
        return true;  // the children blend inside the group's own layer
    }
    for (const SIRenderablePtr& child : renderables) {
        if (!child->isIsolated()) {
            return false;
        }
    }
    return true;
}

SIExportedID::SIExportedID(SIRenderablePtr child, QString id)
    : SIRenderable(Kind::exportedID), renderables{std::move(child)}, id(std::move(id)) {}

void SIExportedID::paint(Canvas& canvas, QRgb currentColor) const {
    renderables.front()->paint(canvas, currentColor);
}

std::optional<PruningBoundary> SIExportedID::getBoundary(QList<ExportedIDBoundary>* collect,
                                                         const Affine& transform) const {
    auto boundary = renderables.front()->getBoundary(collect, transform);
    if (collect != nullptr && boundary) {
        // The collected boundary is mapped by the accumulated transform, while the returned one
        // stays in local coordinates for the parent to map. The child was visited first, so nested
        // ids come before the ones around them.
        collect->append({id, boundary->transformed(transform)});
    }
    return boundary;
}

void SIExportedID::addChildren(CanonicalSet& set) const {
    if (set.renderables.insert(renderables.front()).second) {
        renderables.front()->addChildren(set);
    }
}

std::size_t SIExportedID::computeHash() const {
    std::size_t seed = qHash(id);
    hashCombine(seed, renderables.front()->hash());
    return seed;
}

bool SIExportedID::sameAs(const SIRenderable& other) const {
    const auto& o = static_cast<const SIExportedID&>(other);
    return id == o.id && renderables.front()->equals(*o.renderables.front());
}

std::optional<QRectF> SIExportedID::computePaintBounds() const { return renderables.front()->paintBounds(); }

bool SIExportedID::computeIsolated() const { return renderables.front()->isIsolated(); }
