#pragma once
// Writes small zip archives for the tests, including entries a real package must never hold.
#include <QByteArray>
#include <QString>
#include <vector>

struct ZipEntry {
    QString name;
    QByteArray data;
    bool link = false;  // a symbolic link whose target is `data`
};

void writeZip(const QString& path, const std::vector<ZipEntry>& entries);
QByteArray zipBytes(const std::vector<ZipEntry>& entries);
// The entries stored as they are, written byte by byte: unlike zipBytes, names may repeat.
QByteArray storedZipBytes(const std::vector<ZipEntry>& entries);
