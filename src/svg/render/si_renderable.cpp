/*
 * Gives render graph nodes their shared machinery: hash, paint bounds and isolation are each
 * worked out on first request through a virtual hook and then kept. Equality and the set's
 * functors build on that hash.
 */
#include "svg/render/si_renderable.h"

#include <algorithm>

std::size_t SIRenderableHash::operator()(const SIRenderablePtr& node) const { return node->hash(); }

bool SIRenderableEqual::operator()(const SIRenderablePtr& a, const SIRenderablePtr& b) const {
    return a == b || a->equals(*b);
}

void SIRenderable::addChildren(CanonicalSet&) const {}

std::size_t SIRenderable::hash() const {
    if (!hash_) {
        hash_ = computeHash() * 31 + std::size_t(kind_);
    }
    return *hash_;
}

bool SIRenderable::equals(const SIRenderable& other) const {
    // Cheap tests come first: differing hashes settle it, while equal ones may collide, so sameAs
    // decides. The kind test must precede it, as SIPath::sameAs casts without checking.
    return this == &other || (kind_ == other.kind_ && hash() == other.hash() && sameAs(other));
}

const std::optional<QRectF>& SIRenderable::paintBounds() const {
    std::call_once(paintBoundsOnce, [this] { paintBounds_ = computePaintBounds(); });
    return paintBounds_;
}

bool SIRenderable::isIsolated() const {
    if (!isolated_) {
        isolated_ = computeIsolated();
    }
    return *isolated_;
}

std::optional<QRectF> uniteBounds(const std::optional<QRectF>& a, const std::optional<QRectF>& b) {
    if (!a) {
        return b;
    }
    if (!b) {
        return a;
    }
    // Not QRectF::united, which drops rectangles of zero size.
    return QRectF(QPointF(std::min(a->left(), b->left()), std::min(a->top(), b->top())),
                  QPointF(std::max(a->right(), b->right()), std::max(a->bottom(), b->bottom())));
}
