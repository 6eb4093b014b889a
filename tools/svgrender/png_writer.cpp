#include "png_writer.h"

#include <QFile>
#include <QtEndian>

#include <zlib.h>

#include <cstring>

namespace {
void appendBigEndian(QByteArray& out, quint32 value) {
    const quint32 big = qToBigEndian(value);
    out.append(reinterpret_cast<const char*>(&big), 4);
}

// Length, type, data and the CRC of type and data.
void appendChunk(QByteArray& out, const char type[4], const QByteArray& data) {
    appendBigEndian(out, quint32(data.size()));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data);
    const auto* checked = reinterpret_cast<const Bytef*>(out.constData() + start);
    appendBigEndian(out, quint32(crc32(crc32(0, nullptr, 0), checked, uInt(out.size() - start))));
}
}  // namespace

bool writeFastPng(const QImage& image, const QString& path) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    const qsizetype rowBytes = qsizetype(rgba.width()) * 4;
    // Each row: filter type 0 (none), then its pixels.
    QByteArray rows(rgba.height() * (rowBytes + 1), Qt::Uninitialized);
    for (int y = 0; y < rgba.height(); ++y) {
        char* row = rows.data() + y * (rowBytes + 1);
        row[0] = 0;
        std::memcpy(row + 1, rgba.constScanLine(y), std::size_t(rowBytes));
    }
    uLongf packedSize = compressBound(uLong(rows.size()));
    QByteArray packed(qsizetype(packedSize), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.constData()),
                  uLong(rows.size()), Z_BEST_SPEED) != Z_OK) {
        return false;
    }
    packed.truncate(qsizetype(packedSize));

    QByteArray header;
    appendBigEndian(header, quint32(rgba.width()));
    appendBigEndian(header, quint32(rgba.height()));
    header.append(char(8));  // bits per channel
    header.append(char(6));  // colour type: RGBA
    header.append(3, char(0));  // deflate, adaptive filtering, no interlace

    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    appendChunk(out, "IHDR", header);
    appendChunk(out, "IDAT", packed);
    appendChunk(out, "IEND", QByteArray());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(out) == out.size();
}
