/*
 * Drives one backend player through its queue: a narration is queued behind an optional silent
 * entry, its cues are parsed, and the subtitle is later looked up from the position the player
 * reports. The cue list is the only state kept here besides the player itself. A failed stop goes
 * back to the caller, while later queue errors end up in a log file.
 */
#include "progravach.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cmath>

namespace {

const QString silenceUri = QStringLiteral("asset:///assets/igry/silent_2_seconds.mp3");

void appendToLog(const QString& error) {
    const QString path = Progravach::logFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    file.write((time + QStringLiteral(": ") + error + QStringLiteral(" \n")).toUtf8());
}

// Goes by the stored type, so a string such as "2" or a boolean true counts as no lead-in, just
// like NaN, zero and negative numbers.
bool isPositiveNumber(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Short: case QMetaType::UShort: {
        const double number = value.toDouble();
        return !std::isnan(number) && number > 0;
    }
    default:
        return false;
    }
}

}  // namespace

std::unique_ptr<Progravach> Progravach::daiObject(AudioBackend& backend) {
    // An AudioError holds a value only on failure, so a true result here means the backend is
    // unusable.
    if (backend.initialise())
        return nullptr;
    auto player = backend.createPlayer();
    if (!player)
        return nullptr;
    return std::make_unique<Progravach>(std::move(player));
}

Progravach::Progravach(std::unique_ptr<AudioPlayerBackend> backendPlayer, QObject* parent)
    : QObject(parent), player(std::move(backendPlayer)) {}

QString Progravach::logFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/audio.txt");
}

QString Progravach::narrationUri(const QString& path) {
    // Only the file's own name decides whether an effect stands in for it: a folder called
    // "badri" or "goodwin" must not turn every narration below it into an effect.
    QString uriPath = path;
    uriPath.replace(u'\\', u'/');
    // Without any slash lastIndexOf gives -1, and mid(0) keeps the whole string as the name.
    const QString fileName = uriPath.mid(uriPath.lastIndexOf(u'/') + 1);
    for (const char* effect : {"good", "bad", "happy"}) {
        if (fileName.contains(QLatin1String(effect)))
            return QStringLiteral("asset:///assets/igry/%1.mp3").arg(QLatin1String(effect));
    }
    // "file:///C:/x/a.mp3" for a drive path; an absolute POSIX path keeps its own leading "/".
    return uriPath.startsWith(u'/') ? QStringLiteral("file://") + uriPath
                                    : QStringLiteral("file:///") + uriPath;
}

bool Progravach::play(const QString& path, const QVariant& leadIn) {
    if (const AudioError stopped = player->stop()) {
        qWarning("Progravach: cannot stop the player: %s", qPrintable(*stopped));
        return false;
    }
    // The queue is normally empty after the stop, so these removals are expected to fail.
    player->removeAt(0);
    // Index 0 again, since removing an entry moves the next one down; two removals cover the most
    // that one narration queues, the silence and the file.
    player->removeAt(0);
    if (const AudioError failed = queueNarration(path, leadIn))
        appendToLog(*failed);
    return true;
}

AudioError Progravach::queueNarration(const QString& path, const QVariant& leadIn) {
    if (isPositiveNumber(leadIn)) {
        if (AudioError failed = player->add(silenceUri))
            return failed;
    }
    if (AudioError failed = player->add(narrationUri(path)))
        return failed;
    // Parsed after the file was accepted and before playback starts: a refused file leaves the
    // previous cues, and the first position polled during playback already meets the new ones.
    cues = parseSubtitles(path);
    if (AudioError failed = player->jumpTo(0))
        return failed;
    return player->play();
}

void Progravach::playAsset(const QString& name) {
    player->open(QStringLiteral("asset:///assets/") + name);
}

void Progravach::pause() { player->pause(); }

void Progravach::resume() { player->play(); }

void Progravach::stop() { player->stop(); }

bool Progravach::isPlaying() const { return player->state().playing; }

bool Progravach::dozvuchav() const { return player->state().completed; }

qint64 Progravach::pozyciyaMs() const { return player->state().positionUs / 1000; }

QString Progravach::getSubtitle() const {
    const AudioState state = player->state();
    // With two entries, index 0 is the silence, whose position must not be matched against the
    // narration's cues. A narration without lead-in also sits at index 0, hence the size test.
    if (state.entries.size() > 1 && state.currentIndex == 0)
        return {};
    return subtitleAt(cues, state.positionUs / 1000);
}
