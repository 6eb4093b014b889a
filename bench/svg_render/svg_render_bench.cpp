// Speed of the SVG engine on the shared benchmark scene at 1366 x 768: parse + build + first
// paint against QSvgRenderer's load + render of the same file, and the drag frame: one group
// moved, the image rebuilt and the stage repainted where it changed, as the image component does.
#include "peer_ratio.h"
#include "svg/render/canvas.h"
#include "svg/render/raster_cache.h"
#include "svg/render/scaling_transform.h"
#include "svg/render/svg_dom_manager.h"
#include "svg/svg_group.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSvgRenderer>

#include <benchmark/benchmark.h>

namespace {
const QSize kStage(1366, 768);

const QByteArray& sceneBytes() {
    static const QByteArray bytes = [] {
        QFile file(QStringLiteral(SVG_RENDER_BENCH_SCENE));
        if (!file.open(QIODevice::ReadOnly)) {
            qFatal("cannot read the benchmark scene");
        }
        return file.readAll();
    }();
    return bytes;
}

void quiet(const QString&) {}

// A first paint goes in bands on both cores (ScalableImage::paintInto); later ones go through
// the raster cache with one painter, as the image component paints.
void paintInto(QImage& target, const ScalableImage& image, RasterCache* cache) {
    target.fill(Qt::transparent);
    if (cache == nullptr) {
        image.paintInto(target, quiet);
        return;
    }
    QPainter painter(&target);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    Canvas canvas(painter);
    ScalingTransform(QSizeF(kStage), image.viewport()).applyToCanvas(canvas);
    image.paint(canvas, cache);
}

void BM_ParseBuildFirstPaint(benchmark::State& state) {
    const QString text = QString::fromUtf8(sceneBytes());
    QImage target(kStage, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const ScalableImagePtr image = ScalableImage::fromSvgString(text, quiet);
        paintInto(target, *image, nullptr);
    }
}
BENCHMARK(BM_ParseBuildFirstPaint)->Unit(benchmark::kMillisecond);

void BM_QSvgRendererLoadRender(benchmark::State& state) {
    QImage target(kStage, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QSvgRenderer renderer(sceneBytes());
        target.fill(Qt::transparent);
        QPainter painter(&target);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        renderer.render(&painter);
    }
}
BENCHMARK(BM_QSvgRendererLoadRender)->Unit(benchmark::kMillisecond);
const PeerRatio firstPaintRatio("BM_ParseBuildFirstPaint", "BM_QSvgRendererLoadRender");

void BM_PaintBuiltImage(benchmark::State& state) {
    const ScalableImagePtr image = ScalableImage::fromSvgString(QString::fromUtf8(sceneBytes()), quiet);
    QImage target(kStage, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        paintInto(target, *image, nullptr);
    }
}
BENCHMARK(BM_PaintBuiltImage)->Unit(benchmark::kMillisecond);

// One top-level group of the scene, moved a little on every frame.
struct DragScene {
    std::unique_ptr<SvgDOMManager> manager =
        SvgDOMManager::fromString(QString::fromUtf8(sceneBytes()), QStringList{QStringLiteral("critter-75")});
    std::shared_ptr<SvgGroup> dragged;
    MutableAffine start;
    int frame = 0;

    DragScene() {
        for (const SvgNodePtr& child : manager->dom().root->children) {
            if (child->id == QStringLiteral("critter-75")) {
                dragged = std::dynamic_pointer_cast<SvgGroup>(child);
            }
        }
        if (!dragged || !dragged->transform) {
            qFatal("the benchmark scene has no group critter-75");
        }
        start = *dragged->transform;
    }
    void move() {
        ++frame;
        MutableAffine moved = start;
        moved.set(0, 2, start.get(0, 2) + (frame % 40) * 1.5);
        moved.set(1, 2, start.get(1, 2) - (frame % 40) * 0.75);
        dragged->transform = moved;
    }
};

void BM_DragBuild(benchmark::State& state) {
    DragScene scene;
    scene.manager->build();
    for (auto _ : state) {
        scene.move();
        benchmark::DoNotOptimize(scene.manager->build());
    }
}
BENCHMARK(BM_DragBuild)->Unit(benchmark::kMillisecond);

void BM_DragBuildPaint(benchmark::State& state) {
    DragScene scene;
    RasterCache cache;
    QImage target(kStage, QImage::Format_ARGB32_Premultiplied);
    paintInto(target, *scene.manager->build(), &cache);
    for (auto _ : state) {
        scene.move();
        paintInto(target, *scene.manager->build(), &cache);
    }
    state.counters["cacheMB"] = double(cache.bytesUsed()) / (1 << 20);
}
BENCHMARK(BM_DragBuildPaint)->Unit(benchmark::kMillisecond);

// The whole drag frame: the stage keeps its last picture and is repainted only where the new
// image differs, as Qt Quick repaints the part of a painted item that was marked changed.
void BM_DragFrame(benchmark::State& state) {
    DragScene scene;
    RasterCache cache;
    QImage target(kStage, QImage::Format_ARGB32_Premultiplied);
    paintInto(target, *scene.manager->build(), &cache);
    double pixels = 0;
    double buildSeconds = 0;
    double frameSeconds = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        scene.move();
        const std::shared_ptr<ScalableImageDag> image = scene.manager->build();
        buildSeconds += double(clock.nsecsElapsed()) * 1e-9;
        const QRegion changed = cache.changedArea(image->renderables()).value_or(QRegion(target.rect()));
        QPainter painter(&target);
        painter.setClipRegion(changed);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(changed.boundingRect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        {
            // The canvas gives the painter back as it found it before the painter ends.
            Canvas canvas(painter);
            ScalingTransform(QSizeF(kStage), image->viewport()).applyToCanvas(canvas);
            image->paint(canvas, &cache);
        }
        for (const QRect& rect : changed) {
            pixels += double(rect.width()) * rect.height();
        }
        painter.end();
        frameSeconds += double(clock.nsecsElapsed()) * 1e-9;
    }
    state.counters["changedPixels"] = benchmark::Counter(pixels, benchmark::Counter::kAvgIterations);
    state.counters["buildMs"] = benchmark::Counter(buildSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["paintMs"] = benchmark::Counter((frameSeconds - buildSeconds) * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMillisecond);
}  // namespace
