/*
 * Checks the narration player against a fake backend: tests call the player, then compare the
 * recorded commands, the log file and the loaded cues with what they expect. Where a position
 * matters, the test writes it straight into the fake's state. The later tests cover the pair of
 * shared players, which are reached through global getters. Those tests reset the globals with
 * setProgravachi(nullptr, nullptr), so nothing leaks from one test into the next.
 */
#include "fake_audio_backend.h"
#include "zvuk/mp3_check.h"
#include "zvuk/progravach.h"
#include "zvuk/progravachi.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const QString silence = "asset:///assets/igry/silent_2_seconds.mp3";

struct Player {
    Player() {
        auto backend = std::make_unique<FakeAudioPlayer>();
        // Taken before the move, which leaves backend null. The pointer is good only as long as
        // progravach keeps the player alive.
        fake = backend.get();
        progravach = std::make_unique<Progravach>(std::move(backend));
    }
    FakeAudioPlayer* fake;
    std::unique_ptr<Progravach> progravach;
};

// Writes the cue file beside the narration "t1_ukr.mp3" in `dir` and gives the narration's path.
QString narrationWithCues(const QTemporaryDir& dir, const QByteArray& cues) {
    QFile file(dir.filePath("t1_ukr.srt"));
    if (file.open(QIODevice::WriteOnly))
        file.write(cues);
    // The MP3 itself is never created: the cues are looked up by its path, and the fake player
    // opens no files.
    return dir.filePath("t1_ukr.mp3");
}

QString readLog() {
    QFile file(Progravach::logFilePath());
    // A log that does not exist reads as an empty string, so a test can delete it first and then
    // check that nothing was written.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct LeadInCase {
    const char* name;
    QVariant leadIn;
    bool silenceQueued;
};

class PlayLeadIn : public ::testing::TestWithParam<LeadInCase> {};

TEST_P(PlayLeadIn, QueuesSilenceOnlyForAPositiveNumber) {
    Player player;
    EXPECT_TRUE(player.progravach->play("/pkg/storage/audio/t1_ukr.mp3", GetParam().leadIn));
    // Two removals at index 0 empty a queue of up to two entries, such as silence and narration.
    // On this fresh player both return a RangeError, and play is still expected to carry on and
    // return true.
    QStringList expected = {"stop", "removeAt 0", "removeAt 0"};
    if (GetParam().silenceQueued)
        expected << "add " + silence;
    // Entry 0 is the silence when it was queued and the narration otherwise, so the same jump
    // starts both kinds of queue.
    expected << "add file:///pkg/storage/audio/t1_ukr.mp3" << "jumpTo 0" << "play";
    EXPECT_EQ(player.fake->commands, expected);
    EXPECT_TRUE(player.progravach->isPlaying());
}

// Only the sign and type of the value matter, not its size: 0.04 queues the same silence file as
// 3. The text "2" is refused although QVariant could convert it to a number, and NaN is refused as
// not positive.
INSTANTIATE_TEST_SUITE_P(Cases, PlayLeadIn, ::testing::Values(
    LeadInCase{"None", QVariant(), false},
    LeadInCase{"Zero", QVariant(0.0), false},
    LeadInCase{"NaN", QVariant(std::nan("")), false},
    LeadInCase{"Negative", QVariant(-1), false},
    LeadInCase{"NumberAsText", QVariant(QStringLiteral("2")), false},
    LeadInCase{"Positive", QVariant(0.04), true},
    LeadInCase{"PositiveInteger", QVariant(3), true}),
    [](const auto& info) { return std::string(info.param.name); });

struct MediumCase {
    const char* name;
    const char* path;
    const char* uri;
};

class PlayMedium : public ::testing::TestWithParam<MediumCase> {};

TEST_P(PlayMedium, EffectsStandInOnlyForTheirFileNames) {
    EXPECT_EQ(Progravach::narrationUri(QString::fromUtf8(GetParam().path)), QString::fromUtf8(GetParam().uri));
}

