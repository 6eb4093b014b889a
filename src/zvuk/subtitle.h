#pragma once
// Subtitle cues of a narration, read from the reduced SubRip file beside its MP3.
#include <QList>
#include <QString>

struct Subtitle {
    qint64 start = 0;  // milliseconds from the start of the narration
    qint64 end = 0;
    QString text;      // one line, shown as written

    bool operator==(const Subtitle&) const = default;
};

// Where the cues of the narration at `narrationPath` lie: its first ".mp3" becomes ".srt".
QString subtitlePathOf(const QString& narrationPath);
// Reads the cues of the narration at `path` (from subtitlePathOf). Any fault in the file gives no
// cues at all.
QList<Subtitle> parseSubtitles(const QString& path);
// The same for the bytes of a cue file.
QList<Subtitle> parseSubtitleBytes(const QByteArray& bytes);

// The text of the first cue with start < positionMs < end, or "".
QString subtitleAt(const QList<Subtitle>& subtitles, qint64 positionMs);
