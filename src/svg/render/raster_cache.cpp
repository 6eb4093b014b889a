/*
 * Keeps device-pixel rasters of renderables between paints and draws them in place of the content
 * where it can. paint() tries, in this order, one flattened raster for a run of cached neighbours,
 * the renderable's own raster, a new raster, a raster of the same content moved by whole pixels,
 * and last a direct paint. All rasters held count against one byte budget, and dropUnused() ends
 * each paint. changedArea() compares a new list with the one painted last, under the transform and
 * extent that paint() stored.
 */
#include "svg/render/raster_cache.h"

#include "svg/render/canvas.h"
#include "svg/render/placement.h"

#include <algorithm>
#include <cmath>

namespace {
// Moved rasters unused for this many paints are dropped; a content keeps at most this many.
constexpr quint64 movedLifetime = 120;
constexpr std::size_t movedPerContent = 16;
}  // namespace

RasterCache::RasterCache(qint64 byteBudget) : budget(byteBudget) {}

std::size_t RasterCache::RunHash::operator()(const std::vector<const SIRenderable*>& nodes) const {
    std::size_t seed = nodes.size();
    for (const SIRenderable* node : nodes) {
        seed = seed * 1000003u ^ std::hash<const void*>{}(node);
    }
    return seed;
}

void RasterCache::clear() {
    entries.clear();
    runs.clear();
    seen.clear();
    moved.clear();
    placed.clear();
    lastPaint.clear();
    painted = false;
    bytes = 0;
}

QRect RasterCache::deviceAreaOf(const SIRenderable& node) const {
    const auto& bounds = node.paintBounds();
    return bounds ? deviceArea(device.mapRect(*bounds), clip) : QRect();
}

// Returns false only when the raster would exceed the budget; nothing has been drawn then, and the
// caller must paint another way. A renderable with an empty device area counts as done and gets no
// entry.
bool RasterCache::rasterise(Canvas& canvas, const SIRenderablePtr& node, QRgb currentColor) {
    const QRect area = deviceAreaOf(*node);
    if (area.isEmpty()) {
        return true;
    }
    const qint64 size = qint64(area.width()) * area.height() * 4;
    if (bytes + size > budget) {
        return false;
    }
    Entry entry;
    entry.node = node;
    entry.origin = area.topLeft();
    entry.raster = rasterOf(*node, area, currentColor);
    entry.lastUse = frame;
    canvas.drawDeviceImage(entry.origin, entry.raster);
    bytes += size;
    entries[node] = std::move(entry);
    return true;
}

QImage RasterCache::rasterOf(const SIRenderable& node, const QRect& area, QRgb currentColor) const {
    QImage raster(area.size(), QImage::Format_ARGB32_Premultiplied);
    raster.fill(Qt::transparent);
    QPainter painter(&raster);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // The device transform applies first and the shift second, so the area's top-left device pixel
    // lands on pixel (0, 0) of the raster.
    painter.setWorldTransform(device * QTransform::fromTranslate(-area.left(), -area.top()));
    Canvas layer(painter);
    node.paint(layer, currentColor);
    return raster;
}

// Draws a renderable from a raster of the same content made at another place. A new raster is made
// only if the content also came through here in the last paint; the first time it is just noted in
// placedNow and the caller paints it, so content that changes on each paint costs no raster.
bool RasterCache::drawMoved(Canvas& canvas, const SIRenderablePtr& node, QRgb currentColor, RenderableSet& placedNow) {
    const std::optional<Placement> placement = placementOf(node, device);
    if (!placement) {
        return false;
    }
    placedNow.insert(placement->content);
    std::vector<Moved>& rasters = moved[placement->content];
    for (Moved& kept : rasters) {
        const QPointF shift = placement->offset - kept.offset;
        // Antialiased edges depend on the fraction of a pixel, so only whole shifts can reuse a
        // raster: offsets 10.5 and 13.5 share one, 10.5 and 13.75 do not.
        const QPoint whole(int(std::lround(shift.x())), int(std::lround(shift.y())));
        if (std::abs(shift.x() - whole.x()) < 1e-4 && std::abs(shift.y() - whole.y()) < 1e-4) {
            kept.lastUse = frame;
            canvas.drawDeviceImage(kept.origin + whole, kept.raster);
            return true;
        }
    }
    const std::optional<QRectF>& bounds = node->paintBounds();
    if (placed.count(placement->content) == 0 || !bounds) {
        return false;
    }
    // Only a raster that holds all of the content can stand in for it elsewhere.
    const QRectF deviceRect = device.mapRect(*bounds);
    const QRect area = deviceArea(deviceRect, clip);
    const qint64 size = qint64(area.width()) * area.height() * 4;
    // The area is compared with the full rectangle grown by 2 pixels. A renderable cut off by the
    // canvas edge fails this, as its raster would lack the part that a later move brings into
    // view.
    if (area.isEmpty() || area != deviceRect.adjusted(-2, -2, 2, 2).toAlignedRect() || bytes + size > budget) {
        return false;
    }
    if (rasters.size() == movedPerContent) {
        const auto oldest = std::min_element(rasters.begin(), rasters.end(),
                                             [](const Moved& a, const Moved& b) { return a.lastUse < b.lastUse; });
        bytes -= qint64(oldest->raster.sizeInBytes());
        rasters.erase(oldest);
    }
    rasters.push_back(Moved{rasterOf(*node, area, currentColor), area.topLeft(), placement->offset, frame});
    bytes += size;
    canvas.drawDeviceImage(area.topLeft(), rasters.back().raster);
    return true;
}

