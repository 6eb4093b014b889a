/*
 * Builds the archive from a materials folder and proves it by reading it back. zapakuvaty gathers
 * the files in memory, writes them to a ".part" file, compares what a DzhereloPaketu reads from
 * that with what was gathered, and only then gives the file its final name. Scenes are held in two
 * forms, wrapped for the archive and bare for the comparison, since installation trims the
 * wrapping. A problem at one stage stops the later ones.
 */
#include "pakuvannya.h"

#include "dzherelo_paketu.h"
#include "dani/rozpakuvannya.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>
#include <vector>
#include <zip.h>

namespace {

// For a scene the two byte arrays differ by the wrapping and by what preceded the drawing; for
// other files they are equal.
struct Fail {
    QString path;          // below the materials folder, beginning with "/"
    QByteArray bytes;      // the entry
    QByteArray installed;  // what installation writes from it
};

// Fixed entry times: the same folder gives the same archive.
constexpr time_t chasZapysiv = 1704067200;  // 2024-01-01

// Every file below the materials folder as the archive holds it, or the problems that stop it.
std::vector<Fail> zibratyFaily(const QString& materials, QStringList& problems) {
    std::vector<Fail> files;
    // QDir::System makes broken links appear too, so that they reach the link test below.
    QDirIterator all(materials, QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (all.hasNext()) {
        const QFileInfo info(all.next());
        // Cutting by length needs materials without a trailing slash, as tekaMaterialiv returns
        // it: "/p/materials/html/a.html" then gives "/html/a.html".
        const QString path = info.filePath().mid(materials.size());
        const QString label = QStringLiteral("materials") + path;
        if (info.isSymLink()) {
            problems << label + QStringLiteral(": a link, which installation skips: put the file itself there");
            continue;
        }
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            problems << label + QStringLiteral(": cannot be read: ") + file.errorString();
            continue;
        }
        Fail fail{path, file.readAll(), {}};
        fail.installed = fail.bytes;
        // Filled in just to ask scena(), so that packing and unpacking share one rule for what a
        // scene is.
        ZapysArxivu entry;
        entry.name = path;
        if (entry.scena()) {
            const auto wrapped = obgornutyScenu(fail.bytes);
            if (!wrapped) {
                problems << label + QStringLiteral(": a name holding \"html_file\" marks a scene, and this holds no "
                                                   "SVG drawing for installation to trim it to");
                continue;
            }
            fail.bytes = *wrapped;
            // Takes off the 5 bytes of the opening div and the 6 of the closing one, 11 in all.
            fail.installed = wrapped->mid(5, wrapped->size() - 11);  // the drawing without what precedes it
        }
        files.push_back(std::move(fail));
    }
    return files;
}

// libzip reads the buffers when zip_close writes the archive, not when they are added, so files
// must stay alive and unchanged until then.
std::optional<QString> zapysatyArxiv(const QString& archive, const std::vector<Fail>& files) {
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) {
        zip_error_t why;
        zip_error_init_with_code(&why, error);
        const QString message = QString::fromUtf8(zip_error_strerror(&why));
        zip_error_fini(&why);
        return archive + QStringLiteral(": cannot be written: ") + message;
    }
    for (const Fail& file : files) {
        const QByteArray name = (QStringLiteral("materials") + file.path).toUtf8();
        zip_source_t* source = zip_source_buffer(zip, file.bytes.constData(), zip_uint64_t(file.bytes.size()), 0);
        const zip_int64_t index = source ? zip_file_add(zip, name.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // The archive owns the source only once it has been added; after a failed add it must
            // be freed here.
            if (source) zip_source_free(source);
            const QString message = QString::fromUtf8(zip_strerror(zip));
            zip_discard(zip);
            return archive + QStringLiteral(": cannot add ") + QString::fromUtf8(name) + QStringLiteral(": ") + message;
        }
        zip_file_set_mtime(zip, zip_uint64_t(index), chasZapysiv, 0);
    }
    // A failed zip_close leaves the handle open, hence the discard.
    if (zip_close(zip) != 0) {
        const QString message = QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        return archive + QStringLiteral(": cannot be written: ") + message;
    }
    return std::nullopt;
}

// Installation's reading of the archive gives back the folder's files, byte for byte.
QStringList porivnyaty(const QString& archive, const std::vector<Fail>& files) {
    QString error;
    const auto installed = DzhereloPaketu::open(archive, &error);
    if (!installed) return {error};
    QStringList problems = installed->containerProblems();
    for (const Fail& file : files) {
        if (file.installed.size() > najbilshyiFail) continue;  // beyond what the reading compares
        const auto bytes = installed->read(file.path);
        if (!bytes)
            problems << installed->label(file.path) + QStringLiteral(": not installed from the archive");
        else if (*bytes != file.installed)
            problems << installed->label(file.path) + QStringLiteral(": installed otherwise than the folder holds it");
    }
    return problems;
}

}  // namespace

std::optional<QByteArray> obgornutyScenu(const QByteArray& svg) {
    // What may come before the drawing: a byte order mark, a declaration, comments, a document type.
    static const QRegularExpression prolog(QStringLiteral(
        "\\A(?:\\x{FEFF}|\\s|<\\?xml[^>]*\\?>|<!--.*?-->|<!DOCTYPE[^>\\[]*(?:\\[[^\\]]*\\])?\\s*>)*<svg[\\s>/]"),
        QRegularExpression::DotMatchesEverythingOption);
    const QString text = QString::fromUtf8(svg);
    const auto match = prolog.match(text);
    if (!match.hasMatch()) return std::nullopt;
    // The match ends one character past the tag's name, so 5 back is its "<". The offset is then
    // recounted in UTF-8 bytes, as svg is cut by bytes: after a comment holding one "é", character
    // 8 is byte 9.
    const qsizetype start = QStringView(text).left(match.capturedEnd() - 5).toUtf8().size();
    // Installation keeps from the first "s" on, puts "<" in front and drops the last 6 bytes.
    return QByteArray("<div>") + svg.mid(start) + QByteArray("</div>");
}

QStringList zapakuvaty(const QString& materials, const QString& archive) {
    QStringList problems;
    const std::vector<Fail> files = zibratyFaily(materials, problems);
    if (!problems.isEmpty()) return problems;
    const QString part = archive + QStringLiteral(".part");
    if (const auto error = zapysatyArxiv(part, files)) {
        QFile::remove(part);
        return {*error};
    }
    problems = porivnyaty(part, files);
    // The order matters: an existing archive is removed only after the new one compared equal, and
    // it must be removed because QFile::rename does not overwrite.
    if (!problems.isEmpty() || (QFile::exists(archive) && !QFile::remove(archive)) || !QFile::rename(part, archive)) {
        QFile::remove(part);
        if (problems.isEmpty()) problems << archive + QStringLiteral(": cannot be put in place");
    }
    return problems;
}
