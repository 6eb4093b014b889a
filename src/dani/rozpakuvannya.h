#pragma once
// Unpacking a package's zip archive below a folder, entry by entry, streamed from the archive.
#include <QByteArray>
#include <QString>
#include <memory>
#include <stdexcept>

struct zip;

class ArchiveError : public std::runtime_error {
public:
    explicit ArchiveError(const QString& message) : std::runtime_error(message.toStdString()) {}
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
    qint64 maxEntries = 100000;         // files and folders
};
inline constexpr MezhiRozpakovky mezhiPaketa{};

// Writes the entries of `archive` below `folder`, in archive order. Entries with an empty name,
// an absolute name, a name leading outside `folder`, and links are skipped. A file entry whose
// name contains "html_file" keeps its bytes from the first "s" on, behind one "<", without its
// last 6 bytes. Fails with ArchiveError ("Cannot create file <path>", a damaged entry, an archive
// past `mezhi`, ...).
void rozpakyiArxiv(const ZipArchive& archive, const QString& folder, const MezhiRozpakovky& mezhi = mezhiPaketa);
