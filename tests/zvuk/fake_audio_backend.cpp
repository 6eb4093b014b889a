/*
 * Carries out player commands on an in-memory state instead of making sound. Each player command
 * first appends its text to the command list, so a test also sees attempts that fail. After that
 * it either returns an error text and leaves the state alone, or changes the state and returns
 * nullopt.
 */
#include "fake_audio_backend.h"

namespace {
AudioError failure(const QString& command) { return QStringLiteral("%1 failed").arg(command); }
}  // namespace

AudioError FakeAudioPlayer::stop() {
    commands << QStringLiteral("stop");
    if (failing.contains(QStringLiteral("stop")))
        return failure(QStringLiteral("stop"));
    current = {};
    return std::nullopt;
}

AudioError FakeAudioPlayer::removeAt(int index) {
    commands << QStringLiteral("removeAt %1").arg(index);
    // The queue decides this error, not the failing set: removing entry 0 from an empty queue
    // gives a RangeError, as a real list would.
    if (index < 0 || index >= current.entries.size())
        return QStringLiteral("RangeError: no entry %1").arg(index);
    current.entries.removeAt(index);
    return std::nullopt;
}

AudioError FakeAudioPlayer::add(const QString& uri) {
    commands << QStringLiteral("add ") + uri;
    if (failing.contains(QStringLiteral("add")))
        return failure(QStringLiteral("add"));
    current.entries << uri;
    return std::nullopt;
}

AudioError FakeAudioPlayer::jumpTo(int index) {
    commands << QStringLiteral("jumpTo %1").arg(index);
    // With an empty queue even jumpTo 0 fails, because 0 >= 0, so an add has to succeed first.
    if (failing.contains(QStringLiteral("jumpTo")) || index >= current.entries.size())
        return failure(QStringLiteral("jumpTo"));
    current.currentIndex = index;
    current.positionUs = 0;
    return std::nullopt;
}

AudioError FakeAudioPlayer::play() {
    commands << QStringLiteral("play");
    if (failing.contains(QStringLiteral("play")))
        return failure(QStringLiteral("play"));
    current.playing = true;
    return std::nullopt;
}

AudioError FakeAudioPlayer::pause() {
    commands << QStringLiteral("pause");
    current.playing = false;
    return std::nullopt;
}

AudioError FakeAudioPlayer::open(const QString& uri) {
    commands << QStringLiteral("open ") + uri;
    // Replaces the whole queue with this one entry, already playing from its start, so no separate
    // play command is recorded.
    current = {true, 0, {uri}, 0};
    return std::nullopt;
}

AudioError FakeAudioBackend::initialise() {
    // Counted before the outcome is known, so refused attempts count too.
    ++initialisations;
    return initialiseFails ? failure(QStringLiteral("initialise")) : std::nullopt;
}

std::unique_ptr<AudioPlayerBackend> FakeAudioBackend::createPlayer() {
    if (playersLeft <= 0)
        return nullptr;
    --playersLeft;
    return std::make_unique<FakeAudioPlayer>();
}
