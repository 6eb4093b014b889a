#include "ui/vidpusk_pamyati.h"

#include <QPixmapCache>
#include <QQmlEngine>
#include <QQuickWindow>

#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

VidpuskPamyati::VidpuskPamyati(QObject* parent) : QObject(parent) {
    zatrymka.setSingleShot(true);
    zatrymka.setInterval(zatrymkaMs);
    connect(&zatrymka, &QTimer::timeout, this, &VidpuskPamyati::vidpustyty);
    dochekatysya.setSingleShot(true);
    dochekatysya.setInterval(dochekatysyaMs);
    connect(&dochekatysya, &QTimer::timeout, this, &VidpuskPamyati::povernutySystemi);
}

void VidpuskPamyati::nalashtuvaty(QQmlEngine* e, QQuickWindow* w, QObject* stack) {
    engine = e;
    window = w;
    navigator = stack;
    if (!navigator) return;
    hlybyna = navigator->property("depth").toInt();
    // The navigator is a QML type: its notifiers are known only by name.
    connect(navigator, SIGNAL(depthChanged()), this, SLOT(navigatorZminyvsya()));
    connect(navigator, SIGNAL(busyChanged()), this, SLOT(navigatorZminyvsya()));
}

void VidpuskPamyati::navigatorZminyvsya() {
    const int bula = std::exchange(hlybyna, navigator->property("depth").toInt());
    if (hlybyna < bula) storinkaPishla = true;
    // The page is destroyed once its transition is over; the pause lets the deletions and the
    // next page's first frames pass.
    if (storinkaPishla && !navigator->property("busy").toBool()) {
        storinkaPishla = false;
        zatrymka.start();
    }
}

void VidpuskPamyati::vidpustyty() {
    if (engine) {
        engine->collectGarbage();
        engine->trimComponentCache();
    }
    QPixmapCache::clear();
    if (window && window->isVisible()) {
        // The render thread lets go of its caches at the next frame; what the page's textures,
        // sounds and scenes held is gone a moment after that.
        window->releaseResources();
        connect(window, &QQuickWindow::afterFrameEnd, this, [this] { dochekatysya.start(); },
                Qt::SingleShotConnection);
        window->update();
    } else {
        povernutySystemi();
    }
}

void VidpuskPamyati::povernutySystemi() {
    if (engine) engine->collectGarbage();
    // The objects the collector let go are deleted on the next turn of the event loop; the C
    // allocator hands its free pages back after that.
    QTimer::singleShot(0, this, [this] {
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
        emit vidpushcheno();
    });
}
