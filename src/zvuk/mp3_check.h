#pragma once
// The start-up check that MP3 can be decoded: without a decoder every narration and effect is
// silent, so the application says once, in the log, what is missing.
#include <QString>
#include <optional>

struct Mp3Support {
    bool backendHasDecoders = false;  // the media backend reports any audio decoder at all
    bool mp3Decodable = false;
};

Mp3Support zapytatyMp3();                                       // asks the media backend
std::optional<QString> opysatyNestachuMp3(const Mp3Support&);  // the log line, when MP3 fails
// Asks, writes the one warning line when MP3 cannot be decoded, and tells whether it can.
bool perevirytyMp3();
