#pragma once
// RasterCache: keeps the rasterised pixels of top-level renderables between paints, so that
// painting a rebuilt image in which only a few renderables changed paints only those again.
// Renderables are matched by structure, so an equal renderable of a rebuilt image finds the
// raster of its predecessor. A raster is kept for a renderable that was painted in the previous
// paint as well (or in the first paint at a device transform), is valid for one device
// transform and clip, and is
// dropped as soon as a paint no longer uses it; the total stays within a byte budget. Runs of
// consecutive renderables that all have rasters are also kept composed as one raster, so an
// image in which one renderable changes costs two composites and the painting of that one.
//
// A group that only moved (a dragged object) keeps the rasters of its content at the sub-pixel
// positions it took, and is drawn from one of them wherever it stands a whole number of device
// pixels away from where that raster was made.
//
// The cache also tells which device pixels a paint of other renderables would change against
// the last paint (changedArea), so that a caller whose surface still holds that paint repaints
// only there: a surface clipped by its painter to the changed area is painted through the cache
// just as a whole one, and the rasters stay valid for the whole surface.
#include "svg/render/si_renderable.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QTransform>

#include <unordered_map>
#include <unordered_set>
#include <vector>

class Canvas;

class RasterCache {
public:
    explicit RasterCache(qint64 byteBudget = 96ll << 20);

    void paint(Canvas& canvas, const QList<SIRenderablePtr>& renderables, QRgb currentColor);
    // The device pixels in which painting `renderables` at the device transform and extent of
    // the last paint gives another picture than the last paint did; none before the first paint.
    // Pixels outside it are covered by the same renderables, in the same order, as before.
    std::optional<QRegion> changedArea(const QList<SIRenderablePtr>& renderables) const;
    // Forgets every raster (for example once embedded pictures have been decoded).
    void clear();
    qint64 bytesUsed() const { return bytes; }
    int rasterCount() const { return int(entries.size()); }

private:
    struct Entry {
        SIRenderablePtr node;
        QImage raster;
        QPoint origin;
        quint64 lastUse = 0;
    };
    struct Run {
        QImage raster;
        QPoint origin;
        quint64 lastUse = 0;
    };
    struct RunHash {
        std::size_t operator()(const std::vector<const SIRenderable*>& nodes) const;
    };
    struct Placed {
        SIRenderablePtr node;
        QRect area;  // device pixels it may touch
    };
    // A raster of a moved group's content, made where the group stood `offset` device pixels
    // from its content's origin.
    struct Moved {
        QImage raster;
        QPoint origin;
        QPointF offset;
        quint64 lastUse = 0;
    };
    using RenderableSet = std::unordered_set<SIRenderablePtr, SIRenderableHash, SIRenderableEqual>;
    QRect deviceAreaOf(const SIRenderable& node) const;
    bool rasterise(Canvas& canvas, const SIRenderablePtr& node, QRgb currentColor);
    QImage rasterOf(const SIRenderable& node, const QRect& area, QRgb currentColor) const;
    // Draws a group from a raster of its moved content, making one when the content was painted
    // in the last paint too (it is moving); false when it did neither. Records the content.
    bool drawMoved(Canvas& canvas, const SIRenderablePtr& node, QRgb currentColor, RenderableSet& placedNow);
    // Draws the kept rasters of nodes [from, to) as one composed raster.
    void drawRun(Canvas& canvas, const QList<SIRenderablePtr>& nodes, qsizetype from, qsizetype to);
    void dropUnused();

    qint64 budget;
    qint64 bytes = 0;
    quint64 frame = 0;
    QTransform device;
    QRect clip;
    std::unordered_map<SIRenderablePtr, Entry, SIRenderableHash, SIRenderableEqual> entries;
    std::unordered_map<std::vector<const SIRenderable*>, Run, RunHash> runs;
    // The top-level renderables of the last paint, in order.
    std::vector<Placed> lastPaint;
    bool painted = false;
    // Renderables painted directly in the last paint.
    RenderableSet seen;
    std::unordered_map<SIRenderablePtr, std::vector<Moved>, SIRenderableHash, SIRenderableEqual> moved;
    // The contents of the groups drawn without a kept raster in the last paint.
    RenderableSet placed;
};
