/*
 * Fills the one process-wide set of images, blocking the caller on a local event loop until each
 * load ends, and then registers it for QML.
 */
#include "svg/qml/spilni_zobrazhennya.h"

#include <QDebug>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QQmlEngine>

SpilniZobrazhennya& spilniZobrazhennya() {
    static SpilniZobrazhennya* images = new SpilniZobrazhennya;  // lives for the whole run
    return *images;
}

void z4ytatySpilniZobrazhennya() {
    // The order must match the indices in the getters: zirka() returns images[3], loaded from
    // names[3].
    static const char* const names[] = {"assets/domik.svg", "assets/domikGreen.svg", "assets/domikPusto.svg",
                                        "assets/igry/res/zirka.svg", "assets/igry/res/zirka0.svg"};
    SpilniZobrazhennya& shared = spilniZobrazhennya();
    for (int i = 0; i < 5; ++i) {
        QFuture<ScalableImagePtr> load = ScalableImage::fromSvgAsset(QString::fromLatin1(names[i]));
        QEventLoop loop;
        QFutureWatcher<ScalableImagePtr> watcher;
        QObject::connect(&watcher, &QFutureWatcher<ScalableImagePtr>::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(load);
        // A load finishing just after this check is not missed: the watcher's signal arrives as an
        // event, which exec() will process.
        if (!load.isFinished()) {
            loop.exec();
        }
        try {
            shared.images[i] = load.result();
        } catch (const std::exception& e) {
            qWarning().noquote() << QStringLiteral("Error loading:  ") + QString::fromUtf8(e.what());
            shared.images[i] = ScalableImage::blank();
        }
    }
    qmlRegisterSingletonInstance("Brinzola.Svg", 1, 0, "SpilniZobrazhennya", &shared);
}