void RasterCache::paint(Canvas& canvas, const QList<SIRenderablePtr>& renderables, QRgb currentColor) {
    ++frame;
    // Rasters hold device pixels cut to the canvas, so another transform or extent makes all of
    // them useless.
    if (!painted || canvas.deviceTransform() != device || canvas.deviceExtent() != clip) {
        clear();
        device = canvas.deviceTransform();
        clip = canvas.deviceExtent();
        painted = true;
    }
    lastPaint.clear();
    lastPaint.reserve(std::size_t(renderables.size()));
    for (const SIRenderablePtr& node : renderables) {
        lastPaint.push_back({node, deviceAreaOf(*node)});
    }
    // In the first paint at this transform every renderable is rasterised; later, only those
    // that were painted last time too, so a renderable that changes on every paint (a dragged
    // group) is painted straight onto the canvas.
    const bool fresh = entries.empty() && seen.empty();
    // seenNow takes the renderables painted directly, placedNow the contents that went through
    // drawMoved(). They replace the sets of the last paint only after the loop, so a duplicate
    // within this paint does not count as seen before.
    RenderableSet seenNow;
    RenderableSet placedNow;
    for (qsizetype i = 0; i < renderables.size();) {
        const SIRenderablePtr& node = renderables[i];
        // A run of renderables that all have rasters is drawn as one.
        qsizetype end = i;
        while (end < renderables.size() && entries.count(renderables[end]) != 0) {
            ++end;
        }
        if (end - i >= 2) {
            drawRun(canvas, renderables, i, end);
            i = end;
            continue;
        }
        ++i;
        const auto found = entries.find(node);
        if (found != entries.end()) {
            found->second.lastUse = frame;
            canvas.drawDeviceImage(found->second.origin, found->second.raster);
            continue;
        }
        const bool stable = fresh || seen.count(node) != 0;
        // Rasters are made on a transparent image, without what lies below, so only isolated
        // renderables qualify.
        if (node->isIsolated() && stable && rasterise(canvas, node, currentColor)) {
            continue;
        }
        if (node->isIsolated() && drawMoved(canvas, node, currentColor, placedNow)) {
            continue;
        }
        node->paint(canvas, currentColor);
        seenNow.insert(node);
    }
    seen = std::move(seenNow);
    placed = std::move(placedNow);
    dropUnused();
}

// Each node of the range must have an entry, as the lookup is not checked. The first draw of a run
// flattens its members in stacking order into one raster; if the budget refuses it, they are drawn
// one by one.
void RasterCache::drawRun(Canvas& canvas, const QList<SIRenderablePtr>& nodes, qsizetype from, qsizetype to) {
    std::vector<const SIRenderable*> key;
    key.reserve(std::size_t(to - from));
    QRect area;
    std::vector<const Entry*> members;
    for (qsizetype i = from; i < to; ++i) {
        // Members are marked as used even when the run's raster exists already; otherwise
        // dropUnused() would delete their entries while the run's key still points at the
        // renderables.
        Entry& entry = entries.find(nodes[i])->second;
        entry.lastUse = frame;
        // Keyed by the kept renderables, which stay alive as long as their entries.
        key.push_back(entry.node.get());
        members.push_back(&entry);
        area |= QRect(entry.origin, entry.raster.size());
    }
    auto found = runs.find(key);
    if (found == runs.end()) {
        const qint64 size = qint64(area.width()) * area.height() * 4;
        if (bytes + size > budget) {
            for (const Entry* entry : members) {
                canvas.drawDeviceImage(entry->origin, entry->raster);
            }
            return;
        }
        Run run;
        run.origin = area.topLeft();
        run.raster = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        run.raster.fill(Qt::transparent);
        QPainter painter(&run.raster);
        for (const Entry* entry : members) {
            painter.drawImage(entry->origin - area.topLeft(), entry->raster);
        }
        painter.end();
        bytes += size;
        found = runs.emplace(std::move(key), std::move(run)).first;
    }
    found->second.lastUse = frame;
    canvas.drawDeviceImage(found->second.origin, found->second.raster);
}

