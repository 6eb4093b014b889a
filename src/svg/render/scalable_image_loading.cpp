// ScalableImage's entry points that parse SVG text: from a string and from the application's
// resources.
#include "svg/parse_error.h"
#include "svg/render/scalable_image.h"
#include "svg/render/si_dag_builder.h"
#include "svg/render/svg_graph_build.h"
#include "svg/svg_parser.h"

#include <QCoreApplication>
#include <QFile>
#include <QPromise>
#include <QTimer>

ScalableImagePtr ScalableImage::fromSvgString(const QString& svg, const SvgWarn& warn) {
    StringSvgParser parser(svg, {}, nullptr, warn);
    std::unique_ptr<SvgDOM> dom = parser.parse();
    SIDagBuilder builder(warn);
    buildSvgDom(*dom, builder, warn);
    return builder.si();
}

QFuture<ScalableImagePtr> ScalableImage::fromSvgAsset(const QString& assetName) {
    auto promise = std::make_shared<QPromise<ScalableImagePtr>>();
    QFuture<ScalableImagePtr> future = promise->future();
    promise->start();
    // Loaded on a later turn of the event loop, like every asset load.
    QTimer::singleShot(0, QCoreApplication::instance(), [promise, assetName] {
        try {
            QFile file(QStringLiteral(":/") + assetName);
            if (!file.open(QIODevice::ReadOnly)) {
                throw ParseError(QStringLiteral("Unable to load asset: ") + assetName);
            }
            promise->addResult(fromSvgString(QString::fromUtf8(file.readAll())));
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}
