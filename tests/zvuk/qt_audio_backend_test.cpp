// Plays real MP3 files through Qt Multimedia (GStreamer). Without a sound device Qt Multimedia
// plays into a null sink, so the position advances here as on a desktop.
#include "zvuk/mp3_check.h"
#include "zvuk/progravach.h"
#include "zvuk/qt_audio_backend.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class QtAudio : public ::testing::Test {
protected:
    void SetUp() override {
        if (!zapytatyMp3().mp3Decodable)
            GTEST_SKIP() << "this machine has no GStreamer MP3 decoder: "
                         << opysatyNestachuMp3(zapytatyMp3())->toStdString();
        progravach = Progravach::daiObject(backend);
        ASSERT_TRUE(progravach);
    }

    // A 1.5 s tone beside cues every 100 ms whose texts are their start times.
    QString tone() {
        const QString path = dir.filePath("t1_ukr.mp3");
        if (!QFile::exists(path)) {
            QFile::copy(QStringLiteral(BRINZOLA_TEST_TONE_MP3), path);
            QFile cues(dir.filePath("t1_ukr.srt"));
            if (cues.open(QIODevice::WriteOnly)) {
                for (int start = 0; start < 3000; start += 100)
                    cues.write(QStringLiteral("%1\n00:00:%2 --> 00:00:%3\n%4\n\n")
                                   .arg(start / 100 + 1).arg(start / 1000.0).arg((start + 100) / 1000.0)
                                   .arg(start).toUtf8());
            }
        }
        return path;
    }

    QTemporaryDir dir;

    QtAudioBackend backend;
    std::unique_ptr<Progravach> progravach;
};

TEST_F(QtAudio, ResolvesAssetsToResourcesAndFilesToPaths) {
    EXPECT_EQ(QtAudioBackend::resolve("asset:///assets/igry/good.mp3"), QUrl("qrc:/assets/igry/good.mp3"));
    EXPECT_EQ(QtAudioBackend::resolve("file:///home/a #1/t1_ukr.mp3"),
              QUrl::fromLocalFile("/home/a #1/t1_ukr.mp3"));
    EXPECT_TRUE(QtAudioBackend::resolve("http://example.org/a.mp3").isEmpty());
}

TEST_F(QtAudio, PlaysAFileAndThePositionAdvances) {
    ASSERT_TRUE(QFile::exists(tone()));
    progravach->play(tone());
    EXPECT_TRUE(progravach->isPlaying());
    QElapsedTimer clock;
    clock.start();
    qint64 reached = 0;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        reached = progravach->getSubtitle().toLongLong();  // cue texts are the cue's start
        return reached >= 500;
    }, 10000)) << "the cue at 0.5 s never showed";
    EXPECT_GE(clock.elapsed(), 400) << "the position ran ahead of the clock";
    progravach->pause();
    EXPECT_FALSE(progravach->isPlaying());
}

TEST_F(QtAudio, LeadInSilenceFromResourcesPlaysFirst) {
    progravach->play(tone(), 1.0);
    EXPECT_EQ(progravach->getSubtitle(), "");
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !progravach->getSubtitle().isEmpty(); }, 15000))
        << "the narration never followed the silence";
    EXPECT_GE(clock.elapsed(), 1500) << "the two seconds of silence were skipped";
    progravach->stop();
    EXPECT_FALSE(progravach->isPlaying());
}

TEST_F(QtAudio, MissingFilesAndAssetsPlayNothingWithoutHanging) {
    QElapsedTimer clock;
    clock.start();
    progravach->play(dir.filePath("absent_ukr.mp3"));
    progravach->playAsset("igry/absent.mp3");
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(progravach->getSubtitle(), "");
    // The player is not left stuck on them: a real narration right after plays.
    progravach->play(tone());
    // A busy machine may take long to set up the pipeline; only a minute without sound is a hang.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !progravach->getSubtitle().isEmpty(); }, 60000))
        << "the player hung on the missing media";
}

}  // namespace
