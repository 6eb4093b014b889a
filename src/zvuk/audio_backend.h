#pragma once
// The audio backend the players sit on: a process-wide backend that creates players, and a player
// with a play queue of media addressed by URI ("asset:///assets/..." or "file:///...").
// Every command returns at once once the backend has accepted it; a command the backend refuses
// returns the error's text.
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// No value on success, otherwise the text of the error.
using AudioError = std::optional<QString>;

struct AudioState {
    bool playing = false;        // the player was told to play and has not been paused or stopped
    qint64 positionUs = 0;       // position within the current queue entry, in microseconds
    QStringList entries;         // the queue, as media URIs
    int currentIndex = -1;       // index of the current entry, -1 when there is none
    bool completed = false;      // the queue has played to the end of its last entry
};

class AudioPlayerBackend {
public:
    virtual ~AudioPlayerBackend() = default;

    virtual AudioError stop() = 0;                   // halts and unloads the queue
    virtual AudioError removeAt(int index) = 0;      // fails when there is no such entry
    virtual AudioError add(const QString& uri) = 0;  // appends a medium to the queue
    virtual AudioError jumpTo(int index) = 0;        // makes the entry current, from its start
    virtual AudioError play() = 0;                   // starts or continues the current entry
    virtual AudioError pause() = 0;
    virtual AudioError open(const QString& uri) = 0; // the queue becomes that medium, playing
    virtual AudioState state() const = 0;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Prepares the backend; runs more than once without harm.
    virtual AudioError initialise() = 0;
    virtual std::unique_ptr<AudioPlayerBackend> createPlayer() = 0;
};
