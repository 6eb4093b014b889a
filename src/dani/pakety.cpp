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
#include <functional>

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

bool removeFolder(const QString& path) { return !QFileInfo(path).isDir() || QDir(path).removeRecursively(); }

// Unpacks into the temporary folder, records the version there, and gives the folder its final
// name in one rename, so a package folder is always complete.
void unpack(const ZipArchive& archive, const QString& temporary, const QString& target, double versia) {
    if (!removeFolder(temporary)) throw ArchiveError("Cannot delete " + temporary);  // left by an interrupted install
    if (!QDir().mkpath(temporary)) throw ArchiveError("Cannot create folder " + temporary);
    rozpakyiArxiv(archive, temporary);
    writeText(temporary + "/versia.txt", realText(versia));
    if (!QDir().rename(temporary, target)) throw ArchiveError("Cannot rename " + temporary + " to " + target);
}
// Runs an install step; a failure is written to C/igry/⟨code⟩.log, the unpacking folder and the
// archive file are removed, and the install reports false.
bool attempt(const QString& igry, const QString& kod, const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        const QString reason = QString::fromUtf8(error.what());
        QFile log(igry + "/" + kod + ".log");
        if (log.open(QIODevice::WriteOnly | QIODevice::Truncate)) log.write(reason.toUtf8());
        qWarning().noquote() << "install of collection" << kod << "failed:" << reason;
        const QString temporary = igry + "/tmp" + kod;
        if (!removeFolder(temporary))
            qWarning().noquote() << "install of collection" << kod << ": cannot remove" << temporary;
        QFile::remove(igry + "/" + kod + ".zip");
        return false;
    }
}
}  // namespace

QString tekaPaketu(const QString& cacheDir, const QString& kod) { return cacheDir + tekaKnyg + "/" + kod; }

QString downloadFile(const QString& url, const QString& path, const PostupPtr& postup) {
    HttpClient client;
    DownloadProgress progress;
    if (postup)
        progress = [postup](qint64 received, qint64 total) {
            postup->otrymano = received;
            postup->usyogo = total;
            return !postup->skasovano;
        };
    awaitInThisThread(client.download(QUrl(url), path, progress));
    return "OK";
}

bool rozpakovkaIgor(const ArgumentyUstanovky& a) {
    const QString igry = tekaIgor(a.cacheDir);
    if (QFileInfo(igry + "/" + a.kod).isDir()) return true;
    if (!a.arxiv.isEmpty())
        return attempt(igry, a.kod, [&] { unpack(ZipArchive::fromBytes(a.arxiv), igry + "/tmp" + a.kod, igry + "/" + a.kod, a.versia); });
    return attempt(igry, a.kod, [&] { downloadFile(a.prefix + a.kod + ".zip", igry + "/" + a.kod + ".zip", a.postup); })
           && vstanovytyZFaylu(a.cacheDir, a.kod, a.versia);
}

bool vstanovytyZFaylu(const QString& cacheDir, const QString& kod, double versia) {
    const QString igry = tekaIgor(cacheDir);
    const QString zipPath = igry + "/" + kod + ".zip";
    return attempt(igry, kod, [&] {
        unpack(ZipArchive::openFile(zipPath), igry + "/tmp" + kod, igry + "/" + kod, versia);
        QFile::remove(zipPath);
    });
}

QFuture<bool> zapustyRozpakovku(ArgumentyUstanovky argumenty) {
    return QtConcurrent::run([argumenty = std::move(argumenty)] { return rozpakovkaIgor(argumenty); });
}

QString prychynaNevdachi(const QString& cacheDir, const QString& kod) {
    QFile log(tekaIgor(cacheDir) + "/" + kod + ".log");
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

bool perevirUstanovku(const QString& cacheDir, const QString& kod) {
    return QFileInfo(tekaIgor(cacheDir) + "/" + kod).isDir();
}

bool vydalytyGru(const QString& cacheDir, const QString& kod) {
    const QString folder = tekaIgor(cacheDir) + "/" + kod;
    if (!removeFolder(folder)) throw std::runtime_error(("Cannot delete " + folder).toStdString());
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
