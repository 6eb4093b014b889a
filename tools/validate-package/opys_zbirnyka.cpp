/*
 * Turns a package's collection.json into the metadata file that goes beside the packed archive,
 * changing just the "package" and "cover" values. Checks of the JSON come before anything is
 * written, and the cover is copied before the metadata that names it. A returned text means
 * failure, on which main removes the archive.
 */
#include "opys_zbirnyka.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <nlohmann/json.hpp>

std::optional<QString> zapysatyOpysZbirnyka(const QString& packageFolder, const QString& archive) {
    const QString source = QDir(packageFolder).filePath(QStringLiteral("collection.json"));
    QFile in(source);
    if (!in.exists()) return std::nullopt;
    if (!in.open(QIODevice::ReadOnly)) return source + QStringLiteral(": cannot be read");
    const QByteArray text = in.readAll();
    // With exceptions off, broken JSON gives a discarded value, which the object test below
    // refuses as well.
    auto meta = nlohmann::ordered_json::parse(text.constBegin(), text.constEnd(), nullptr, false);
    if (!meta.is_object()) return source + QStringLiteral(": not a JSON object");
    if (!meta.contains("code") || !meta["code"].is_number_integer())
        return source + QStringLiteral(": \"code\", the collection's number in the catalogue, is missing");

    const QFileInfo packed(archive);
    // Drops the last suffix only: "a.b.zip" gives "a.b", and a cover "Face.PNG" then becomes
    // "a.b.png".
    const QString base = packed.dir().filePath(packed.completeBaseName());
    meta["package"] = packed.fileName().toStdString();
    if (meta.contains("cover")) {
        if (!meta["cover"].is_string()) return source + QStringLiteral(": \"cover\" is not a file name");
        const QFileInfo cover(QDir(packageFolder).filePath(QString::fromStdString(meta["cover"].get<std::string>())));
        const QString copy = base + QStringLiteral(".") + cover.suffix().toLower();
        if (!cover.isFile()) return source + QStringLiteral(": the cover %1 is missing").arg(cover.fileName());
        // QFile::copy does not overwrite, so an earlier copy has to go first.
        if ((QFile::exists(copy) && !QFile::remove(copy)) || !QFile::copy(cover.filePath(), copy))
            return copy + QStringLiteral(": cannot be written");
        meta["cover"] = QFileInfo(copy).fileName().toStdString();
    }
    QFile out(base + QStringLiteral(".json"));
    const std::string written = meta.dump(1) + "\n";
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(written.data(), qint64(written.size())) < 0)
        return out.fileName() + QStringLiteral(": cannot be written");
    return std::nullopt;
}
