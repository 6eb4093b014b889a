/*
 * Opens a zip archive from a path or from memory and streams its entries, in archive order, to a
 * receiver; FolderWriter is the receiver that puts them on disk. Before the receiver is called,
 * the declared count and sizes are held against the bounds. Then an entry has its name checked,
 * its path entered in a tree that finds conflicts, and its bytes counted as they are unpacked,
 * since declared sizes need not be true. Failures are thrown as ArchiveError, and what was written
 * until then stays for the caller to remove.
 */
#include "dani/rozpakuvannya.h"

#include "gra/faily_paketu.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QStringList>
#include <zip.h>

namespace {
constexpr qsizetype chunkSize = 256 * 1024;
constexpr qsizetype trimmedTail = 6;

// The text belongs to the error object, so it is copied into a QString before callers release that
// object.
QString zipErrorText(zip_error_t* error) { return QString::fromUtf8(zip_error_strerror(error)); }

// Why bytes could not be opened as an archive; bytes that do not start as a zip archive does
// (an error page saved instead of the package, for instance) are quoted.
QString openFailure(const QByteArray& start, const QString& zipText) {
    if (start.startsWith("PK")) return "the archive is damaged or incomplete (" + zipText + ")";
    // simplified() folds line breaks into spaces, so the quote stays on one line of the message.
    QString quoted = QString::fromUtf8(start.left(40)).simplified();
    for (QChar& c : quoted)
        if (!c.isPrint()) c = u'?';
    return "it is no zip archive, it begins with \"" + quoted + "\"";
}

// Counts what an unpack puts on the disk against its bounds.
class Budget {
public:
    // Keeps a reference, so the bounds must outlive this object; rozpakuvaty holds both for the
    // length of one unpack.
    explicit Budget(const MezhiRozpakovky& mezhi) : mezhi(mezhi) {}

    // Sums over the whole unpack, not per entry. With a bound of 100 and 90 written, a chunk of 10
    // passes and one of 20 throws. The caller counts before handing the chunk on, so the excess is
    // not written.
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
            // An entry that declares no size is passed over here; its bytes are still counted by
            // bytes() while it unpacks.
            if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) continue;
            // The unsigned comparison comes first, so a huge declared size is refused before the
            // cast could turn it negative. Scene entries count untrimmed here, and entries that
            // will be skipped count too.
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

// The upper 16 bits of the attributes carry the Unix mode when the entry was made on Unix: 0120777
// masked with 0170000 leaves 0120000, a link. Attributes that cannot be read count as no link.
bool isLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
    constexpr zip_uint32_t typeMask = 0170000, linkType = 0120000;
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & typeMask) == linkType;
}

// Where entry `index` goes below the package folder, or why it is not installed.
ZapysArxivu zapys(zip_t* archive, zip_uint64_t index) {
    // With this flag libzip converts names in older encodings to UTF-8, which fromUtf8 below
    // relies on.
    const char* rawName = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    if (!rawName)
        throw ArchiveError("Cannot read entry " + QString::number(index) + ": " + zipErrorText(zip_get_error(archive)));
    ZapysArxivu entry;
    entry.index = index;
    entry.name = QString::fromUtf8(rawName);
    entry.folder = entry.name.endsWith('/');
    // An absolute name is refused here, before the path check sees it. The first matching reason
    // below is the one reported, so a link that also leads outside is reported as a link. A reason
    // skips just this entry, whereas an unreadable name ends the unpack.
    const auto inside = entry.name.startsWith('/') ? std::nullopt : vnutrishniiShlyakh(entry.name);
    if (entry.name.isEmpty())
        entry.propusk = "the entry has no name";
    else if (isLink(archive, index))
        entry.propusk = "the entry is a link";
    else if (entry.name.contains('\\'))
        entry.propusk = "the entry's name holds a backslash, which is no separator in an archive";
    else if (!inside)
        entry.propusk = "the entry leads outside the package";
    else
        entry.path = inside->mid(1);
    return entry;
}

constexpr qsizetype maxPieceBytes = 255;  // what file systems take for one name
constexpr qsizetype maxPathBytes = 1024;

// The paths an unpack has given, as a tree of their pieces: a path is a file or a folder, never
// both, and there are no more of them than the bounds allow.
class Paths {
public:
    explicit Paths(const MezhiRozpakovky& mezhi) : mezhi(mezhi) {}

