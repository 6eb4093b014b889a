#pragma once
// A package's zip archive as installation reads it: which entries it takes and where they go, the
// bounds it keeps, and the unpacking below a folder, entry by entry, streamed from the archive.
// validate-package reads archives through the same code, so it judges what installation writes.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

struct zip;

class ArchiveError : public std::runtime_error {
public:
    explicit ArchiveError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// A decoded zip archive, read from a file (streamed: only the directory is held in memory) or
// from bytes in memory. Opening fails with ArchiveError when it is not a readable zip archive; for
// bytes that are no zip archive at all (an error page) the message quotes how they begin.
class ZipArchive {
public:
    static ZipArchive openFile(const QString& path);
    static ZipArchive fromBytes(const QByteArray& bytes);
    zip* handle() const { return archive.get(); }

private:
    struct Close {
        void operator()(zip* archive) const;
    };
    QByteArray bytes;  // the memory a bytes archive reads from
    std::unique_ptr<zip, Close> archive;
};

// How much one package may put on the disk. An archive past either bound is refused before
// anything is written (by what its directory declares) and while it is written (by what its
// entries really give), so a compression bomb never fills the disk.
struct MezhiRozpakovky {
    qint64 maxBytes = qint64(2) << 30;  // 2 GiB unpacked, far above a workbook of pictures and narration
    qint64 maxEntries = 100000;         // files and folders, those only implied by a path included
};
inline constexpr MezhiRozpakovky mezhiPaketa{};

// One entry of the archive as installation takes it.
struct ZapysArxivu {
    quint64 index = 0;
    QString name;     // as the archive writes it
    QString path;     // below the package folder, "/"-separated: "materials/html/1_1_html_file.html"
    bool folder = false;
    QString propusk;  // why the entry is not installed ("the entry is a link"); empty when it is

    // A scene entry ("html_file" in its name) is written as its SVG markup only: from the first
    // "s" on, behind one "<", without its last 6 bytes.
    bool scena() const { return name.contains(QLatin1String("html_file")); }
};

// Where the bytes of a file entry go, chunk by chunk.
using PryimachBaitiv = std::function<void(const char* data, qsizetype size)>;

// What an unpack does with the archive's entries, in archive order.
class PryimachRozpakovky {
public:
    virtual ~PryimachRozpakovky() = default;
    // An entry that is not installed: an empty name, an absolute one, one with a backslash or a
    // drive, one leading outside the package folder, a link.
    virtual void propushcheno(const ZapysArxivu& entry) = 0;
    virtual void teka(const ZapysArxivu& entry) = 0;
    // A file entry; its bytes follow to the receiver it gives.
    virtual PryimachBaitiv fail(const ZapysArxivu& entry) = 0;
};

// Reads the whole archive as installation does and hands every entry to `pryimach`. Fails with
// ArchiveError, at the latest where installation would: an archive whose directory declares more
// than `mezhi` allows is refused before any entry is handed on; an entry that names a path already
// given as the other kind (a file where a folder is, or below a file), a name piece longer than
// 255 bytes or a path longer than 1024, more files and folders or more bytes than `mezhi` allows,
// a damaged entry, or a scene entry with fewer than 6 bytes to drop, fails where it comes.
void rozpakuvaty(const ZipArchive& archive, const MezhiRozpakovky& mezhi, PryimachRozpakovky& pryimach);

// The bytes of file entry `entry` as installation writes them (a scene trimmed), chunk by chunk.
// ArchiveError when the entry cannot be read or a scene is too short to trim; an exception thrown
// by `pryimach` ends the reading.
void chytatyZapys(const ZipArchive& archive, const ZapysArxivu& entry, const PryimachBaitiv& pryimach);

// Writes the entries of `archive` below `folder`, in archive order, as rozpakuvaty hands them on.
// Fails with ArchiveError as rozpakuvaty does, and when a file cannot be written ("Cannot create
// file <path>").
void rozpakyiArxiv(const ZipArchive& archive, const QString& folder, const MezhiRozpakovky& mezhi = mezhiPaketa);
