/*
 * Turns a path written in a package into the file to open, or refuses it. The text alone is made
 * plain first, without touching the disk; then an existing file's canonical path is compared with
 * that of the materials folder, which catches links. A narration takes the same way and has its
 * subtitles checked on top.
 */
#include "faily_paketu.h"

#include "zvuk/subtitle.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// "C:" or "C:name": a drive, or a path relative to the drive's current folder.
bool driveLetter(const QString& piece) { return piece.size() >= 2 && piece[0].isLetter() && piece[1] == u':'; }

// Whether the existing `file` really lies below the folder `materials`, links followed.
bool lezhytVPapci(const QString& materials, const QFileInfo& file) {
    const QString real = file.canonicalFilePath();
    const QString root = QFileInfo(materials).canonicalFilePath();
    // An empty canonical path means that the file or folder does not exist, which counts as
    // outside. The added slash keeps a sibling folder out: with root /m/pack, /m/pack2/a.png must
    // not pass.
    return !real.isEmpty() && !root.isEmpty() && real.startsWith(root + u'/');
}

std::optional<QString> vidmova(const QString& materials, const QString& path) {
    qWarning().noquote() << "Package file" << path << "leads outside" << materials << "and is not read";
    return std::nullopt;
}

}  // namespace

std::optional<QString> vnutrishniiShlyakh(const QString& path) {
    if (path.contains(u'\\'))
        return std::nullopt;
    const QStringList pieces = path.split(u'/', Qt::SkipEmptyParts);
    if (!pieces.isEmpty() && driveLetter(pieces.front()))
        return std::nullopt;
    QStringList kept;
    for (const QString& piece : pieces) {
        if (piece == QLatin1String("."))
            continue;
        if (piece != QLatin1String("..")) {
            kept << piece;
            continue;
        }
        // Nothing left to take back means the path climbs above the folder: "a/../../b" ends here
        // at its second "..", while "a/../b" gives "/b".
        if (kept.isEmpty())
            return std::nullopt;
        kept.removeLast();
    }
    if (kept.isEmpty())
        return std::nullopt;
    return u'/' + kept.join(u'/');
}

std::optional<QString> failPaketu(const QString& materials, const QString& path) {
    const auto inside = path.startsWith(u'/') ? vnutrishniiShlyakh(path) : std::nullopt;
    if (!inside)
        return vidmova(materials, path);
    const QFileInfo file(QDir::cleanPath(materials) + *inside);
    // A missing file has no canonical path, so the link check below would refuse it instead of
    // letting its reader find it missing.
    if (!file.exists())
        return file.filePath();
    if (!lezhytVPapci(materials, file))
        return vidmova(materials, path);
    return file.canonicalFilePath();
}

QString shlyakhOzvu4ky(const QString& name) {
    return QStringLiteral("/storage/audio/") + name + QStringLiteral("_ukr.mp3");
}

std::optional<QString> ozvu4kaPaketu(const QString& materials, const QString& name) {
    const QString path = shlyakhOzvu4ky(name);
    const auto mp3 = failPaketu(materials, path);
    if (!mp3)
        return mp3;
    const QFileInfo cues(subtitlePathOf(*mp3));
    // Missing subtitles do not hold back the narration.
    if (cues.exists() && !lezhytVPapci(materials, cues))
        return vidmova(materials, subtitlePathOf(path));
    return mp3;
}
