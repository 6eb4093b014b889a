/*
 * Reduces the decoder list Qt Multimedia reports to two flags, and those to either nothing or one
 * warning text; the wording depends on the flags alone.
 */
#include "mp3_check.h"

#include <QDebug>
#include <QMediaFormat>

Mp3Support zapytatyMp3() {
    const QList<QMediaFormat::AudioCodec> decoders =
        QMediaFormat().supportedAudioCodecs(QMediaFormat::Decode);
    return {!decoders.isEmpty(), decoders.contains(QMediaFormat::AudioCodec::MP3)};
}

std::optional<QString> opysatyNestachuMp3(const Mp3Support& support) {
    if (support.mp3Decodable)
        return std::nullopt;
    // Tested before the MP3 message, because an empty decoder list leaves mp3Decodable false as
    // well and would otherwise be reported as one missing MP3 plugin.
    if (!support.backendHasDecoders)
        return QStringLiteral(
            "Sound is off: Qt Multimedia reports no audio decoders at all, so the GStreamer "
            "plugins are missing (install gstreamer1.0-plugins-base and gstreamer1.0-plugins-good).");
    return QStringLiteral(
        "Sound is off: no MP3 decoder is installed for GStreamer (install gstreamer1.0-plugins-good "
        "for mpg123audiodec, or gstreamer1.0-libav for avdec_mp3).");
}

bool perevirytyMp3() {
    const auto missing = opysatyNestachuMp3(zapytatyMp3());
    if (missing)
        qWarning().noquote() << *missing;
    return !missing;
}
