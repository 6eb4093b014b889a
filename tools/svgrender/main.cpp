// svgrender: renders an SVG file into a PNG (contain fit, transparent unless --background),
// prints the warnings, and with --export prints each exported id with its bounds.
#include "png_writer.h"
#include "svg/parse_error.h"
#include "svg/render/si_dag_builder.h"
#include "svg/render/svg_graph_build.h"
#include "svg/svg_limits.h"
#include "svg/svg_parser.h"

#include <QColor>
#include <QEventLoop>
#include <QFile>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>

namespace {
// Returns the exit code for bad arguments, 2; failures to read, parse or write end with 1.
int usage() {
    std::fprintf(stderr, "usage: svgrender IN.svg OUT.png [--size WxH] [--export ID,...] [--background COLOR]\n");
    return 2;
}

// Goes to stderr, which leaves stdout to the exported ids.
void printWarning(const QString& message) { std::fprintf(stderr, "%s\n", qPrintable(message)); }

// Without --size the picture takes the viewport's size, fitted into this square.
constexpr int kLargestSide = 8192;

QSize pictureSize(const QRectF& viewport) {
    // Rounded up so that a fractional edge is not cut off: a width of 100.2 gives 101 pixels.
    const QSizeF wanted(std::ceil(viewport.width()), std::ceil(viewport.height()));
    bool fitted = false;
    const QSize size = rozmirUMezhakh(wanted, {kLargestSide, qint64(kLargestSide) * kLargestSide}, &fitted);
    if (fitted) {
        // %3 stands twice in the text, so three arguments fill all four places.
        printWarning(QStringLiteral("svgrender: a picture of %1 x %2 is drawn fitted into %3 x %3 (--size sets another size)")
                         .arg(wanted.width())
                         .arg(wanted.height())
                         .arg(kLargestSide));
    }
    return size;
}

void waitFor(const QFuture<void>& future) {
    // Skips the event loop when there is nothing to wait for.
    if (future.isFinished()) {
        return;
    }
    QEventLoop loop;
    QFutureWatcher<void> watcher;
    // Connected before setFuture, so the finished signal cannot be missed. The watcher delivers it
    // through the event loop, even if the future finished after the check above.
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    loop.exec();
}
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Has to be set before QGuiApplication is constructed, which is when the platform plugin
        // is loaded. It lets the tool run without a display, and a value set by the user wins.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QStringList positional;
    std::optional<QSize> size;
    QList<QRegularExpression> exportedIDs;
    QColor background(Qt::transparent);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Checked once for all three options, so each ++i below stays inside the list.
        if ((a == "--size" || a == "--export" || a == "--background") && i + 1 >= args.size()) {
            return usage();
        }
        if (a == "--size") {
            const QStringList wh = args[++i].split('x');
            bool okW = false, okH = false;
            // value() gives an empty string for a missing part and toInt then reports failure, so
            // "800" is refused without an index error. The count check below refuses "1x2x3".
            const int w = wh.value(0).toInt(&okW), h = wh.value(1).toInt(&okH);
            if (wh.size() != 2 || !okW || !okH || w <= 0 || h <= 0 || w > 20000 || h > 20000) {
                return usage();
            }
            size = QSize(w, h);
        } else if (a == "--export") {
            for (const QString& id : args[++i].split(',', Qt::SkipEmptyParts)) {
                // Escaped so that characters such as "." in an id match only themselves.
                exportedIDs.append(QRegularExpression(QRegularExpression::escape(id.trimmed())));
            }
        } else if (a == "--background") {
            background = QColor::fromString(args[++i]);
            if (!background.isValid()) {
                std::fprintf(stderr, "svgrender: invalid colour %s\n", qPrintable(args[i]));
                return 2;
            }
        } else {
            // An unknown option also lands here, and is usually caught by the count of two below.
            positional.append(a);
        }
    }
    if (positional.size() != 2) {
        return usage();
    }
    QFile in(positional[0]);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "svgrender: cannot read %s\n", qPrintable(positional[0]));
        return 1;
    }
    std::shared_ptr<ScalableImageDag> image;
    // Parsing and building report errors by exceptions; catching them here turns them into a
    // message and exit code 1.
    try {
        StringSvgParser parser(QString::fromUtf8(in.readAll()), exportedIDs, nullptr, printWarning);
        std::unique_ptr<SvgDOM> dom = parser.parse();
        SIDagBuilder builder(printWarning);
        buildSvgDom(*dom, builder, printWarning);
        image = builder.si();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "svgrender: %s\n", e.what());
        return 1;
    }
    const QRectF viewport = image->viewport();
    const QSize outSize = size ? *size : pictureSize(viewport);
    // The embedded images have to be ready before toImage draws them, and are released again once
    // the picture exists.
    waitFor(image->prepareImages());
    const QImage out = image->toImage(outSize, background);
    image->unprepareImages();
    if (!writeFastPng(out, positional[1])) {
        std::fprintf(stderr, "svgrender: cannot write %s\n", qPrintable(positional[1]));
        return 1;
    }
    if (!exportedIDs.isEmpty()) {
        for (const ExportedID& e : image->exportedIDs()) {
            std::printf("%s\n", qPrintable(e.toString()));
        }
    }
    return 0;
}
