// Cost of hostile SVG, from text to painted pixels, with the engine's limits in force: dashes far
// too many to draw, a dashed line far longer than the view, groups nested in layers, and a path
// too long to draw. Each must stay a matter of milliseconds and megabytes.
#include "svg/render/canvas.h"
#include "svg/render/scalable_image.h"
#include "svg/render/scaling_transform.h"

#include <benchmark/benchmark.h>

namespace {
void quiet(const QString&) {}

QString nestedGroups(int depth) {
    return QStringLiteral(R"~(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)~") +
           QStringLiteral(R"~(<g opacity="0.99">)~").repeated(depth) +
           QStringLiteral(R"~(<rect width="100" height="100" fill="green"/>)~") +
           QStringLiteral("</g>").repeated(depth) + QStringLiteral("</svg>");
}

QString longPath(int segments) {
    return QStringLiteral(R"~(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><path stroke="black" fill="none" d="M0 0)~") +
           QStringLiteral(" l1 1 -1 -1").repeated(segments / 2) + QStringLiteral(R"~("/></svg>)~");
}

void paintSvg(benchmark::State& state, const QString& svg, QSize size) {
    QImage target(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const ScalableImagePtr image = ScalableImage::fromSvgString(svg, quiet);
        target.fill(Qt::transparent);
        QPainter painter(&target);
        painter.setRenderHint(QPainter::Antialiasing);
        Canvas canvas(painter, quiet);
        ScalingTransform(QSizeF(size), image->viewport()).applyToCanvas(canvas);
        image->paint(canvas);
    }
}

void BM_DashesTooManyToDraw(benchmark::State& state) {
    paintSvg(state,
             QStringLiteral(R"~(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><path d="M0 0 L100000 100000" stroke="black" stroke-dasharray="0.0001 0.0001"/></svg>)~"),
             QSize(100, 100));
}
BENCHMARK(BM_DashesTooManyToDraw)->Unit(benchmark::kMillisecond);

void BM_DashedLineLongerThanTheView(benchmark::State& state) {
    paintSvg(state,
             QStringLiteral(R"~(<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="100"><path d="M-10000000 50 L10000000 50" stroke="black" stroke-width="4" stroke-dasharray="10 5"/></svg>)~"),
             QSize(1000, 100));
}
BENCHMARK(BM_DashedLineLongerThanTheView)->Unit(benchmark::kMillisecond);

void BM_GroupsNestedInLayers(benchmark::State& state) {
    paintSvg(state, nestedGroups(150), QSize(2000, 2000));
}
BENCHMARK(BM_GroupsNestedInLayers)->Unit(benchmark::kMillisecond);

void BM_PathTooLongToDraw(benchmark::State& state) {
    paintSvg(state, longPath(4000000), QSize(100, 100));
}
BENCHMARK(BM_PathTooLongToDraw)->Unit(benchmark::kMillisecond);
}  // namespace
