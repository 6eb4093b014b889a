#include "dani/pakety.h"

#include "dani/json_text.h"
#include "dani/rozpakuvannya.h"
#include "platform/http_client.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtConcurrent>
#include <QtDebug>

namespace {
QString tekaIgor(const QString& cacheDir) {
    const QString folder = cacheDir + tekaKnyg;
    QDir().mkpath(folder);
    return folder;
}

void writeText(const QString& path, const QString& text) {
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ArchiveError("Cannot write " + path + ": " + file.errorString());
}

void removeFolder(const QString& path) {
    if (QFileInfo(path).isDir() && !QDir(path).removeRecursively())
        throw std::runtime_error(("Cannot delete " + path).toStdString());
}

// Unpacks into the temporary folder, records the version there, and gives the folder its final
// name in one rename, so a package folder is always complete.
void unpack(const ZipArchive& archive, const QString& temporary, const QString& target, double versia) {
    removeFolder(temporary);  // what an interrupted earlier install left
    if (!QDir().mkpath(temporary)) throw ArchiveError("Cannot create folder " + temporary);
    rozpakyiArxiv(archive, temporary);
    writeText(temporary + "/versia.txt", realText(versia));
    if (!QDir().rename(temporary, target)) throw ArchiveError("Cannot rename " + temporary + " to " + target);
}
}  // namespace

QString tekaPaketu(const QString& cacheDir, const QString& kod) { return cacheDir + tekaKnyg + "/" + kod; }

QString downloadFile(const QString& url, const QString& path) {
    HttpClient client;
    awaitInThisThread(client.download(QUrl(url), path));
    return "OK";
}

bool rozpakovkaIgor(const ArgumentyUstanovky& a) {
    const QString igry = tekaIgor(a.cacheDir);
    const QString target = igry + "/" + a.kod;
    if (QFileInfo(target).isDir()) return true;

    const QString zipPath = igry + "/" + a.kod + ".zip";
    const QString temporary = igry + "/tmp" + a.kod;
    const bool downloaded = a.arxiv.isEmpty();
    try {
        if (downloaded) {
            downloadFile(a.prefix + a.kod + ".zip", zipPath);
            unpack(ZipArchive::openFile(zipPath), temporary, target, a.versia);
            QFile::remove(zipPath);
        } else {
            unpack(ZipArchive::fromBytes(a.arxiv), temporary, target, a.versia);
        }
        return true;
    } catch (const std::exception& error) {
        const QString reason = QString::fromUtf8(error.what());
        QFile log(igry + "/" + a.kod + ".log");
        if (log.open(QIODevice::WriteOnly | QIODevice::Truncate)) log.write(reason.toUtf8());
        qWarning().noquote() << "install of collection" << a.kod << "failed:" << reason;
        try {
            removeFolder(temporary);
        } catch (const std::exception&) {
            qWarning().noquote() << "install of collection" << a.kod << ": cannot remove" << temporary;
        }
        if (downloaded) QFile::remove(zipPath);
        return false;
    }
}

QFuture<bool> zapustyRozpakovku(ArgumentyUstanovky argumenty) {
    return QtConcurrent::run([argumenty = std::move(argumenty)] { return rozpakovkaIgor(argumenty); });
}

bool perevirUstanovku(const QString& cacheDir, const QString& kod) {
    return QFileInfo(tekaIgor(cacheDir) + "/" + kod).isDir();
}

bool vydalytyGru(const QString& cacheDir, const QString& kod) {
    removeFolder(tekaIgor(cacheDir) + "/" + kod);
    return false;
}

QFuture<bool> zapustyVydalennya(const QString& cacheDir, const QString& kod) {
    return QtConcurrent::run([cacheDir, kod] { return vydalytyGru(cacheDir, kod); });
}

QFuture<bool> zapustyOnovlennya(ArgumentyUstanovky argumenty) {
    try {
        vydalytyGru(argumenty.cacheDir, argumenty.kod);
    } catch (const std::exception& error) {
        // The install then finds the old folder and keeps it.
        qWarning().noquote() << "update of collection" << argumenty.kod << ":" << error.what();
    }
    return zapustyRozpakovku(std::move(argumenty));
}

double vstanovlenaVersia(const QString& cacheDir, const QString& kod) {
    QFile file(tekaPaketu(cacheDir, kod) + "/versia.txt");
    if (!file.open(QIODevice::ReadOnly)) return 0;
    return readReal(QString::fromUtf8(file.readAll())).value_or(0);
}
