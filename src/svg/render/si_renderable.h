#pragma once
// SIRenderable: a node of the immutable render graph. Equality is structural, the hash is
// computed once; structurally equal nodes are one shared object after the builder's sharing.
#include "svg/render/pruning_boundary.h"
#include "svg/render/si_paint.h"

#include <QList>
#include <QRgb>

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_set>

class Canvas;
class SIRenderable;
using SIRenderablePtr = std::shared_ptr<const SIRenderable>;

struct SIRenderableHash {
    std::size_t operator()(const SIRenderablePtr& node) const;
};
struct SIRenderableEqual {
    bool operator()(const SIRenderablePtr& a, const SIRenderablePtr& b) const;
};
struct SIPaintHash {
    std::size_t operator()(const SIPaintPtr& paint) const { return paint->hash(); }
};
struct SIPaintEqual {
    bool operator()(const SIPaintPtr& a, const SIPaintPtr& b) const { return a == b || *a == *b; }
};

// The builder's canonical set: every shared node and paint.
struct CanonicalSet {
    std::unordered_set<SIRenderablePtr, SIRenderableHash, SIRenderableEqual> renderables;
    std::unordered_set<SIPaintPtr, SIPaintHash, SIPaintEqual> paints;
};

class SIRenderable {
public:
    enum class Kind { group, masked, path, image, text, exportedID };
    explicit SIRenderable(Kind kind) : kind_(kind) {}
    virtual ~SIRenderable() = default;
    SIRenderable(const SIRenderable&) = delete;
    SIRenderable& operator=(const SIRenderable&) = delete;

    Kind kind() const { return kind_; }
    virtual void paint(Canvas& canvas, QRgb currentColor) const = 0;
    // The boundary in the parent's coordinates, or none. When `collect` is given, every exported
    // id met records its boundary mapped through `transform` (the transform so far).
    virtual std::optional<PruningBoundary> getBoundary(QList<ExportedIDBoundary>* collect,
                                                       const Affine& transform) const = 0;
    // Puts every descendant and every paint below this node into the set.
    virtual void addChildren(CanonicalSet& set) const;

    std::size_t hash() const;
    bool equals(const SIRenderable& other) const;

    // For rasters kept between paints: a rectangle (parent coordinates) outside which painting
    // the node never touches a pixel; none when it paints nothing.
    const std::optional<QRectF>& paintBounds() const;
    // True when painting the node alone into a transparent layer and compositing that layer
    // source-over gives what painting it in place gives (no blend modes reach the backdrop).
    bool isIsolated() const;

protected:
    virtual std::size_t computeHash() const = 0;
    virtual bool sameAs(const SIRenderable& other) const = 0;  // other has the same kind
    virtual std::optional<QRectF> computePaintBounds() const = 0;
    virtual bool computeIsolated() const { return true; }

private:
    const Kind kind_;
    mutable std::optional<std::size_t> hash_;
    // Painting reads the paint bounds, possibly on several threads at once (band painting).
    mutable std::once_flag paintBoundsOnce;
    mutable std::optional<QRectF> paintBounds_;
    mutable std::optional<bool> isolated_;
};

// Union of two optional rectangles.
std::optional<QRectF> uniteBounds(const std::optional<QRectF>& a, const std::optional<QRectF>& b);
