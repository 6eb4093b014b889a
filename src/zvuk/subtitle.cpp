/*
 * Turns the bytes of a cue file into timed texts and finds the text for a playing position.
 * parseSubtitles opens the file that subtitlePathOf names and hands its bytes to
 * parseSubtitleBytes, which decodes them, splits them into lines and reads the lines in groups of
 * four. The helpers report a fault as nullopt, which ends as an empty list, so a caller cannot
 * tell a faulty file from one without cues.
 */
#include "subtitle.h"

#include <QFile>
#include <QStringDecoder>
#include <cmath>
#include <optional>

namespace {

// Lines end at LF, CR LF or CR; a line end at the very end starts no further line.
QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype begin = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.mid(begin, i - begin));
        // Steps over the LF of a CR LF pair; counted as a line end of its own it would add an
        // empty line and shift the groups of four in parseCues.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        begin = i + 1;
    }
    if (begin < text.size())
        lines.append(text.mid(begin));
    return lines;
}

std::optional<qint64> parseInteger(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional(value) : std::nullopt;
}

// "hh:mm:ss,fff" (or with a point) in milliseconds; times too large for 64 bits are faults.
std::optional<qint64> parseTime(const QString& text) {
    const QStringList pieces = text.split(u':');
    if (pieces.size() < 3)
        return std::nullopt;
    const auto hours = parseInteger(pieces[0]);
    const auto minutes = parseInteger(pieces[1]);
    QString secondsText = pieces[2];
    const qsizetype comma = secondsText.indexOf(u',');
    if (comma >= 0)
        secondsText[comma] = u'.';
    bool ok = false;
    const double seconds = secondsText.trimmed().toDouble(&ok);
    if (!hours || !minutes || !ok || !std::isfinite(seconds))
        return std::nullopt;
    const double millis = std::trunc(seconds * 1000.0);
    if (std::fabs(millis) >= 9.0e18)
        return std::nullopt;
    qint64 total = 0;
    qint64 part = 0;
    if (__builtin_mul_overflow(*hours, qint64(3600000), &total)
        || __builtin_mul_overflow(*minutes, qint64(60000), &part)
        || __builtin_add_overflow(total, part, &total)
        || __builtin_add_overflow(total, qint64(millis), &total))
        return std::nullopt;
    return total;
}

// A cue takes four lines: one that is not looked at, the times, the text, and a separator that is
// not looked at either. The last separator may be missing, so 7 lines give two cues, but 5 lines
// fail the whole list because the fifth opens a cue without times.
std::optional<QList<Subtitle>> parseCues(const QStringList& lines) {
    QList<Subtitle> cues;
    for (qsizetype k = 0; 4 * k < lines.size(); ++k) {
        const qsizetype first = 4 * k;
        if (first + 2 >= lines.size())
            return std::nullopt;
        const QStringList times = lines[first + 1].split(QStringLiteral(" --> "));
        if (times.size() < 2)
            return std::nullopt;
        const auto start = parseTime(times[0]);
        const auto end = parseTime(times[1]);
        if (!start || !end)
            return std::nullopt;
        cues.append({*start, *end, lines[first + 2]});
    }
    return cues;
}

}  // namespace

QString subtitlePathOf(const QString& narrationPath) {
    QString cuePath = narrationPath;
    const qsizetype mp3 = cuePath.indexOf(QStringLiteral(".mp3"));
    if (mp3 >= 0)
        cuePath.replace(mp3, 4, QStringLiteral(".srt"));
    return cuePath;
}

QList<Subtitle> parseSubtitles(const QString& path) {
    QFile file(subtitlePathOf(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseSubtitleBytes(file.readAll());
}

QList<Subtitle> parseSubtitleBytes(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end of the bytes an error instead of keeping it
    // for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return {};
    return parseCues(splitLines(text)).value_or(QList<Subtitle>{});
}

QString subtitleAt(const QList<Subtitle>& subtitles, qint64 positionMs) {
    for (const Subtitle& cue : subtitles) {
        if (cue.start < positionMs && cue.end > positionMs)
            return cue.text;
    }
    return {};
}
