#pragma once
// Canvas: QPainter with a save/restore stack that also opens offscreen layers. A layer is a
// premultiplied QImage covering the requested bounds (in device pixels, clipped); restoring it
// composites it onto the surface below with the layer paint: opacity, composition mode, the
// non-separable blend modes QPainter lacks (composed here), and the luminance colour filter.
#include "svg/si_types.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QSet>
#include <QTransform>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// Blend modes QPainter has no composition mode for.
enum class NonSeparableBlend { none, hue, saturation, color, luminosity };

// The device pixels within `clip` that painting inside `deviceRect` may touch: the rectangle is
// grown by 2 pixels for anti-aliased edges. Huge or undefined rectangles are cut to the clip
// before they become whole pixels.
QRect deviceArea(const QRectF& deviceRect, const QRect& clip);

struct LayerPaint {
    double opacity = 1.0;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    NonSeparableBlend nonSeparable = NonSeparableBlend::none;
    // Colour filter that turns each pixel's alpha into the Rec. 709 luminance of its colour.
    bool lumaFilter = false;
};

class Canvas {
public:
    // The painter must be active. Non-separable blends onto the bottom surface need it to paint
    // on a QImage; on another device they fall back to source-over. `warn` hears of the limits
    // that painting reaches, each once.
    explicit Canvas(QPainter& root, SvgWarn warn = defaultSvgWarn);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void save();
    // Layers together stay within the layer budget of SvgLimits: a layer past it (or one that
    // falls outside the clip) gets no pixels, and what is painted into it does not show.
    void saveLayer(const std::optional<QRectF>& bounds, const LayerPaint& paint);
    void restore();
    int saveCount() const { return int(stack.size()); }
    void restoreToCount(int count);

    void translate(double dx, double dy);
    void scale(double sx, double sy);
    void transform(const QTransform& matrix);  // matrix is applied before the current one
    void clipRect(const QRectF& rect);

    // The painter of the current surface, set up with the current transform.
    QPainter& painter();
    // The current transform to device pixels of the bottom surface.
    QTransform deviceTransform() const { return world; }
    // The current clip, in device pixels of the bottom surface.
    QRect deviceClip() const { return clip; }
    // The device pixels the canvas may reach by its own clips, whatever clip its painter had
    // when the canvas was made (such as the part of a picture being repainted).
    QRect deviceExtent() const { return extent; }
    // A rectangle in current coordinates around all that can still show (empty when nothing can).
    QRectF visibleRect() const;
    // False when nothing painted within `bounds` (current coordinates; none for what paints
    // nothing) can show.
    bool mayShow(const std::optional<QRectF>& bounds) const;
    // On a canvas that paints at the same time as canvases on other threads from the same
    // render graph, paths are painted from copies of its own: QPainter fills in cached data of a
    // path it paints, so threads must not paint one path object at once.
    void copyPathsForThisThread() { ownPaths.emplace(); }
    // The path to hand to the painter: `path` itself, or this canvas's copy of it.
    const QPainterPath& pathToPaint(const QPainterPath& path);
    // Gives the message to the warning callback unless it was given already.
    void warnOnce(const QString& message);
    // Takes `count` from the dashes this paint may still draw (SvgLimits); false when fewer are left.
    bool takeDashes(double count);
    // Draws an image whose pixels are device pixels, with its top-left at the device point.
    void drawDeviceImage(QPoint topLeft, const QImage& image);

private:
    struct Surface {
        QImage image;  // empty for the bottom surface
        QPoint origin;
        QPainter* painter = nullptr;
        std::unique_ptr<QPainter> owned;
        LayerPaint paint;
    };
    struct Entry {
        bool layer = false;
        QTransform world;
        QRect clip;
        QRect extent;
    };
    Surface& top() { return *surfaces.back(); }
    void applyWorld();
    void composite(Surface& layer, Surface& below);
    void composeNonSeparable(const Surface& layer, Surface& below);
    QImage* surfaceImage(Surface& surface);

    // Held by pointer: painters keep the address of the image they paint on.
    std::vector<std::unique_ptr<Surface>> surfaces;
    std::vector<Entry> stack;
    QTransform world;    // current transform to bottom-surface device pixels
    QTransform rootToDevice;  // the bottom painter's device mapping beyond its world transform
    QRect clip;
    QRect extent;
    qint64 layerBytes = 0;  // pixels of the open layers
    double dashesLeft;
    SvgWarn warn;
    QSet<QString> warned;
    std::optional<std::unordered_map<const QPainterPath*, QPainterPath>> ownPaths;
};
