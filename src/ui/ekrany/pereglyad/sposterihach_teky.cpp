/*
 * Turns a burst of file-system notifications into one signal: each notification restarts a
 * single-shot timer, and when it runs out the watch list is rebuilt before zminylosya is emitted,
 * so files added meanwhile are already watched.
 */
#include "sposterihach_teky.h"

#include <QDirIterator>

SposterihachTeky::SposterihachTeky(QString folder, int tyshaMs, QObject* parent)
    : QObject(parent), teka(std::move(folder)) {
    tysha.setSingleShot(true);
    tysha.setInterval(tyshaMs);
    connect(&watcher, &QFileSystemWatcher::fileChanged, &tysha, qOverload<>(&QTimer::start));
    connect(&watcher, &QFileSystemWatcher::directoryChanged, &tysha, qOverload<>(&QTimer::start));
    connect(&tysha, &QTimer::timeout, this, [this] {
        stezhyty();
        emit zminylosya();
    });
    stezhyty();
}

void SposterihachTeky::stezhyty() {
    // A file replaced by a rename is a new file: the old watch went with the old one.
    if (const QStringList watched = watcher.files() + watcher.directories(); !watched.isEmpty())
        watcher.removePaths(watched);
    // The folder itself is listed too, because the iterator yields only what lies below it.
    QStringList paths{teka};
    QDirIterator all(teka, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (all.hasNext()) paths << all.next();
    watcher.addPaths(paths);
}
