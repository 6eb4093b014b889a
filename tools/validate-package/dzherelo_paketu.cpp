#include "dzherelo_paketu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <zip.h>

namespace {

class FolderSource : public DzhereloPaketu {
public:
    explicit FolderSource(QString materials) : folder(std::move(materials)) {}

    std::optional<QByteArray> read(const QString& path) const override {
        const auto inside = vnutrishniiShlyakh(path);
        if (!inside)
            return std::nullopt;
        QFile file(folder + *inside);
        if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }

private:
    QString folder;
};

class ZipSource : public DzhereloPaketu {
public:
    std::optional<QByteArray> read(const QString& path) const override {
        const auto inside = vnutrishniiShlyakh(path);
        if (!inside || !files.contains(*inside))
            return std::nullopt;
        return files.value(*inside);
    }

    bool load(const QString& archivePath, QString* error) {
        int code = 0;
        zip_t* archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &code);
        if (!archive) {
            zip_error_t failure;
            zip_error_init_with_code(&failure, code);
            *error = archivePath + QStringLiteral(": not a zip archive (") + zip_error_strerror(&failure) + u')';
            zip_error_fini(&failure);
            return false;
        }
        QHash<QString, QByteArray> all;
        const zip_int64_t count = zip_get_num_entries(archive, 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t stat;
            if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
                continue;
            const QString name = QString::fromUtf8(stat.name);
            if (name.isEmpty() || name.endsWith(u'/'))
                continue;
            const auto inside = vnutrishniiShlyakh(u'/' + name);
            if (name.startsWith(u'/') || !inside) {
                problems << name + QStringLiteral(": the entry leads outside the package and is not installed");
                continue;
            }
            QByteArray bytes;
            if (zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0)) {
                bytes.resize(qsizetype(stat.size));
                const zip_int64_t got = zip_fread(file, bytes.data(), stat.size);
                zip_fclose(file);
                if (got != zip_int64_t(stat.size)) {
                    problems << name + QStringLiteral(": the entry cannot be read");
                    continue;
                }
            }
            if (name.contains(QLatin1String("html_file"))) {
                const auto trimmed = obrizatyHtmlFile(bytes);
                if (!trimmed) {
                    problems << name + QStringLiteral(": a scene entry too short to unwrap; installation fails on it");
                    continue;
                }
                bytes = *trimmed;
            }
            all.insert(*inside, bytes);
        }
        zip_close(archive);
        // The materials folder is where the description lies, at the shallowest level.
        QString materials;
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            if (QFileInfo(it.key()).fileName() == QLatin1String("tutorialu.json")) {
                const QString folder = it.key().chopped(QStringLiteral("/tutorialu.json").size());
                if (materials.isNull() || folder.count(u'/') < materials.count(u'/'))
                    materials = folder;
            }
        }
        if (materials.isNull()) {
            *error = archivePath + QStringLiteral(": the archive holds no tutorialu.json");
            return false;
        }
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            if (it.key().startsWith(materials + u'/'))
                files.insert(it.key().mid(materials.size()), it.value());
        }
        return true;
    }

private:
    QHash<QString, QByteArray> files;  // below the materials folder, keys beginning with "/"
};

}  // namespace

std::optional<QByteArray> obrizatyHtmlFile(const QByteArray& bytes) {
    const qsizetype s = bytes.indexOf('s');
    const QByteArray unwrapped = '<' + (s < 0 ? QByteArray() : bytes.mid(s));
    if (unwrapped.size() < 6)
        return std::nullopt;
    return unwrapped.chopped(6);
}

std::optional<QString> vnutrishniiShlyakh(const QString& path) {
    QStringList kept;
    for (const QString& piece : path.split(u'/', Qt::SkipEmptyParts)) {
        if (piece == QLatin1String("."))
            continue;
        if (piece == QLatin1String("..")) {
            if (kept.isEmpty())
                return std::nullopt;
            kept.removeLast();
        } else {
            kept << piece;
        }
    }
    if (kept.isEmpty() || path.contains(u'\\'))
        return std::nullopt;
    return u'/' + kept.join(u'/');
}

std::unique_ptr<DzhereloPaketu> DzhereloPaketu::open(const QString& dirOrZip, QString* error) {
    const QFileInfo info(dirOrZip);
    if (info.isDir()) {
        const QDir dir(dirOrZip);
        for (const QString& materials : {dir.filePath(QStringLiteral("materials")), dir.path()}) {
            if (QFileInfo(materials + QStringLiteral("/tutorialu.json")).isFile())
                return std::make_unique<FolderSource>(QDir::cleanPath(materials));
        }
        *error = dirOrZip + QStringLiteral(": neither it nor its \"materials\" folder holds tutorialu.json");
        return nullptr;
    }
    if (!info.isFile()) {
        *error = dirOrZip + QStringLiteral(": no such folder or archive");
        return nullptr;
    }
    auto archive = std::make_unique<ZipSource>();
    if (!archive->load(dirOrZip, error))
        return nullptr;
    return archive;
}
