// Parse + resolve of the benchmark scene against Qt SVG's load of the same bytes.
// Both start from the file's bytes held in memory.
#include "peer_ratio.h"
#include "svg/svg_parser.h"

#include <QFile>
#include <QSvgRenderer>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {
// The first call reads the file and later ones share the bytes. An unreadable scene ends the
// process, so no benchmark goes on without it.
const QByteArray& sceneBytes()
{
    static const QByteArray bytes = [] {
        QFile file(QStringLiteral(SVG_BENCH_SCENE));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", SVG_BENCH_SCENE);
            std::exit(1);
        }
        return file.readAll();
    }();
    return bytes;
}

void ignore(const QString&) {}

void BM_BrinzolaParse(benchmark::State& state)
{
    for (auto _ : state) {
        // The DOM is freed at the end of each iteration, so the time includes its destruction.
        std::unique_ptr<SvgDOM> dom = StringSvgParser(sceneBytes(), {}, nullptr, ignore).parse();
        benchmark::DoNotOptimize(dom.get());
    }
}

void BM_BrinzolaParseResolve(benchmark::State& state)
{
    for (auto _ : state) {
        // Parsing anew each time means resolve() alone costs roughly this benchmark's time minus
        // that of BM_BrinzolaParse.
        std::unique_ptr<SvgDOM> dom = StringSvgParser(sceneBytes(), {}, nullptr, ignore).parse();
        benchmark::DoNotOptimize(dom->resolve(ignore));
    }
}

void BM_QSvgRendererLoad(benchmark::State& state)
{
    for (auto _ : state) {
        QSvgRenderer renderer(sceneBytes());
        benchmark::DoNotOptimize(renderer.isValid());
    }
}

// Of the 15 repetitions only the aggregates reach the reporter, and the ratio uses their median.
BENCHMARK(BM_BrinzolaParse)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_BrinzolaParseResolve)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_QSvgRendererLoad)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
// The strings must equal the function names above, since a name without a time prints no ratio.
const PeerRatio parseRatio("BM_BrinzolaParse", "BM_QSvgRendererLoad");
const PeerRatio parseResolveRatio("BM_BrinzolaParseResolve", "BM_QSvgRendererLoad");
}  // namespace
