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
        if (entry.name.endsWith('/')) {
            index = zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            const QByteArray& bytes = buffers.emplace_back(entry.data);
            zip_source_t* source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
            index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        }
        if (index < 0) throw std::runtime_error("cannot add " + entry.name.toStdString() + ": " + zip_strerror(archive));
        if (entry.link)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, (0120777u) << 16);
    }
    if (zip_close(archive) != 0) throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray zipBytes(const std::vector<ZipEntry>& entries) {
    QTemporaryDir folder;
    writeZip(folder.path() + "/a.zip", entries);
    QFile file(folder.path() + "/a.zip");
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}
