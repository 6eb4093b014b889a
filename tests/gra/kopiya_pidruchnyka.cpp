/*
 * Gives tests their own copy of the tutorial collection, taken from the source tree, and
 * whole-file byte access to change it there.
 */
#include "kopiya_pidruchnyka.h"

#include "test_dirs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

QString kopiyaPidruchnyka(const QString& folder) {
    const QString from = testdirs::sourceDir() + QStringLiteral("/docs/authoring/orchard");
    const QString to = folder + QStringLiteral("/orchard");
    QDirIterator all(from, QDir::Files, QDirIterator::Subdirectories);
    while (all.hasNext()) {
        const QString file = all.next();
        // QFile::copy makes no folders, so the parent must exist first; file.mid(from.size())
        // keeps the leading slash of the path below the collection.
        QDir().mkpath(QFileInfo(to + file.mid(from.size())).path());
        QFile::copy(file, to + file.mid(from.size()));
    }
    return to;
}

QByteArray prochytaty(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool zapysaty(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
