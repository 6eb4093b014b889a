/*
 * Gives the package checks one way to read files, whether the package lies in a folder or in a zip
 * archive. DzhereloPaketu::open looks at what the path is and builds a FolderSource or a
 * ZipSource; a failure to do so becomes the text in *error. The folder source resolves paths on
 * disk at each call, while the archive source runs the installation's unpacking once, in its
 * constructor, and afterwards answers from the index that this built. Both add to the shared
 * problems list while reading, so that list is complete only after the last read.
 */
#include "dzherelo_paketu.h"

#include "dani/rozpakuvannya.h"
#include "gra/faily_paketu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

class FolderSource : public DzhereloPaketu {
public:
    explicit FolderSource(QString materials) : folder(std::move(materials)) {}

    std::optional<QByteArray> read(const QString& path) const override {
        const auto file = failPaketu(folder, path);
        if (!file || !QFileInfo(*file).isFile())
            return std::nullopt;
        QFile opened(*file);
        // The size is tested before opening, so an oversized file is never loaded. A file of
        // exactly 8 MiB still passes.
        if (opened.size() > najbilshyiFail) {
            tooLarge(path);
            return std::nullopt;
        }
        if (!opened.open(QIODevice::ReadOnly))
            return std::nullopt;
        return opened.readAll();
    }

    bool exists(const QString& path) const override {
        const auto file = failPaketu(folder, path);
        return file && QFileInfo(*file).isFile();
    }

    bool leadsOutside(const QString& path) const override { return !failPaketu(folder, path); }

private:
    QString folder;
};

// The archive's files below "materials/", where installation puts them; read from the archive
// when they are asked for.
class ZipSource : public DzhereloPaketu, private PryimachRozpakovky {
public:
    // Unpacking calls back into this object while it is being constructed. That works because the
    // constructor's body runs after archive, files and materials are initialised, and virtual
    // calls already reach this class's overrides.
    explicit ZipSource(ZipArchive zip) : archive(std::move(zip)) {
        try {
            rozpakuvaty(archive, mezhiPaketa, *this);
        } catch (const ArchiveError& error) {
            // Entries indexed before the failure stay readable, so the check can go on past this
            // problem.
            problems << QStringLiteral("installation fails: ") + error.message();
        }
    }

    std::optional<QByteArray> read(const QString& path) const override {
        const auto inside = leadsOutside(path) ? std::nullopt : vnutrishniiShlyakh(path);
        const auto entry = inside ? files.constFind(*inside) : files.cend();
        if (entry == files.cend())
            return std::nullopt;
        // Thrown from the callback to stop the reading early; the test comes before the append, so
        // bytes never grows past najbilshyiFail.
        struct TooLarge {};
        QByteArray bytes;
        try {
            chytatyZapys(archive, *entry, [&](const char* data, qsizetype size) {
                if (bytes.size() + size > najbilshyiFail)
                    throw TooLarge();
                bytes.append(data, size);
            });
        } catch (const TooLarge&) {
            tooLarge(path);
            return std::nullopt;
        } catch (const ArchiveError&) {
            return std::nullopt;  // installation fails on it, as the archive's problems say
        }
        return bytes;
    }

    bool exists(const QString& path) const override {
        const auto inside = leadsOutside(path) ? std::nullopt : vnutrishniiShlyakh(path);
        return inside && files.contains(*inside);
    }

    bool leadsOutside(const QString& path) const override {
        return !path.startsWith(u'/') || !vnutrishniiShlyakh(path);
    }

private:
    void propushcheno(const ZapysArxivu& entry) override {
        problems << entry.name + QStringLiteral(": ") + entry.propusk + QStringLiteral(" and is not installed");
    }
    void teka(const ZapysArxivu&) override {}
    PryimachBaitiv fail(const ZapysArxivu& entry) override {
        // The prefix has 10 characters and 9 are cut, which keeps its slash:
        // "materials/html/a.html" is filed under "/html/a.html".
        if (entry.path.startsWith(materials))
            files.insert(entry.path.mid(materials.size() - 1), entry);
        // This pass only gathers entries, so the contents are dropped; read() fetches them later.
        return [](const char*, qsizetype) {};
    }

    const QString materials = QStringLiteral("materials/");
    ZipArchive archive;
    QHash<QString, ZapysArxivu> files;  // below the materials folder, keys beginning with "/"
};

}  // namespace

void DzhereloPaketu::tooLarge(const QString& path) const {
    const QString problem = label(path) + QStringLiteral(": larger than %1 MiB, too large to check").arg(najbilshyiFail >> 20);
    // One file may be read several times in a check, yet is reported once.
    if (!problems.contains(problem))
        problems << problem;
}

std::optional<QString> tekaMaterialiv(const QString& dir) {
    const QDir folder(dir);
    for (const QString& materials : {folder.filePath(QStringLiteral("materials")), folder.path()})
        if (QFileInfo(materials + QStringLiteral("/tutorialu.json")).isFile())
            return QDir::cleanPath(materials);
    return std::nullopt;
}

// The error pointer must not be null: it is written on failure, and left alone on success.
std::unique_ptr<DzhereloPaketu> DzhereloPaketu::open(const QString& dirOrZip, QString* error) {
    const QFileInfo info(dirOrZip);
    if (info.isDir()) {
        if (const auto materials = tekaMaterialiv(dirOrZip))
            return std::make_unique<FolderSource>(*materials);
        *error = dirOrZip + QStringLiteral(": neither it nor its \"materials\" folder holds tutorialu.json");
        return nullptr;
    }
    if (!info.isFile()) {
        *error = dirOrZip + QStringLiteral(": no such folder or archive");
        return nullptr;
    }
    try {
        return std::make_unique<ZipSource>(ZipArchive::openFile(dirOrZip));
    } catch (const ArchiveError& failure) {
        *error = failure.message();
        return nullptr;
    }
}
