#pragma once
// Runs `then(future)` on the event loop once a future finishes; the watcher belongs to `context`,
// so nothing is called after `context` is gone.
#include <QFutureWatcher>
#include <QObject>

template <typename T, typename F>
void koly(QObject* context, QFuture<T> future, F then) {
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, then]() mutable {
        then(watcher->future());
        watcher->deleteLater();
    });
    watcher->setFuture(future);
}
