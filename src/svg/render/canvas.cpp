/*
 * Paints through a stack of surfaces, with the caller's painter at the bottom and offscreen images
 * above it, and tracks the transform and clip itself in device pixels of the bottom surface. save
 * and saveLayer record the state to return to; restore brings it back and, for a layer, blends its
 * image onto the surface below. Each surface's painter gets the tracked transform adapted to its
 * own pixels, so drawing code can use the same coordinates at any depth. The destructor closes
 * whatever is still open before the caller's painter gets its own state back.
 */
#include "svg/render/canvas.h"

#include "svg/render/non_separable_blend.h"
#include "svg/svg_limits.h"

#include <QPaintDevice>

#include <cmath>

namespace {
QRect deviceRectOf(const QPaintDevice* device) {
    // An image's rect is already in device pixels. Other devices report logical sizes, rounded up
    // here so that a partly covered edge pixel counts: 101 wide at ratio 1.5 gives 152.
    if (device->devType() == QInternal::Image) {
        return static_cast<const QImage*>(device)->rect();
    }
    const double dpr = device->devicePixelRatioF();
    return QRect(0, 0, int(std::ceil(device->width() * dpr)), int(std::ceil(device->height() * dpr)));
}
}  // namespace

QRect deviceArea(const QRectF& deviceRect, const QRect& clip) {
    // A rectangle from x 10.5 to 20.5 grows to 8.5 to 22.5 and so covers pixels 8 to 22.
    const QRectF within = deviceRect.adjusted(-2, -2, 2, 2).intersected(QRectF(clip));
    return within.isEmpty() ? QRect() : within.toAlignedRect() & clip;
}

Canvas::Canvas(QPainter& root, SvgWarn warn)
    : dashesLeft(double(SvgLimits::current().maxDashes)), warn(std::move(warn)) {
    const double dpr = root.device()->devicePixelRatioF();
    // QPainter applies the device pixel ratio after its world transform, so the product below,
    // read left to right, gives true pixels: at ratio 2 a point at 10 lands on 20.
    rootToDevice = QTransform::fromScale(dpr, dpr);
    world = root.worldTransform() * rootToDevice;
    clip = deviceRectOf(root.device());
    // Taken before the painter's own clip narrows `clip`, so that extent still starts as the whole
    // device.
    extent = clip;
    if (root.hasClipping()) {
        clip &= root.clipBoundingRect().toAlignedRect().isEmpty()
                    ? QRect()
                    : (root.worldTransform() * rootToDevice).mapRect(root.clipBoundingRect()).toAlignedRect();
    }
    auto bottom = std::make_unique<Surface>();
    bottom->painter = &root;
    surfaces.push_back(std::move(bottom));
    root.save();
}

Canvas::~Canvas() {
    // Open layers are composited first, while the caller's painter still has the clips and
    // transform set through this canvas; the restore after it pairs with the save in the
    // constructor.
    restoreToCount(0);
    surfaces.front()->painter->restore();
}

QPainter& Canvas::painter() { return *top().painter; }

void Canvas::applyWorld() {
    Surface& s = top();
    // A layer's painter works straight in the layer's pixels, so its origin is taken off: with
    // origin (100, 50), device point (120, 60) lands on (20, 10). The bottom painter adds the
    // pixel ratio itself, so it is divided out here to avoid applying it twice.
    if (s.owned) {
        s.painter->setWorldTransform(world * QTransform::fromTranslate(-s.origin.x(), -s.origin.y()));
    } else {
        s.painter->setWorldTransform(world * rootToDevice.inverted());
    }
}

void Canvas::save() {
    stack.push_back({false, world, clip, extent});
    top().painter->save();
}