    // Walks the path from the package folder, giving each new piece the next number. "a/b.svg"
    // makes "a" number 1, a folder, and "b.svg" number 2, a file; a later file entry "a" then
    // throws. The same path repeated with the same kind passes and takes no new number.
    void add(const ZapysArxivu& entry) {
        const QString what = entry.folder ? "folder " : "file ";
        // Lengths are measured in UTF-8 bytes, not letters: a name of 128 Cyrillic letters takes
        // 256 bytes and fails the limit for one name.
        if (entry.path.toUtf8().size() > maxPathBytes)
            throw ArchiveError("Cannot create " + what + entry.path + ": the path is longer than "
                               + QString::number(maxPathBytes) + " bytes");
        const QStringList pieces = entry.path.split('/');
        int parent = 0;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (pieces[i].toUtf8().size() > maxPieceBytes)
                throw ArchiveError("Cannot create " + what + entry.path + ": a name is longer than "
                                   + QString::number(maxPieceBytes) + " bytes");
            // A piece before the last must be a folder, even when the archive has no entry of its
            // own for it.
            const bool folder = entry.folder || i + 1 < pieces.size();
            auto found = ids.constFind({parent, pieces[i]});
            if (found == ids.cend()) {
                // folders also counts the package folder, so exactly maxEntries paths fit. The
                // declared entry count is not enough, because a single entry "a/b/c/d" creates
                // four paths.
                if (qint64(folders.size()) > mezhi.maxEntries)
                    throw ArchiveError("The package holds more than " + QString::number(mezhi.maxEntries)
                                       + " files and folders; refused.");
                // The number is the size before push_back, which makes it the index of the flag
                // appended next.
                found = ids.insert({parent, pieces[i]}, int(folders.size()));
                folders.push_back(folder);
            } else if (folders[size_t(*found)] != folder) {
                throw ArchiveError("Cannot create " + what + entry.path + ": "
                                   + QStringList(pieces.mid(0, i + 1)).join('/') + " is "
                                   + (folder ? "a file" : "a folder"));
            }
            parent = *found;
        }
    }

private:
    const MezhiRozpakovky& mezhi;
    QHash<std::pair<int, QString>, int> ids;  // (parent, piece) → path
    std::vector<bool> folders{true};          // by path; 0 is the package folder
};

// Hands on an entry's bytes, or for a scene entry only its SVG markup: from the first "s" on
// behind one "<", without the last 6 bytes. Works chunk by chunk.
class SceneTrim {
public:
    // The receiver is kept by reference and must live until the last write.
    SceneTrim(bool scene, const PryimachBaitiv& pryimach) : scene(scene), pryimach(pryimach) {}

    void write(const char* data, qsizetype size) {
        if (!scene) {
            pryimach(data, size);
            return;
        }
        if (!markupStarted) {
            const char* s = static_cast<const char*>(memchr(data, 's', size_t(size)));
            // A chunk before the first "s" is dropped whole, and the search goes on in the next
            // one.
            if (!s) return;
            markupStarted = true;
            held = "<";
            size -= s - data;
            data = s;
        }
        held.append(data, size);
        if (held.size() > trimmedTail) {
            pryimach(held.constData(), held.size() - trimmedTail);
            // Exactly 6 bytes remain, ready to be joined to the next chunk.
            held.remove(0, held.size() - trimmedTail);
        }
    }

    // Call once after the last chunk; the held bytes are then simply not handed on. Exactly 6 held
    // bytes pass, and the entry comes out empty.
    void finish(const QString& name) const {
        if (scene && (!markupStarted || held.size() < trimmedTail))
            throw ArchiveError("Cannot trim " + name + ": fewer than 6 bytes to drop");
    }

private:
    bool scene;
    const PryimachBaitiv& pryimach;
    bool markupStarted = false;
    QByteArray held;  // the bytes that may still be the last 6
};

// Lets unique_ptr close the entry also when the receiver or the trimming throws.
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Writes the files an unpack hands on below `root`.
class FolderWriter : public PryimachRozpakovky {
public:
    explicit FolderWriter(QString root) : root(std::move(root)) {}