// Single rasters and runs last only while each paint uses them. Moved rasters get a grace period:
// one last used in paint 10 survives paint 130 (10 + 120 is not below 130) and goes at the end of
// paint 131.
void RasterCache::dropUnused() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.lastUse != frame) {
            bytes -= qint64(it->second.raster.sizeInBytes());
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = moved.begin(); it != moved.end();) {
        std::vector<Moved>& rasters = it->second;
        for (auto raster = rasters.begin(); raster != rasters.end();) {
            if (raster->lastUse + movedLifetime < frame) {
                bytes -= qint64(raster->raster.sizeInBytes());
                raster = rasters.erase(raster);
            } else {
                ++raster;
            }
        }
        // drawMoved() can leave an empty list for a content it did not rasterise; it is removed
        // here too.
        it = rasters.empty() ? moved.erase(it) : std::next(it);
    }
    for (auto it = runs.begin(); it != runs.end();) {
        if (it->second.lastUse != frame) {
            bytes -= qint64(it->second.raster.sizeInBytes());
            it = runs.erase(it);
        } else {
            ++it;
        }
    }
}

namespace {
// Marks the entries of `sequence` (values >= 0) that lie on one longest increasing subsequence.
std::vector<bool> onLongestIncreasingRun(const std::vector<qsizetype>& sequence) {
    // For {2, 0, 1}, the 0 replaces the 2 as the smallest tail of length 1, the 1 extends it to
    // length 2, and the walk back from the last tail marks the entries holding 1 and 0.
    std::vector<qsizetype> tails;  // indices into sequence: the smallest tail of each length
    std::vector<qsizetype> before(sequence.size(), -1);
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        if (sequence[i] < 0) {
            continue;
        }
        const auto at = std::lower_bound(tails.begin(), tails.end(), sequence[i],
                                         [&](qsizetype t, qsizetype value) { return sequence[std::size_t(t)] < value; });
        if (at != tails.begin()) {
            before[i] = *(at - 1);
        }
        if (at == tails.end()) {
            tails.push_back(qsizetype(i));
        } else {
            *at = qsizetype(i);
        }
    }
    std::vector<bool> kept(sequence.size(), false);
    for (qsizetype i = tails.empty() ? -1 : tails.back(); i >= 0; i = before[std::size_t(i)]) {
        kept[std::size_t(i)] = true;
    }
    return kept;
}
}  // namespace

// Returns none before the first paint, when there is nothing to compare with. If A, B, C becomes
// C, A, B, the matches are {2, 0, 1}: A and B keep their order and their pixels, and only the area
// of C is reported.
std::optional<QRegion> RasterCache::changedArea(const QList<SIRenderablePtr>& renderables) const {
    if (!painted) {
        return std::nullopt;
    }
    // Each renderable of the new list takes the first unmatched equal one of the last paint.
    std::unordered_map<SIRenderablePtr, std::vector<qsizetype>, SIRenderableHash, SIRenderableEqual> waiting;
    // Filled from the back, so that back() yields the lowest index and pop_back() moves on to the
    // next duplicate.
    for (qsizetype i = qsizetype(lastPaint.size()) - 1; i >= 0; --i) {
        waiting[lastPaint[std::size_t(i)].node].push_back(i);
    }
    std::vector<qsizetype> matched(std::size_t(renderables.size()), -1);
    std::vector<bool> kept(lastPaint.size(), false);
    QRegion changed;
    for (qsizetype j = 0; j < renderables.size(); ++j) {
        const auto found = waiting.find(renderables[j]);
        if (found != waiting.end() && !found->second.empty()) {
            matched[std::size_t(j)] = found->second.back();
            found->second.pop_back();
        } else {
            changed += deviceAreaOf(*renderables[j]);
        }
    }
    // Matched renderables that keep their order keep their pixels; the others moved in the
    // stacking order and change wherever they reach.
    const std::vector<bool> inOrder = onLongestIncreasingRun(matched);
    for (std::size_t j = 0; j < matched.size(); ++j) {
        if (matched[j] >= 0 && inOrder[j]) {
            kept[std::size_t(matched[j])] = true;
        }
    }
    // This covers removed renderables and those matched out of order; the latter equal their new
    // selves, so the old area is also the new one.
    for (std::size_t i = 0; i < lastPaint.size(); ++i) {
        if (!kept[i]) {
            changed += lastPaint[i].area;
        }
    }
    return changed;
}
