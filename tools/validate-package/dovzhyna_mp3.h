#pragma once
// How long an MP3 narration plays, read from its frame headers (nothing is decoded).
#include <QByteArray>
#include <optional>

// Milliseconds; none when the bytes hold no MPEG audio frame.
std::optional<qint64> dovzhynaMp3(const QByteArray& bytes);
