#include "zip_bomba.h"

#include <stdexcept>
#include <zlib.h>

namespace {
constexpr int mebibyte = 1 << 20;

// One MiB of zeros, raw-deflated and flushed to a byte boundary; with `afterZeros` it may refer to
// the 32 KiB of zeros before it, so copies of it follow each other.
QByteArray packedMebibyte(bool afterZeros) {
    static const QByteArray zeros(mebibyte, '\0');
    z_stream stream{};
    if (deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
    if (afterZeros) deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(zeros.constData()), 32768);
    QByteArray packed(mebibyte, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
    stream.avail_in = uInt(zeros.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = uInt(packed.size());
    const int result = deflate(&stream, Z_SYNC_FLUSH);
    deflateEnd(&stream);
    if (result != Z_OK || stream.avail_in != 0) throw std::runtime_error("deflate");
    packed.truncate(packed.size() - qsizetype(stream.avail_out));
    return packed;
}
}  // namespace

RawZipEntry bombaZapys(const QString& name, int mebibytes, quint32 declared) {
    const QByteArray first = packedMebibyte(false), next = packedMebibyte(true);
    QByteArray data = first;
    data.reserve(first.size() + next.size() * mebibytes + 2);
    const QByteArray zeros(mebibyte, '\0');
    const uLong mebibyteCrc = crc32(0, reinterpret_cast<const Bytef*>(zeros.constData()), uInt(zeros.size()));
    uLong crc = mebibyteCrc;
    for (int i = 1; i < mebibytes; ++i) {
        data += next;
        crc = crc32_combine(crc, mebibyteCrc, mebibyte);
    }
    data += QByteArray("\x03\x00", 2);  // the last block, empty
    return {name, data, 8, quint32(crc), declared};
}