// Effects are looked for in the file name alone, so the folders "badri" and "goodwin" change
// nothing. The match is case sensitive and tried in the order good, bad, happy: "bad_good_ukr.mp3"
// gives good.mp3, and "happy_bad_ukr.mp3" gives bad.mp3.
INSTANTIATE_TEST_SUITE_P(Cases, PlayMedium, ::testing::Values(
    MediumCase{"WindowsPath", R"(C:\pkg\storage\audio\t1_ukr.mp3)", "file:///C:/pkg/storage/audio/t1_ukr.mp3"},
    MediumCase{"PosixPath", "/home/a/igry/5/materials/storage/audio/t1_ukr.mp3",
               "file:///home/a/igry/5/materials/storage/audio/t1_ukr.mp3"},
    MediumCase{"Good", "/m/storage/audio/good_ukr.mp3", "asset:///assets/igry/good.mp3"},
    MediumCase{"Bad", "/m/storage/audio/so_bad_ukr.mp3", "asset:///assets/igry/bad.mp3"},
    MediumCase{"Happy", "/m/storage/audio/happy_ukr.mp3", "asset:///assets/igry/happy.mp3"},
    MediumCase{"BadBeforeHappy", "/m/storage/audio/happy_bad_ukr.mp3", "asset:///assets/igry/bad.mp3"},
    MediumCase{"GoodBeforeBad", "/m/storage/audio/bad_good_ukr.mp3", "asset:///assets/igry/good.mp3"},
    MediumCase{"CaseSensitive", "/m/storage/audio/Good_ukr.mp3", "file:///m/storage/audio/Good_ukr.mp3"},
    MediumCase{"FolderNamedBadri", "/home/badri/igry/storage/audio/t1_ukr.mp3",
               "file:///home/badri/igry/storage/audio/t1_ukr.mp3"},
    MediumCase{"WindowsFolderGoodwin", R"(C:\Users\goodwin\igry\t1_ukr.mp3)",
               "file:///C:/Users/goodwin/igry/t1_ukr.mp3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Play, LoadsCuesBesideTheNarrationEvenWhenAnEffectStandsIn) {
    QTemporaryDir dir;
    for (const char* name : {"t1_ukr.srt", "good_ukr.srt"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each cue's text is the name of its own file, so the subtitle text tells which file was
        // loaded.
        file.write(QByteArray("1\n00:00:00,000 --> 00:00:05,000\n") + name + "\n");
    }
    Player player;
    player.progravach->play(dir.filePath("t1_ukr.mp3"));
    ASSERT_EQ(player.progravach->subtitles().size(), 1);
    EXPECT_EQ(player.progravach->subtitles()[0].text, "t1_ukr.srt");
    player.progravach->play(dir.filePath("good_ukr.mp3"));
    EXPECT_EQ(player.fake->commands.filter("add ").last(), "add asset:///assets/igry/good.mp3");
    EXPECT_EQ(player.progravach->subtitles()[0].text, "good_ukr.srt");
    // No cue file exists here, so the cues of the previous narration must be dropped rather than
    // kept.
    player.progravach->play(dir.filePath("absent_ukr.mp3"));
    EXPECT_TRUE(player.progravach->subtitles().isEmpty());
}

TEST(Play, FailuresAfterStopGoToTheLogAndTheCallEndsNormally) {
    // The log path is shared by the tests and outlives them, so old lines are removed before
    // counting.
    QFile::remove(Progravach::logFilePath());
    for (const char* step : {"add", "jumpTo", "play"}) {
        Player player;
        // One step fails per round, on a fresh player whose queue is still empty.
        player.fake->failing << step;
        EXPECT_TRUE(player.progravach->play("/pkg/t1_ukr.mp3"));
    }
    const QStringList lines = readLog().split('\n', Qt::SkipEmptyParts);
    // One line per round shows two things. The removeAt errors of the empty queue are not logged,
    // and play gives up at the first failed step: after a failed add, jumpTo 0 would fail as well
    // and add a fourth line.
    ASSERT_EQ(lines.size(), 3);
    // The pattern expects a space between the message and the line end.
    const QRegularExpression format(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}: (add|jumpTo|play) failed $)");
    for (const QString& line : lines)
        EXPECT_TRUE(format.match(line).hasMatch()) << line.toStdString();
}

TEST(Play, AFailedStopEndsTheCallWithoutALogLine) {
    QFile::remove(Progravach::logFilePath());
    Player player;
    player.fake->failing << "stop";
    EXPECT_FALSE(player.progravach->play("/pkg/t1_ukr.mp3"));
    // A failed stop comes before the queue is touched, so no removal or add may follow it.
    EXPECT_EQ(player.fake->commands, QStringList{"stop"});
    EXPECT_TRUE(readLog().isEmpty());
}

TEST(Play, OtherCommandsPassThroughAndKeepTheCues) {
    QTemporaryDir dir;
    Player player;
    player.progravach->play(narrationWithCues(dir, "1\n00:00:00,000 --> 00:00:05,000\nx\n"));
    // Drops the commands of the first play, so the comparison below sees only what the later calls
    // send.
    player.fake->commands.clear();
    player.progravach->playAsset("igry/vyhod_ukr.mp3");
    player.progravach->pause();
    EXPECT_FALSE(player.progravach->isPlaying());
    player.progravach->resume();
    player.progravach->stop();
    EXPECT_EQ(player.fake->commands,
              QStringList({"open asset:///assets/igry/vyhod_ukr.mp3", "pause", "play", "stop"}));
    // The cue of the earlier narration survives, since only play with a narration path replaces
    // the list.
    EXPECT_EQ(player.progravach->subtitles().size(), 1);
}

struct SubtitleCase {
    const char* name;
    QStringList entries;
    int currentIndex;
    qint64 positionUs;
    const char* text;
};

class GetSubtitle : public ::testing::TestWithParam<SubtitleCase> {};

TEST_P(GetSubtitle, ReadsThePositionOfTheNarrationEntry) {
    QTemporaryDir dir;
    Player player;
    player.progravach->play(
        narrationWithCues(dir, "1\n00:00:00,000 --> 00:00:01,000\nfirst\n\n2\n00:00:01,000 --> 00:00:02,000\nsecond\n"));
    // Play has to come first because it loads the cues. The state it left is then overwritten, so
    // each case picks its own queue, entry and position.
    player.fake->current.entries = GetParam().entries;
    player.fake->current.currentIndex = GetParam().currentIndex;
    player.fake->current.positionUs = GetParam().positionUs;
    EXPECT_EQ(player.progravach->getSubtitle(), QString::fromUtf8(GetParam().text));
}

const QStringList oneEntry = {"file:///t1_ukr.mp3"};
const QStringList withLeadIn = {silence, "file:///t1_ukr.mp3"};

// Positions are cut down to whole milliseconds and both cue bounds are exclusive. 999'999 µs
// becomes 999 ms and still shows "first", while 1'000'000 µs is 1000 ms, the end of one cue and
// the start of the next, and shows nothing. With a lead-in queued, entry 0 is the silence and has
// no text, and the position in entry 1 counts from the narration's own start.
INSTANTIATE_TEST_SUITE_P(Cases, GetSubtitle, ::testing::Values(
    SubtitleCase{"AtStartOfFirstCue", oneEntry, 0, 0, ""},
    SubtitleCase{"OneMillisecondIn", oneEntry, 0, 1000, "first"},
    SubtitleCase{"MicrosecondsTruncated", oneEntry, 0, 999'999, "first"},
    SubtitleCase{"AtSharedBoundary", oneEntry, 0, 1'000'000, ""},
    SubtitleCase{"SecondCue", oneEntry, 0, 1'500'000, "second"},
    SubtitleCase{"DuringLeadIn", withLeadIn, 0, 500'000, ""},
    SubtitleCase{"AfterLeadIn", withLeadIn, 1, 500'000, "first"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Players, AreCreatedTogetherOrNotAtAll) {
    setProgravachi(nullptr, nullptr);
    FakeAudioBackend refusing;
    // The first player can be made and the second cannot, so neither may be published.
    refusing.playersLeft = 1;
    stvorytyProgravachi(refusing);
    EXPECT_EQ(progravachOzvuchen(), nullptr);
    FakeAudioBackend failing;
    failing.initialiseFails = true;
    stvorytyProgravachi(failing);
    EXPECT_EQ(progravachZvukiv(), nullptr);

    FakeAudioBackend backend;
    stvorytyProgravachi(backend);
    EXPECT_NE(progravachOzvuchen(), nullptr);
    EXPECT_NE(progravachZvukiv(), progravachOzvuchen());
    // Each of the two players initialises the backend once.
    EXPECT_EQ(backend.initialisations, 2);
    EXPECT_EQ(progravachOzvuchen()->getSubtitle(), "");
    // The getters return plain pointers and setProgravachi deletes nothing, so the test takes
    // ownership here. The globals are cleared on the next line, before these owners delete the
    // players at the end of the scope.
    std::unique_ptr<Progravach> ozvuchen(progravachOzvuchen()), zvukiv(progravachZvukiv());
    setProgravachi(nullptr, nullptr);
}

TEST(Players, MadeOnFirstNeedOnlyWhenNoneWereSet) {
    FakeAudioBackend backend;
    stvorytyProgravachiZaPotreby(backend);
    // Handing over the backend makes nothing yet. The first getter call below creates both
    // players, and later calls return the same ones, so the count stays at 2.
    EXPECT_EQ(backend.initialisations, 0);
    Progravach* zvukiv = progravachZvukiv();
    ASSERT_NE(zvukiv, nullptr);
    EXPECT_NE(progravachOzvuchen(), nullptr);
    EXPECT_EQ(progravachZvukiv(), zvukiv);
    EXPECT_EQ(backend.initialisations, 2);
    std::unique_ptr<Progravach> ozvuchen(progravachOzvuchen()), zvukivOwned(zvukiv);

    // Players a test puts in stand; the backend is never asked.
    FakeAudioBackend unused;
    stvorytyProgravachiZaPotreby(unused);
    setProgravachi(ozvuchen.get(), zvukiv);
    EXPECT_EQ(progravachOzvuchen(), ozvuchen.get());
    EXPECT_EQ(unused.initialisations, 0);
    setProgravachi(nullptr, nullptr);
    // Setting null also cancels creation on need; otherwise this getter would make new players
    // from the backend handed over above, which is a local of this test.
    EXPECT_EQ(progravachOzvuchen(), nullptr);
}

TEST(Mp3Check, NamesWhatIsMissing) {
    // The result is empty when nothing is missing; otherwise its text names the package to
    // install.
    EXPECT_FALSE(opysatyNestachuMp3({true, true}));
    EXPECT_TRUE(opysatyNestachuMp3({true, false})->contains("gstreamer1.0-libav"));
    EXPECT_TRUE(opysatyNestachuMp3({false, false})->contains("gstreamer1.0-plugins-good"));
}

}  // namespace