void Canvas::saveLayer(const std::optional<QRectF>& bounds, const LayerPaint& paint) {
    stack.push_back({true, world, clip, extent});
    QRect area = bounds ? deviceArea(world.mapRect(*bounds), clip) : clip;
    const qint64 limit = SvgLimits::current().maxLayerBytes;
    // Computed in 64 bits: 30000 x 30000 pixels of 4 bytes are 3.6 GB, more than an int holds. The
    // sum covers open layers, as restore gives the bytes back.
    if (!area.isEmpty() && layerBytes + qint64(area.width()) * area.height() * 4 > limit) {
        warnOnce(QStringLiteral("    Ignoring layers beyond ") + QString::number(limit >> 20) + QStringLiteral(" MB"));
        area = QRect();
    }
    if (area.isEmpty()) {
        // Nothing painted into the layer can show; keep a tiny surface far outside, and no
        // clip, so that layers inside it stay tiny too.
        area = QRect(-1000000, -1000000, 1, 1);
        clip = QRect();
        extent = QRect();
    }
    layerBytes += qint64(area.width()) * area.height() * 4;
    // The layer's painter starts without a clip. Clips set before the layer take effect when it is
    // composited, through the painter below that still has them.
    auto layer = std::make_unique<Surface>();
    layer->origin = area.topLeft();
    layer->image = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer->image.fill(Qt::transparent);
    layer->owned = std::make_unique<QPainter>(&layer->image);
    layer->painter = layer->owned.get();
    layer->painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                                   QPainter::TextAntialiasing);
    layer->paint = paint;
    surfaces.push_back(std::move(layer));
    applyWorld();
}

void Canvas::restore() {
    // A restore without a matching save is ignored.
    if (stack.empty()) {
        return;
    }
    const Entry entry = stack.back();
    stack.pop_back();
    if (entry.layer) {
        std::unique_ptr<Surface> layer = std::move(surfaces.back());
        surfaces.pop_back();
        // The painter must let go of the image before compositing reads or filters it. The layer
        // is already off the stack, so back() is the surface below.
        layer->owned->end();
        layerBytes -= qint64(layer->image.width()) * layer->image.height() * 4;
        composite(*layer, *surfaces.back());
    } else {
        top().painter->restore();
    }
    // No applyWorld is needed: the painter's own restore brought its transform back, and the
    // surface under a layer kept the one it had when the layer opened.
    world = entry.world;
    clip = entry.clip;
    extent = entry.extent;
}

void Canvas::restoreToCount(int count) {
    while (int(stack.size()) > count) {
        restore();
    }
}

void Canvas::translate(double dx, double dy) { transform(QTransform::fromTranslate(dx, dy)); }

void Canvas::scale(double sx, double sy) { transform(QTransform::fromScale(sx, sy)); }

void Canvas::transform(const QTransform& matrix) {
    // After scale(2, 2), translate(10, 0) moves by 20 device pixels.
    world = matrix * world;
    applyWorld();
}

QRectF Canvas::visibleRect() const {
    bool invertible = false;
    const QTransform toCurrent = world.inverted(&invertible);
    // A transform that cannot be inverted, such as a scale by 0, flattens everything, so nothing
    // is taken to be visible.
    if (!invertible || clip.isEmpty()) {
        return QRectF();
    }
    return toCurrent.mapRect(QRectF(clip));
}

bool Canvas::mayShow(const std::optional<QRectF>& bounds) const {
    return bounds && !deviceArea(world.mapRect(*bounds), clip).isEmpty();
}

const QPainterPath& Canvas::pathToPaint(const QPainterPath& path) {
    if (!ownPaths) {
        return path;
    }
    // Copies are found by the address of the path, so the path must stay alive and unchanged while
    // the canvas uses it. References into the map stay valid as it grows.
    auto [it, added] = ownPaths->try_emplace(&path, path);
    if (added && path.elementCount() > 0) {
        // Moving an element makes the copy's data its own.
        const QPainterPath::Element first = path.elementAt(0);
        it->second.setElementPositionAt(0, first.x, first.y);
    }
    return it->second;
}

void Canvas::warnOnce(const QString& message) {
    if (!warned.contains(message)) {
        warned.insert(message);
        if (warn) {
            warn(message);
        }
    }
}

