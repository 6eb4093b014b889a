/*
 * Builds archives by two routes. writeZip goes through libzip, and zipBytes reads its file back.
 * rawZipBytes lays out local headers with data, then the central directory and the end record by
 * hand, copying the declared values unchecked so that they may be false. storedEntry computes true
 * values for storedZipBytes, which uses that second route.
 */
#include "zip_maker.h"

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>
#include <zip.h>

void writeZip(const QString& path, const std::vector<ZipEntry>& entries) {
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) throw std::runtime_error("cannot create " + path.toStdString());
    // libzip reads the bytes when the archive is written; they stay here until then.
    std::vector<QByteArray> buffers;
    buffers.reserve(entries.size());
    for (const ZipEntry& entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        zip_int64_t index = 0;
        // A trailing slash makes a directory entry, and the entry's data is then not used.
        if (entry.name.endsWith('/')) {
            index = zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            const QByteArray& bytes = buffers.emplace_back(entry.data);
            // The final 0 tells libzip not to free the bytes, which belong to `buffers`.
            zip_source_t* source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
            // The overwrite flag makes a repeated name replace the earlier entry, so this route
            // cannot hold duplicates.
            index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        }
        if (index < 0) throw std::runtime_error("cannot add " + entry.name.toStdString() + ": " + zip_strerror(archive));
        // The Unix mode sits in the upper 16 bits of the attributes; 0120777 is a symbolic link
        // with full permissions.
        if (entry.link)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, (0120777u) << 16);
    }
    if (zip_close(archive) != 0) throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray zipBytes(const std::vector<ZipEntry>& entries) {
    QTemporaryDir folder;
    writeZip(folder.path() + "/a.zip", entries);
    // Declared after the folder, the file is closed before the folder is deleted.
    QFile file(folder.path() + "/a.zip");
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

namespace {
// Bitwise CRC-32 as zip uses it; empty input gives 0.
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        // The cast stops a byte such as 0x80 from being sign-extended into the upper bits where
        // char is signed.
        crc ^= quint8(byte);
        // The subtraction gives all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is applied only for a set bit.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Zip numbers are stored low byte first: 0x0314 becomes 14 03.
void put16(QByteArray& out, quint16 value) { out.append(char(value & 0xff)).append(char(value >> 8)); }
void put32(QByteArray& out, quint32 value) {
    put16(out, quint16(value & 0xffff));
    put16(out, quint16(value >> 16));
}
}  // namespace

QByteArray rawZipBytes(const std::vector<RawZipEntry>& entries) {
    QByteArray out, directory;
    for (const RawZipEntry& entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        // The offset is taken before the local header is written, because the directory must point
        // at its first byte. The packed size is the real length of the data, whatever `size`
        // declares.
        const quint32 offset = quint32(out.size()), packed = quint32(entry.data.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0x0800);  // UTF-8 names
        put16(out, entry.method);
        put32(out, 0);       // time and date
        put32(out, entry.crc);
        put32(out, packed);
        put32(out, entry.size);
        put16(out, quint16(name.size()));
        put16(out, 0);
        out += name + entry.data;

        // The directory repeats the local header's values, so a false declaration is the same in
        // both places.
        put32(directory, 0x02014b50);
        put16(directory, 0x0314);  // made on Unix, so links are told apart
        put16(directory, 20);
        put16(directory, 0x0800);
        put16(directory, entry.method);
        put32(directory, 0);
        put32(directory, entry.crc);
        put32(directory, packed);
        put32(directory, entry.size);
        put16(directory, quint16(name.size()));
        put32(directory, 0);  // extra and comment lengths
        put32(directory, 0);  // disk number and internal attributes
        put32(directory, (entry.link ? 0120777u : 0100644u) << 16);
        put32(directory, offset);
        directory += name;
    }
    // Must be read before the directory is appended, or it would point past it.
    const quint32 directoryOffset = quint32(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put32(out, 0);
    // The count is written twice, for this disk and in total, and its 16 bits hold at most 65535.
    put16(out, quint16(entries.size()));
    put16(out, quint16(entries.size()));
    put32(out, quint32(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

// Method 0 leaves the bytes unpacked, so the packed and declared sizes are equal.
RawZipEntry storedEntry(const ZipEntry& entry) {
    return {entry.name, entry.data, 0, crc32(entry.data), quint32(entry.data.size()), entry.link};
}

QByteArray storedZipBytes(const std::vector<ZipEntry>& entries) {
    std::vector<RawZipEntry> raw;
    for (const ZipEntry& entry : entries) raw.push_back(storedEntry(entry));
    return rawZipBytes(raw);
}
