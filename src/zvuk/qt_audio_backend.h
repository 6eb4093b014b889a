#pragma once
// The audio backend on Qt Multimedia: one QMediaPlayer per player, fed from a play queue of our
// own. Built-in assets ("asset:///assets/...") come from the Qt resources (":/assets/..."), files
// ("file:///...") from disk. Without a sound device Qt Multimedia plays into a null sink, so the
// position still advances and nothing waits for hardware.
#include "audio_backend.h"

#include <QObject>
#include <QUrl>

class QAudioOutput;
class QMediaPlayer;

class QtAudioBackend : public AudioBackend {
public:
    AudioError initialise() override;
    std::unique_ptr<AudioPlayerBackend> createPlayer() override;

    // The address Qt Multimedia is given for a media URI; empty for an unknown kind of URI.
    static QUrl resolve(const QString& uri);
};

class QtAudioPlayer : public QObject, public AudioPlayerBackend {
    Q_OBJECT
public:
    QtAudioPlayer();
    ~QtAudioPlayer() override;

    AudioError stop() override;
    AudioError removeAt(int index) override;
    AudioError add(const QString& uri) override;
    AudioError jumpTo(int index) override;
    AudioError play() override;
    AudioError pause() override;
    AudioError open(const QString& uri) override;
    AudioState state() const override;

private:
    void load(int index);
    void advance();

    QMediaPlayer* media;
    QAudioOutput* output;
    QStringList entries;
    int current = -1;
    bool playing = false;
    bool finished = false;  // the last entry has played to its end
};
