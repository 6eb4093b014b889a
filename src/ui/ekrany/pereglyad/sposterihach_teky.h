#pragma once
// Watches a folder and everything below it: one `zminylosya` a moment after files stop changing,
// whether they are rewritten in place, replaced by a rename (as editors save) or added and removed.
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

class SposterihachTeky : public QObject {
    Q_OBJECT
public:
    // `tysha`: how long the folder must stay still before the change is reported.
    SposterihachTeky(QString folder, int tyshaMs, QObject* parent = nullptr);

signals:
    void zminylosya();

private:
    // Watches every folder and file below the folder as it is now.
    void stezhyty();

    QString teka;
    QFileSystemWatcher watcher;
    QTimer tysha;
};
