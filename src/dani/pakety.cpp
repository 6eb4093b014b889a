#include "dani/pakety.h"

#include "dani/json_text.h"
#include "dani/rozpakuvannya.h"
#include "platform/http_client.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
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

QString staraTeka(const QString& igry, const QString& kod) { return igry + "/stara" + kod; }

// Puts the complete folder `temporary` in the place of `target`. A package already there is moved
// aside first and deleted once the new one is in place, so at every moment one whole version is
// there or aside (start-up puts one aside back, see prybratyPerervane).
void vstavyty(const QString& temporary, const QString& target, const QString& aside) {
    const bool zamina = QFileInfo(target).isDir();
    if (zamina) {
        if (!removeFolder(aside)) throw ArchiveError("Cannot delete " + aside);
        if (!QDir().rename(target, aside)) throw ArchiveError("Cannot rename " + target + " to " + aside);
    }
    if (!QDir().rename(temporary, target)) {
        if (zamina) QDir().rename(aside, target);
        throw ArchiveError("Cannot rename " + temporary + " to " + target);
    }
    if (zamina && !removeFolder(aside)) qWarning().noquote() << "cannot delete the replaced package" << aside;
}

// Unpacks into the temporary folder, records the version there, and gives the folder its final
// name in one rename, so a package folder is always complete.
void unpack(const ZipArchive& archive, const QString& igry, const QString& kod, double versia,
            const MezhiRozpakovky& mezhi) {
    const QString temporary = igry + "/tmp" + kod;
    if (!removeFolder(temporary)) throw ArchiveError("Cannot delete " + temporary);  // left by an interrupted install
    if (!QDir().mkpath(temporary)) throw ArchiveError("Cannot create folder " + temporary);
    rozpakyiArxiv(archive, temporary, mezhi);
    writeText(temporary + "/versia.txt", realText(versia));
    vstavyty(temporary, igry + "/" + kod, staraTeka(igry, kod));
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

QString downloadFile(const QString& url, const QString& path, const PostupPtr& postup, const MezhiRozpakovky& mezhi,
                     int zavysannyaMs) {
    HttpClient client;
    client.setStallTimeout(zavysannyaMs);
    // A package archive is no larger than what it unpacks to: a longer answer is no package.
    bool tooLarge = false;
    const DownloadProgress progress = [postup, &tooLarge, &mezhi](qint64 received, qint64 total) {
        if (postup) {
            postup->otrymano = received;
            postup->usyogo = total;
        }
        tooLarge = received > mezhi.maxBytes || total > mezhi.maxBytes;
        return !tooLarge && !(postup && postup->skasovano);
    };
    try {
        awaitInThisThread(client.download(QUrl(url), path, progress));
    } catch (const HttpError&) {
        if (!tooLarge) throw;
        QFile::remove(path);
        throw ArchiveError("The package at " + HttpClient::forLog(QUrl(url)) + " is larger than "
                           + QLocale::c().formattedDataSize(mezhi.maxBytes, 0) + "; refused.");
    }
    return "OK";
}

namespace {
// Downloads (unless the bytes are given) and unpacks a package; one already installed is replaced
// only once the new one is complete.
bool vstanovyty(const ArgumentyUstanovky& a) {
    const QString igry = tekaIgor(a.cacheDir);
    if (!a.arxiv.isEmpty())
        return attempt(igry, a.kod, [&] { unpack(ZipArchive::fromBytes(a.arxiv), igry, a.kod, a.versia, a.mezhi); });
    return attempt(igry, a.kod, [&] { downloadFile(a.prefix + a.kod + ".zip", igry + "/" + a.kod + ".zip", a.postup, a.mezhi, a.zavysannyaMs); })
           && vstanovytyZFaylu(a.cacheDir, a.kod, a.versia, a.mezhi);
}
}  // namespace

bool rozpakovkaIgor(const ArgumentyUstanovky& a) {
    if (QFileInfo(tekaIgor(a.cacheDir) + "/" + a.kod).isDir()) return true;
    return vstanovyty(a);
}

bool vstanovytyZFaylu(const QString& cacheDir, const QString& kod, double versia, const MezhiRozpakovky& mezhi) {
    const QString igry = tekaIgor(cacheDir);
    const QString zipPath = igry + "/" + kod + ".zip";
    return attempt(igry, kod, [&] {
        unpack(ZipArchive::openFile(zipPath), igry, kod, versia, mezhi);
        QFile::remove(zipPath);
    });
}

QFuture<bool> zapustyRozpakovku(ArgumentyUstanovky argumenty) {
    return QtConcurrent::run([argumenty = std::move(argumenty)] { return rozpakovkaIgor(argumenty); });
}

void prybratyPerervane(const QString& cacheDir) {
    const QString igry = tekaIgor(cacheDir);
    static const QRegularExpression leftover("^(stara|tmp)([0-9]+)$|^[0-9]+\\.zip$");
    for (const QFileInfo& entry : QDir(igry).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
        const auto match = leftover.match(entry.fileName());
        if (!match.hasMatch()) continue;
        const QString package = igry + "/" + match.captured(2);
        const bool restored = match.captured(1) == "stara" && !QFileInfo(package).isDir()
                              && QDir().rename(entry.filePath(), package);
        const bool removed = restored || (entry.isDir() ? QDir(entry.filePath()).removeRecursively() : QFile::remove(entry.filePath()));
        if (!removed) qWarning().noquote() << "cannot tidy" << entry.filePath();
    }
}

QString prychynaNevdachi(const QString& cacheDir, const QString& kod) {
    QFile log(tekaIgor(cacheDir) + "/" + kod + ".log");
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

bool perevirUstanovku(const QString& cacheDir, const QString& kod) {
    return QFileInfo(tekaIgor(cacheDir) + "/" + kod).isDir();
}

bool vydalytyGru(const QString& cacheDir, const QString& kod) {
    const QString igry = tekaIgor(cacheDir);
    const QString folder = igry + "/" + kod;
    // Renamed first, so an interrupted deletion leaves no half package under the package's name.
    const QString doomed = igry + "/tmp" + kod;
    if (QFileInfo(folder).isDir() && (!removeFolder(doomed) || !QDir().rename(folder, doomed)))
        throw std::runtime_error(("Cannot delete " + folder).toStdString());
    if (!removeFolder(doomed)) qWarning().noquote() << "cannot delete the removed package" << doomed;
    return false;
}

QFuture<bool> zapustyVydalennya(const QString& cacheDir, const QString& kod) {
    return QtConcurrent::run([cacheDir, kod] { return vydalytyGru(cacheDir, kod); });
}

QFuture<bool> zapustyOnovlennya(ArgumentyUstanovky argumenty) {
    return QtConcurrent::run([argumenty = std::move(argumenty)] { return vstanovyty(argumenty); });
}

double vstanovlenaVersia(const QString& cacheDir, const QString& kod) {
    QFile file(tekaPaketu(cacheDir, kod) + "/versia.txt");
    if (!file.open(QIODevice::ReadOnly)) return 0;
    return readReal(QString::fromUtf8(file.readAll())).value_or(0);
}
