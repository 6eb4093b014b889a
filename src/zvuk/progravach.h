#pragma once
// The application's audio player: narration with subtitle cues, or built-in effects, on one
// backend player with a play queue. Commands are accepted at once and never wait for a sound.
#include "audio_backend.h"
#include "subtitle.h"

#include <QObject>
#include <QVariant>
#include <memory>

class Progravach : public QObject {
    Q_OBJECT
public:
    // Initialises `backend` (again, harmlessly) and creates a player on it; none when the backend
    // cannot be initialised or refuses to create a player.
    static std::unique_ptr<Progravach> daiObject(AudioBackend& backend);

    explicit Progravach(std::unique_ptr<AudioPlayerBackend> player, QObject* parent = nullptr);

    // Plays the narration file `path`, after two seconds of silence when `leadIn` is a positive
    // number, and loads its cues. Returns false (and warns) when the player could not even be
    // stopped; later failures are appended to "audio.txt" in the cache folder.
    Q_INVOKABLE bool play(const QString& path, const QVariant& leadIn = QVariant());
    // Plays the built-in asset "assets/" + name (e.g. "igry/good.mp3"); cues stay as they are.
    Q_INVOKABLE void playAsset(const QString& name);
    Q_INVOKABLE void pause();
    Q_INVOKABLE void resume();
    Q_INVOKABLE void stop();
    Q_INVOKABLE bool isPlaying() const;
    // What was queued has sounded to its end ("playing" stays set after the end, as told).
    Q_INVOKABLE bool dozvuchav() const;
    // How far the current queue entry has sounded, in milliseconds.
    Q_INVOKABLE qint64 pozyciyaMs() const;
    // The cue to show at the current position, "" during the lead-in silence or between cues.
    Q_INVOKABLE QString getSubtitle() const;

    const QList<Subtitle>& subtitles() const { return cues; }

    // Where playback failures are logged: "audio.txt" in the application cache folder.
    static QString logFilePath();
    // The medium `play` queues for a narration path (effects stand in for their file names).
    static QString narrationUri(const QString& path);

private:
    AudioError queueNarration(const QString& path, const QVariant& leadIn);

    std::unique_ptr<AudioPlayerBackend> player;
    QList<Subtitle> cues;
};
