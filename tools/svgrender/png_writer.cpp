#include "png_writer.h"

#include <QFile>
#include <QtEndian>

#include <zlib.h>

namespace {
// Rows converted to RGBA at a time: a small buffer, reused, instead of a converted copy of the
// whole picture (and of its rows again with their filter bytes) that the system must first map.
constexpr int kRowsAtOnce = 16;

QByteArray bigEndian(quint32 value) {
    const quint32 big = qToBigEndian(value);
    return QByteArray(reinterpret_cast<const char*>(&big), 4);
}

// Length, type, data and the CRC of type and data.
bool writeChunk(QFile& file, const char type[4], const QByteArray& data) {
    uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(type), 4);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
    return file.write(bigEndian(quint32(data.size()))) == 4 && file.write(type, 4) == 4 &&
           file.write(data) == data.size() && file.write(bigEndian(quint32(crc))) == 4;
}

// Feeds `size` bytes to the stream, growing `packed` as the compressed data fills it.
bool deflateInto(z_stream& stream, QByteArray& packed, const uchar* bytes, qsizetype size, int flush) {
    stream.next_in = const_cast<Bytef*>(bytes);
    stream.avail_in = uInt(size);
    while (true) {
        if (stream.avail_out == 0) {
            const qsizetype used = packed.size();
            packed.resize(used * 2);
            stream.next_out = reinterpret_cast<Bytef*>(packed.data() + used);
            stream.avail_out = uInt(packed.size() - used);
        }
        const int result = deflate(&stream, flush);
        if (result == Z_STREAM_END) {
            return true;
        }
        if (result != Z_OK && result != Z_BUF_ERROR) {
            return false;
        }
        if (stream.avail_in == 0 && stream.avail_out != 0 && flush == Z_NO_FLUSH) {
            return true;
        }
    }
}

// The zlib stream of the rows, each one filter type 0 (none) and its RGBA pixels.
bool compressRows(const QImage& image, QByteArray& packed) {
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK) {
        return false;
    }
    packed.resize(std::max<qsizetype>(4096, qsizetype(image.width()) * image.height() / 4));
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = uInt(packed.size());
    const uchar filterNone = 0;
    bool ok = true;
    for (int top = 0; ok && top < image.height(); top += kRowsAtOnce) {
        const int count = std::min(kRowsAtOnce, image.height() - top);
        const QImage rows = QImage(image.constScanLine(top), image.width(), count, image.bytesPerLine(), image.format())
                                .convertToFormat(QImage::Format_RGBA8888);
        for (int y = 0; ok && y < count; ++y) {
            ok = deflateInto(stream, packed, &filterNone, 1, Z_NO_FLUSH) &&
                 deflateInto(stream, packed, rows.constScanLine(y), qsizetype(image.width()) * 4, Z_NO_FLUSH);
        }
    }
    ok = ok && deflateInto(stream, packed, nullptr, 0, Z_FINISH);
    packed.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return ok;
}
}  // namespace

bool writeFastPng(const QImage& image, const QString& path) {
    const QImage source = image.colorCount() > 0 ? image.convertToFormat(QImage::Format_ARGB32) : image;
    QByteArray packed;
    if (!compressRows(source, packed)) {
        return false;
    }
    QByteArray header = bigEndian(quint32(source.width())) + bigEndian(quint32(source.height()));
    header.append(char(8));  // bits per channel
    header.append(char(6));  // colour type: RGBA
    header.append(3, char(0));  // deflate, adaptive filtering, no interlace

    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write("\x89PNG\r\n\x1a\n", 8) == 8 &&
           writeChunk(file, "IHDR", header) && writeChunk(file, "IDAT", packed) &&
           writeChunk(file, "IEND", QByteArray()) && file.flush();
}
