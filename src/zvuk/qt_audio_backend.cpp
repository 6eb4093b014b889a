/*
 * Builds a play queue on a single QMediaPlayer, which is given one source at a time. Entries stay
 * URIs in a list; loading one resolves it and hands it to the media player, and the end-of-media
 * or invalid-media status moves on to the next. The list, the current index (-1 for none) and the
 * finished flag must change together, while the playing flag records what was asked for and so
 * stays set after the last entry ends.
 */
#include "qt_audio_backend.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>

namespace {
const QString assetPrefix = QStringLiteral("asset:///assets/");
const QString filePrefix = QStringLiteral("file://");

AudioError noEntry(int index) {
    return QStringLiteral("RangeError: no queue entry at index %1").arg(index);
}
}  // namespace

AudioError QtAudioBackend::initialise() {
    return std::nullopt;  // Qt Multimedia loads its backend with the first player
}

std::unique_ptr<AudioPlayerBackend> QtAudioBackend::createPlayer() {
    return std::make_unique<QtAudioPlayer>();
}

QUrl QtAudioBackend::resolve(const QString& uri) {
    if (uri.startsWith(assetPrefix))
        return QUrl(QStringLiteral("qrc:/assets/") + uri.mid(assetPrefix.size()));
    if (uri.startsWith(filePrefix)) {
        // Read the path as text: a '#' or '?' in a folder name is part of the name here.
        QString path = uri.mid(filePrefix.size());
        if (path.size() > 2 && path[0] == u'/' && path[2] == u':')
            path.remove(0, 1);  // "/C:/..." is a drive path
        return QUrl::fromLocalFile(path);
    }
    // An empty URL marks an address of neither kind; add() refuses such an entry, so load() meets
    // only addresses that resolve.
    return {};
}

QtAudioPlayer::QtAudioPlayer() : media(new QMediaPlayer(this)), output(new QAudioOutput(this)) {
    media->setAudioOutput(output);
    connect(media, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
            advance();
    });
}

QtAudioPlayer::~QtAudioPlayer() = default;

void QtAudioPlayer::load(int index) {
    current = index;
    finished = false;
    const QUrl source = QtAudioBackend::resolve(entries[index]);
    // A missing medium would hold the event loop while the pipeline gives up; skip it instead.
    const QString file = source.isLocalFile() ? source.toLocalFile() : u':' + source.path();
    // QFileInfo finds resources by their ":/" form, so qrc:/assets/a.mp3 is looked up as
    // :/assets/a.mp3.
    if (!QFileInfo::exists(file)) {
        media->setSource(QUrl());
        advance();
        return;
    }
    media->setSource(source);
    if (playing)
        media->play();
}

// Calls load() and is called by it across missing files. The index rises each time, so this ends:
// from 0 in [missing, missing, present] it settles on 2.
void QtAudioPlayer::advance() {
    if (current + 1 < entries.size())
        load(current + 1);
    else
        finished = true;
}

AudioError QtAudioPlayer::stop() {
    // With playing cleared, a following jumpTo() only loads its entry, and sound waits for play().
    playing = false;
    finished = false;
    entries.clear();
    current = -1;
    media->stop();
    media->setSource(QUrl());
    return std::nullopt;
}

AudioError QtAudioPlayer::removeAt(int index) {
    if (index < 0 || index >= entries.size())
        return noEntry(index);
    entries.removeAt(index);
    if (index == current) {
        media->stop();
        media->setSource(QUrl());
        current = -1;
    } else if (index < current) {
        // An entry ahead of the current one is gone, so the index drops, say from 2 to 1, to keep
        // naming the same medium.
        --current;
    }
    return std::nullopt;
}

AudioError QtAudioPlayer::add(const QString& uri) {
    if (QtAudioBackend::resolve(uri).isEmpty())
        return QStringLiteral("ArgumentError: unsupported media address %1").arg(uri);
    entries.append(uri);
    return std::nullopt;
}

AudioError QtAudioPlayer::jumpTo(int index) {
    if (index < 0 || index >= entries.size())
        return noEntry(index);
    load(index);
    return std::nullopt;
}

AudioError QtAudioPlayer::play() {
    playing = true;
    // The playing flag is set before this, because load() reads it to decide whether to start the
    // medium. A finished queue is left alone here until an entry is loaded again.
    if (current < 0 && !entries.isEmpty())
        load(0);
    else if (current >= 0 && !finished)
        media->play();
    return std::nullopt;
}

AudioError QtAudioPlayer::pause() {
    playing = false;
    media->pause();
    return std::nullopt;
}

AudioError QtAudioPlayer::open(const QString& uri) {
    stop();
    if (AudioError failed = add(uri))
        return failed;
    playing = true;
    load(0);
    return std::nullopt;
}

AudioState QtAudioPlayer::state() const {
    // The media position is in milliseconds, so 1500 is reported as 1500000 microseconds.
    return {playing, media->position() * 1000, entries, current, finished && !entries.isEmpty()};
}