bool Canvas::takeDashes(double count) {
    // A refused request takes nothing: with 100 left, 150 is refused but a later 80 still passes
    // and leaves 20.
    if (count > dashesLeft) {
        return false;
    }
    dashesLeft -= count;
    return true;
}

void Canvas::clipRect(const QRectF& rect) {
    top().painter->setClipRect(rect, Qt::IntersectClip);
    // The painter clips to the exact shape, while the tracked rectangles hold its bounding box in
    // whole pixels. Under a rotation they are larger than what shows, which is harmless for
    // deciding what to skip.
    const QRectF mapped = world.mapRect(rect);
    const QRectF within = mapped.intersected(QRectF(clip));
    clip = within.isEmpty() ? QRect() : within.toAlignedRect() & clip;
    const QRectF reach = mapped.intersected(QRectF(extent));
    extent = reach.isEmpty() ? QRect() : reach.toAlignedRect() & extent;
}

QImage* Canvas::surfaceImage(Surface& surface) {
    if (surface.owned) {
        return &surface.image;
    }
    QPaintDevice* device = surface.painter->device();
    return device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
}

void Canvas::drawDeviceImage(QPoint topLeft, const QImage& image) {
    Surface& s = top();
    // The saved state lets the transform be replaced for one draw; the painter's clip stays in
    // force.
    s.painter->save();
    if (s.owned) {
        s.painter->setWorldTransform(QTransform::fromTranslate(-s.origin.x(), -s.origin.y()));
    } else {
        s.painter->setWorldTransform(rootToDevice.inverted());
    }
    s.painter->drawImage(topLeft, image);
    s.painter->restore();
}

void Canvas::composite(Surface& layer, Surface& below) {
    // The filter comes first because both ways of compositing below need the alpha it produces.
    if (layer.paint.lumaFilter) {
        applyLumaFilter(layer.image);
    }
    if (layer.paint.nonSeparable != NonSeparableBlend::none && surfaceImage(below) != nullptr) {
        composeNonSeparable(layer, below);
        return;
    }
    QPainter& p = *below.painter;
    p.save();
    if (below.owned) {
        p.setWorldTransform(QTransform::fromTranslate(-below.origin.x(), -below.origin.y()));
    } else {
        p.setWorldTransform(rootToDevice.inverted());
    }
    // Multiplied, so that an opacity already set on the painter below still counts.
    p.setOpacity(p.opacity() * layer.paint.opacity);
    p.setCompositionMode(layer.paint.mode);
    p.drawImage(layer.origin, layer.image);
    p.restore();
}

void Canvas::composeNonSeparable(const Surface& layer, Surface& below) {
    const QImage* backdropImage = surfaceImage(below);
    const QPoint belowOrigin = below.owned ? below.origin : QPoint(0, 0);
    // The layer's area in pixels of the surface below, cut to that surface: a layer at (30, 40)
    // over one at (10, 10) starts at (20, 30).
    const QRect area = QRect(layer.origin - belowOrigin, layer.image.size()) & backdropImage->rect();
    if (area.isEmpty()) {
        return;
    }
    QImage backdrop = backdropImage->copy(area).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Shifts the area back into the layer's pixels. A layer at x -5 over the bottom surface is
    // read from its column 5.
    const QImage source = layer.image.copy(QRect(area.topLeft() + belowOrigin - layer.origin, area.size()));
    blendNonSeparable(backdrop, source, layer.paint.nonSeparable, layer.paint.opacity);
    QPainter& p = *below.painter;
    p.save();
    if (below.owned) {
        p.setWorldTransform(QTransform());
    } else {
        p.setWorldTransform(rootToDevice.inverted());
    }
    p.setOpacity(1.0);
    // The backdrop now holds the finished blend, layer opacity included, so it replaces the
    // pixels; painting it over them would count translucent pixels twice.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(area.topLeft(), backdrop);
    p.restore();
}
