#include "dovzhyna_mp3.h"

namespace {

struct Kadr {
    qsizetype bytes = 0;
    int samples = 0;
    int rate = 0;
};

// The MPEG audio frame whose header begins at `at`, if one does.
std::optional<Kadr> kadr(const QByteArray& data, qsizetype at) {
    if (at + 4 > data.size()) return std::nullopt;
    const auto b = [&](int i) { return quint8(data[at + i]); };
    if (b(0) != 0xFF || (b(1) & 0xE0) != 0xE0) return std::nullopt;
    const int version = (b(1) >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    const int layer = (b(1) >> 1) & 3;    // 1: III, 2: II, 3: I
    const int bitrateIndex = b(2) >> 4, rateIndex = (b(2) >> 2) & 3, padding = (b(2) >> 1) & 1;
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return std::nullopt;
    static constexpr int rates[3] = {44100, 48000, 32000};
    static constexpr int kbps[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},   // MPEG 1, layer I
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},      // layer II
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},      // layer III
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},      // MPEG 2 and 2.5, layer I
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},           // layers II and III
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    const bool mpeg1 = version == 3;
    const int layerIndex = 3 - layer;  // 0: I, 1: II, 2: III
    const int rate = rates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    const int bitrate = kbps[mpeg1 ? 0 : 1][layerIndex][bitrateIndex] * 1000;
    Kadr k;
    k.rate = rate;
    if (layerIndex == 0) {
        k.samples = 384;
        k.bytes = (12 * bitrate / rate + padding) * 4;
    } else {
        k.samples = layerIndex == 2 && !mpeg1 ? 576 : 1152;
        k.bytes = qsizetype(k.samples / 8) * bitrate / rate + padding;
    }
    return k.bytes > 4 ? std::optional(k) : std::nullopt;
}

// Where the audio begins: after an ID3v2 tag, when there is one.
qsizetype pochatok(const QByteArray& data) {
    if (data.size() < 10 || !data.startsWith("ID3")) return 0;
    qsizetype size = 0;
    for (int i = 6; i < 10; ++i) size = (size << 7) | (quint8(data[i]) & 0x7F);
    return 10 + size + ((quint8(data[5]) & 0x10) ? 10 : 0);
}

}  // namespace

std::optional<qint64> dovzhynaMp3(const QByteArray& data) {
    qsizetype at = pochatok(data);
    // Past junk before the first frame: the first place where two frames follow each other.
    while (at + 4 <= data.size()) {
        const auto first = kadr(data, at);
        if (first && (at + first->bytes == data.size() || kadr(data, at + first->bytes))) break;
        ++at;
    }
    double seconds = 0;
    bool any = false;
    while (const auto k = kadr(data, at)) {
        if (at + k->bytes > data.size()) break;  // a cut last frame does not play
        seconds += double(k->samples) / k->rate;
        at += k->bytes;
        any = true;
    }
    if (!any) return std::nullopt;
    return qint64(seconds * 1000 + 0.5);
}
