// A subtitle file beside a downloaded narration: read into cues, then asked for the cue at a few
// moments, as the subtitle overlay does while the narration plays.
#include "fuzz_entry.h"

#include "zvuk/subtitle.h"

#include <cstdlib>

int fuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    const QList<Subtitle> cues = parseSubtitleBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const Subtitle& cue : cues) {
        if (cue.text.contains(u'\n') || cue.text.contains(u'\r'))
            std::abort();  // a cue is one line
        subtitleAt(cues, cue.start + 1);
        subtitleAt(cues, cue.end - 1);
    }
    subtitleAt(cues, 0);
    return 0;
}
