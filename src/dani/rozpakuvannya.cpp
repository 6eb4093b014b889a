#include "dani/rozpakuvannya.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSet>
#include <zip.h>

namespace {
constexpr qsizetype chunkSize = 256 * 1024;
constexpr qsizetype trimmedTail = 6;

QString zipErrorText(zip_error_t* error) { return QString::fromUtf8(zip_error_strerror(error)); }

// Why bytes could not be opened as an archive; bytes that do not start as a zip archive does
// (an error page saved instead of the package, for instance) are quoted.
QString openFailure(const QByteArray& start, const QString& zipText) {
    if (start.startsWith("PK")) return "the archive is damaged or incomplete (" + zipText + ")";
    QString quoted = QString::fromUtf8(start.left(40)).simplified();
    for (QChar& c : quoted)
        if (!c.isPrint()) c = u'?';
    return "it is no zip archive, it begins with \"" + quoted + "\"";
}

// Counts what an unpack puts on the disk against its bounds.
class Budget {
public:
    explicit Budget(const MezhiRozpakovky& mezhi) : mezhi(mezhi) {}

    void bytes(qint64 size) {
        written += size;
        if (written > mezhi.maxBytes) throw tooLarge();
    }
    // Before anything is written: what the archive's directory declares.
    void declared(zip_t* archive, zip_int64_t count) const {
        if (count > mezhi.maxEntries)
            throw ArchiveError("The package holds " + QString::number(count) + " files and folders, more than "
                               + QString::number(mezhi.maxEntries) + "; refused.");
        qint64 total = 0;
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t stat;
            if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) continue;
            if (stat.size > zip_uint64_t(mezhi.maxBytes) || (total += qint64(stat.size)) > mezhi.maxBytes) throw tooLarge();
        }
    }

private:
    ArchiveError tooLarge() const {
        return ArchiveError("The package unpacks to more than " + QLocale::c().formattedDataSize(mezhi.maxBytes, 0)
                            + "; refused.");
    }

    const MezhiRozpakovky& mezhi;
    qint64 written = 0;
};

bool isLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
    constexpr zip_uint32_t typeMask = 0170000, linkType = 0120000;
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & typeMask) == linkType;
}

// The entry's path below `root`, or empty when it must not be written there.
QString resolve(const QString& root, QString name) {
    name.replace('\\', '/');
    if (name.startsWith('/') || QDir::isAbsolutePath(name) || (name.size() > 1 && name[1] == ':')) return {};
    const QString path = QDir::cleanPath(root + '/' + name);
    if (!path.startsWith(root + '/')) return {};
    return path;
}

// Writes an entry's bytes, or for a scene entry ("html_file") only its SVG markup: from the
// first "s" on behind one "<", without the last 6 bytes. Works chunk by chunk.
class EntryWriter {
public:
    EntryWriter(QFile& file, bool sceneTrim, Budget& budget) : file(file), sceneTrim(sceneTrim), budget(budget) {}

    void write(const char* data, qsizetype size) {
        if (!sceneTrim) {
            put(data, size);
            return;
        }
        if (!markupStarted) {
            const char* s = static_cast<const char*>(memchr(data, 's', size_t(size)));
            if (!s) return;
            markupStarted = true;
            held = "<";
            size -= s - data;
            data = s;
        }
        held.append(data, size);
        if (held.size() > trimmedTail) {
            put(held.constData(), held.size() - trimmedTail);
            held.remove(0, held.size() - trimmedTail);
        }
    }

    void finish(const QString& name) {
        if (sceneTrim && (!markupStarted || held.size() < trimmedTail))
            throw ArchiveError("Cannot trim " + name + ": fewer than 6 bytes to drop");
    }

private:
    void put(const char* data, qsizetype size) {
        budget.bytes(size);
        if (file.write(data, size) != size) throw ArchiveError("Cannot write file " + file.fileName());
    }

    QFile& file;
    bool sceneTrim;
    Budget& budget;
    bool markupStarted = false;
    QByteArray held;  // the bytes that may still be the last 6
};

struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

void writeEntry(zip_t* archive, zip_uint64_t index, const QString& name, const QString& path, QByteArray& buffer,
                Budget& budget) {
    std::unique_ptr<zip_file_t, ZipFileCloser> entry(zip_fopen_index(archive, index, 0));
    if (!entry) throw ArchiveError("Cannot read entry " + name + ": " + zipErrorText(zip_get_error(archive)));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw ArchiveError("Cannot create file " + path);
    EntryWriter writer(file, name.contains("html_file"), budget);
    for (;;) {
        const zip_int64_t read = zip_fread(entry.get(), buffer.data(), zip_uint64_t(buffer.size()));
        if (read < 0) throw ArchiveError("Cannot read entry " + name + ": " + zipErrorText(zip_file_get_error(entry.get())));
        if (read == 0) break;
        writer.write(buffer.constData(), qsizetype(read));
    }
    writer.finish(name);
}
}  // namespace

void ZipArchive::Close::operator()(zip* archive) const { zip_discard(archive); }

ZipArchive ZipArchive::openFile(const QString& path) {
    int code = 0;
    zip_t* opened = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!opened) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        QFile file(path);
        const QByteArray start = file.open(QIODevice::ReadOnly) ? file.read(64) : QByteArray("PK");
        const QString text = openFailure(start, zipErrorText(&error));
        zip_error_fini(&error);
        throw ArchiveError("Cannot open archive " + path + ": " + text);
    }
    ZipArchive result;
    result.archive.reset(opened);
    return result;
}

ZipArchive ZipArchive::fromBytes(const QByteArray& bytes) {
    ZipArchive result;
    result.bytes = bytes;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(result.bytes.constData(), zip_uint64_t(result.bytes.size()), 0, &error);
    zip_t* opened = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!opened) {
        if (source) zip_source_free(source);
        const QString text = openFailure(bytes.left(64), zipErrorText(&error));
        zip_error_fini(&error);
        throw ArchiveError("Cannot open archive: " + text);
    }
    zip_error_fini(&error);
    result.archive.reset(opened);
    return result;
}

void rozpakyiArxiv(const ZipArchive& archive, const QString& folder, const MezhiRozpakovky& mezhi) {
    zip_t* zip = archive.handle();
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    QSet<QString> madeFolders;
    auto makeFolder = [&](const QString& path) {
        if (madeFolders.contains(path)) return;
        QDir().mkpath(path);
        madeFolders.insert(path);
    };
    QByteArray buffer(chunkSize, Qt::Uninitialized);
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    Budget budget(mezhi);
    budget.declared(zip, count);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = zip_uint64_t(i);
        const char* rawName = zip_get_name(zip, index, ZIP_FL_ENC_GUESS);
        if (!rawName) throw ArchiveError("Cannot read entry " + QString::number(i) + ": " + zipErrorText(zip_get_error(zip)));
        const QString name = QString::fromUtf8(rawName);
        if (name.isEmpty() || isLink(zip, index)) continue;
        const QString path = resolve(root, name);
        if (path.isEmpty()) continue;
        if (name.endsWith('/')) {
            makeFolder(path);
            continue;
        }
        makeFolder(path.left(path.lastIndexOf('/')));
        writeEntry(zip, index, name, path, buffer, budget);
    }
}
