#pragma once
// An audio backend that only records commands: a queue, a playing flag and a position that tests
// set by hand. Other areas' tests may link brinzola_zvuk_fake to run players without sound.
#include "zvuk/audio_backend.h"

#include <QSet>

class FakeAudioPlayer : public AudioPlayerBackend {
public:
    AudioError stop() override;
    AudioError removeAt(int index) override;
    AudioError add(const QString& uri) override;
    AudioError jumpTo(int index) override;
    AudioError play() override;
    AudioError pause() override;
    AudioError open(const QString& uri) override;
    AudioState state() const override { return current; }

    AudioState current;
    QStringList commands;   // e.g. "stop", "removeAt 0", "add asset:///...", "jumpTo 0", "play"
    QSet<QString> failing;  // names of commands that fail ("stop", "add", ...)
};

class FakeAudioBackend : public AudioBackend {
public:
    AudioError initialise() override;
    std::unique_ptr<AudioPlayerBackend> createPlayer() override;

    bool initialiseFails = false;
    int playersLeft = 100;  // createPlayer refuses once this reaches 0
    int initialisations = 0;
};
