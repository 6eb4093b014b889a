/*
 * Takes each input from bytes to pixels: the parsed tree is built into an image graph, which is
 * scaled to a 64 by 48 bitmap and painted there. A ParseError while parsing or building ends the
 * input quietly. The application and the limits are set up by the first input and shared by the
 * later ones.
 */
#include "fuzz_entry.h"

#include "svg/render/canvas.h"
#include "svg/render/scaling_transform.h"
#include "svg/render/si_dag_builder.h"
#include "svg/render/svg_graph_build.h"
#include "svg/svg_limits.h"
#include "svg/svg_parser.h"

#include <QGuiApplication>

namespace {
void ignore(const QString&) {}

// Painting needs an application (fonts, the platform); inputs run under smaller limits than the
// engine's, so that each stays quick and the limits themselves are reached often.
void prepare()
{
    static const bool ready = [] {
        if (!QCoreApplication::instance()) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            // QGuiApplication keeps references to argc and argv, so both must outlive this lambda;
            // hence the statics.
            static int argc = 1;
            static char name[] = "svg_render_fuzzer";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
        SvgLimits limits;
        limits.maxElements = 5000;
        limits.maxPathSegments = 50000;
        limits.maxDashes = 20000;
        limits.maxLayerBytes = qint64(8) << 20;
        // Static, so the scope lasts until the process exits and covers later inputs too, instead
        // of closing when the lambda returns.
        static const ScopedSvgLimits scoped(limits);
        return true;
    }();
    (void)ready;
}
}  // namespace

int fuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    prepare();
    std::shared_ptr<ScalableImageDag> image;
    try {
        StringSvgParser parser(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
                               {QRegularExpression(QStringLiteral("[a-z]+[0-9]*"))}, nullptr, ignore);
        const std::unique_ptr<SvgDOM> dom = parser.parse();
        SIDagBuilder builder(ignore);
        buildSvgDom(*dom, builder, ignore);
        image = builder.si();
    } catch (const ParseError&) {
        return 0;
    }
    image->exportedIDs();
    QImage target(64, 48, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    Canvas canvas(painter, ignore);
    // Maps the image's viewport onto the bitmap, so this must precede paint.
    ScalingTransform(QSizeF(target.size()), image->viewport()).applyToCanvas(canvas);
    image->paint(canvas);
    return 0;
}