    void propushcheno(const ZapysArxivu&) override {}
    void teka(const ZapysArxivu& entry) override { makeFolder(root + '/' + entry.path); }
    // One QFile serves the files in turn, and the returned function writes to whichever is open.
    // It must therefore be used up before the next call and must not outlive the writer.
    PryimachBaitiv fail(const ZapysArxivu& entry) override {
        const QString path = root + '/' + entry.path;
        // An archive may hold "a/b.svg" without an entry for "a", so the parent folder is made
        // here.
        makeFolder(path.left(path.lastIndexOf('/')));
        // QFile does not take a new name while open, so the previous file is closed first.
        file.close();
        file.setFileName(path);
        // Without a buffer a full disk shows up in write(), where it is checked, and not at the
        // later close, whose outcome goes unexamined. Truncate makes a repeated entry replace the
        // earlier file.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            throw ArchiveError("Cannot create file " + path);
        return [this](const char* data, qsizetype size) {
            if (file.write(data, size) != size) throw ArchiveError("Cannot write file " + file.fileName());
        };
    }

private:
    void makeFolder(const QString& path) {
        // Remembers the folders made, so a folder with many files costs one mkpath call.
        if (madeFolders.contains(path)) return;
        if (!QDir().mkpath(path)) throw ArchiveError("Cannot create folder " + path);
        madeFolders.insert(path);
    }

    QString root;
    QSet<QString> madeFolders;
    QFile file;
};
}  // namespace

// Closes the archive without writing changes back to it.
void ZipArchive::Close::operator()(zip* archive) const { zip_discard(archive); }

ZipArchive ZipArchive::openFile(const QString& path) {
    int code = 0;
    zip_t* opened = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!opened) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        QFile file(path);
        // When the file cannot be read at all, "PK" stands in for its start, so the message
        // carries libzip's reason and not an empty quote.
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
    // libzip reads straight from this buffer and, given 0 as the third argument below, does not
    // free it. The bytes are therefore kept in the result, to live as long as the open archive.
    result.bytes = bytes;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(result.bytes.constData(), zip_uint64_t(result.bytes.size()), 0, &error);
    zip_t* opened = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!opened) {
        // A successful open takes over the source; after a failed one it is still ours to free.
        if (source) zip_source_free(source);
        const QString text = openFailure(bytes.left(64), zipErrorText(&error));
        zip_error_fini(&error);
        throw ArchiveError("Cannot open archive: " + text);
    }
    zip_error_fini(&error);
    result.archive.reset(opened);
    return result;
}

// Hands the entry on in chunks of at most 256 KB, so a large file is not held in memory whole. An
// error can surface after several chunks, for instance a checksum that fails at the end, so the
// receiver may already hold part of the entry.
void chytatyZapys(const ZipArchive& archive, const ZapysArxivu& entry, const PryimachBaitiv& pryimach) {
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive.handle(), entry.index, 0));
    if (!file)
        throw ArchiveError("Cannot read entry " + entry.name + ": " + zipErrorText(zip_get_error(archive.handle())));
    SceneTrim trim(entry.scena(), pryimach);
    QByteArray buffer(chunkSize, Qt::Uninitialized);
    for (;;) {
        const zip_int64_t read = zip_fread(file.get(), buffer.data(), zip_uint64_t(buffer.size()));
        if (read < 0)
            throw ArchiveError("Cannot read entry " + entry.name + ": " + zipErrorText(zip_file_get_error(file.get())));
        if (read == 0) break;
        trim.write(buffer.constData(), qsizetype(read));
    }
    // Reached after a complete read, since the trim can tell only then whether there were 6 bytes
    // to drop.
    trim.finish(entry.name);
}

void rozpakuvaty(const ZipArchive& archive, const MezhiRozpakovky& mezhi, PryimachRozpakovky& pryimach) {
    zip_t* zip = archive.handle();
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    Budget budget(mezhi);
    budget.declared(zip, count);
    Paths paths(mezhi);
    for (zip_int64_t i = 0; i < count; ++i) {
        const ZapysArxivu entry = zapys(zip, zip_uint64_t(i));
        if (!entry.propusk.isEmpty()) {
            pryimach.propushcheno(entry);
            continue;
        }
        // Comes before the receiver is called, so a path that conflicts or is too long throws
        // before anything is created for it.
        paths.add(entry);
        if (entry.folder) {
            pryimach.teka(entry);
            continue;
        }
        // Asked for even when the entry has no bytes, so an empty file is created too.
        const PryimachBaitiv bytes = pryimach.fail(entry);
        chytatyZapys(archive, entry, [&](const char* data, qsizetype size) {
            budget.bytes(size);
            bytes(data, size);
        });
    }
}

void rozpakyiArxiv(const ZipArchive& archive, const QString& folder, const MezhiRozpakovky& mezhi) {
    // The path is made absolute once, so a later change of the working directory does not move the
    // output. The folder is created with the first entry written; an archive without entries
    // creates nothing.
    FolderWriter writer(QDir::cleanPath(QDir(folder).absolutePath()));
    rozpakuvaty(archive, mezhi, writer);
}
