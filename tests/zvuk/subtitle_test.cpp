/*
 * Checks how cue files are read and how a cue is found for a position. Parsing tests write bytes
 * to a temporary .srt file, pass the matching .mp3 path and compare the whole cue list, so a wrong
 * time, text or count fails. Lookup tests need no file and search a fixed list.
 */
#include "zvuk/subtitle.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* name;
    QByteArray srt;
    QList<Subtitle> cues;
};

// Times are in milliseconds: 00:01:02,345 is 60000 + 2000 + 345 = 62345. Markup such as <b> stays
// in the text.
const QList<Subtitle> twoCues = {{1000, 2500, "Привіт"}, {62345, 63000, "Друга <b>фраза</b>"}};
// Ends right after the last text, so each case can add its own ending.
const QByteArray twoCueBlocks =
    "1\n00:00:01,000 --> 00:00:02,500\nПривіт\n\n2\n00:01:02,345 --> 00:01:03,000\nДруга <b>фраза</b>";

class ParseSubtitles : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseSubtitles, ReadsBlocksOfFourLinesOrNothing) {
    QTemporaryDir dir;
    QFile file(dir.filePath("t1_ukr.srt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().srt);
    // Closing flushes the bytes to disk; the parser opens the file by itself.
    file.close();
    EXPECT_EQ(parseSubtitles(dir.filePath("t1_ukr.mp3")), GetParam().cues);
}

// A cue takes four lines: number, times, text, blank. The number is not checked, so a byte order
// mark there does no harm. One bad block discards the whole file, including the good cues before
// it. A second text line shifts the rhythm: the next block starts at the blank line and finds "2"
// where the times should be. 9999999999999999 hours is about 3.6e22 ms, beyond the 64-bit limit of
// about 9.2e18.
INSTANTIATE_TEST_SUITE_P(Cases, ParseSubtitles, ::testing::Values(
    ParseCase{"NoLineEndAfterLastText", twoCueBlocks, twoCues},
    ParseCase{"BlankLineAfterLastCue", twoCueBlocks + "\n\n", twoCues},
    ParseCase{"LineEndRightAfterLastText", twoCueBlocks + "\n", twoCues},
    ParseCase{"WindowsAndOldMacLineEnds",
              "1\r\n00:00:01,000 --> 00:00:02,500\r\nПривіт\r\n\r2\r00:01:02,345 --> 00:01:03,000\r"
              "Друга <b>фраза</b>\r\n", twoCues},
    ParseCase{"ByteOrderMarkInNumberLine", "\xEF\xBB\xBF" + twoCueBlocks, twoCues},
    ParseCase{"PointForCommaFractionAndSpaces",
              "1\n 00 : 00 : 01.5 --> 0:0:2,25 --> junk\nx\n", {{1500, 2250, "x"}}},
    ParseCase{"ShortLastBlockOfOneLine", twoCueBlocks + "\n\n3", {}},
    ParseCase{"ShortLastBlockOfTwoLines", twoCueBlocks + "\n\n3\n00:00:04,000 --> 00:00:05,000", {}},
    ParseCase{"TwoLineCueTextBreaksRhythm",
              "1\n00:00:01,000 --> 00:00:02,000\nline one\nline two\n\n"
              "2\n00:00:03,000 --> 00:00:04,000\nnext\n", {}},
    ParseCase{"NoArrow", "1\n00:00:01,000 - 00:00:02,000\nx\n", {}},
    ParseCase{"TimeWithTwoPieces", "1\n00:01,000 --> 00:00:02,000\nx\n", {}},
    ParseCase{"HoursNotANumber", "1\nab:00:01,000 --> 00:00:02,000\nx\n", {}},
    ParseCase{"InfiniteSeconds", "1\n00:00:inf --> 00:00:02,000\nx\n", {}},
    ParseCase{"HoursBeyond64Bits", "1\n9999999999999999:00:01,000 --> 00:00:02,000\nx\n", {}},
    ParseCase{"NotUtf8", "1\n00:00:01,000 --> 00:00:02,000\n\xC3\x28\n", {}},
    ParseCase{"EmptyFile", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseSubtitlesFile, MissingFileGivesNoCuesAndOnlyFirstMp3IsReplaced) {
    QTemporaryDir dir;
    EXPECT_TRUE(parseSubtitles(dir.filePath("absent_ukr.mp3")).isEmpty());

    QFile file(dir.filePath("a.srt.mp3"));  // ".mp3.mp3" → ".srt.mp3"
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1\n00:00:00,000 --> 00:00:01,000\nx\n");
    file.close();
    EXPECT_EQ(parseSubtitles(dir.filePath("a.mp3.mp3")).size(), 1);
}

struct LookupCase {
    qint64 positionMs;
    const char* text;
};

class SubtitleAt : public ::testing::TestWithParam<LookupCase> {};

TEST_P(SubtitleAt, StrictBoundsAndFirstCueWins) {
    const QList<Subtitle> cues = {{1000, 3000, "first"}, {2000, 4000, "second"}, {5000, 6000, "third"}};
    EXPECT_EQ(subtitleAt(cues, GetParam().positionMs), QString::fromUtf8(GetParam().text));
}

// A cue shows while start < position < end. At 3000 the first cue has ended, and the second, from
// 2000 to 4000, takes over.
INSTANTIATE_TEST_SUITE_P(Cases, SubtitleAt, ::testing::Values(
    LookupCase{0, ""}, LookupCase{1000, ""}, LookupCase{1001, "first"},
    LookupCase{2500, "first"},   // overlap: the earlier cue in the file
    LookupCase{2999, "first"}, LookupCase{3000, "second"}, LookupCase{4000, ""},
    LookupCase{4500, ""}, LookupCase{5999, "third"}, LookupCase{6000, ""}));

}  // namespace
