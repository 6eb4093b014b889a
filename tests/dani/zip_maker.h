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

// An entry as it lies in the archive: its bytes already packed, and what its headers declare,
// true or not.
struct RawZipEntry {
    QString name;
    QByteArray data;      // as packed
    quint16 method = 0;   // 0: stored, 8: deflated
    quint32 crc = 0;      // of the unpacked bytes
    quint32 size = 0;     // the unpacked size the headers declare
    bool link = false;
};
// The entry stored as it is, its headers true.
RawZipEntry storedEntry(const ZipEntry& entry);
QByteArray rawZipBytes(const std::vector<RawZipEntry>& entries);
