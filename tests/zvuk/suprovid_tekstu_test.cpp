/*
 * Checks the subtitle overlay against a narration player with a fake backend. The fixture loads
 * one cue and publishes the player through the global setter, where the overlay finds it. Tests
 * then move the fake position, call refresh and look at the text, the height and the painted
 * pixels.
 */
#include "fake_audio_backend.h"
#include "zvuk/progravachi.h"
#include "zvuk/qml/suprovid_tekstu.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SuprovidTekstu : public ::testing::Test {
protected:
    void SetUp() override {
        QFile cues(dir.filePath("t1_ukr.srt"));
        ASSERT_TRUE(cues.open(QIODevice::WriteOnly));
        cues.write("1\n00:00:00,000 --> 00:00:05,000\nСлухай уважно\n");
        cues.close();
        auto backend = std::make_unique<FakeAudioPlayer>();
        fake = backend.get();
        narration = std::make_unique<Progravach>(std::move(backend));
        narration->play(dir.filePath("t1_ukr.mp3"));
        setProgravachi(narration.get(), nullptr);
    }
    void TearDown() override {
        // Runs before the fixture's members are destroyed, so the global never points to a deleted
        // player.
        setProgravachi(nullptr, nullptr);
    }

    QTemporaryDir dir;
    FakeAudioPlayer* fake = nullptr;
    std::unique_ptr<Progravach> narration;
};

TEST_F(SuprovidTekstu, RefreshesOnlyWhileSubtitlesAreOn) {
    Suprovid_tekstu overlay;
    EXPECT_FALSE(overlay.refreshing());
    overlay.setUvimkneno(true);
    EXPECT_TRUE(overlay.refreshing());
    overlay.setUvimkneno(false);
    EXPECT_FALSE(overlay.refreshing());
}

TEST_F(SuprovidTekstu, ShowsTheCueAsBlackTextWithAWhiteHalo) {
    Suprovid_tekstu overlay;
    overlay.setUvimkneno(true);
    overlay.setWidth(1066);
    // Position 0 lies exactly on the cue's start, which does not count as inside it.
    EXPECT_EQ(overlay.text(), "");
    EXPECT_EQ(overlay.implicitHeight(), 0);

    fake->current.positionUs = 1'000'000;
    overlay.refresh();
    EXPECT_EQ(overlay.text(), "Слухай уважно");
    EXPECT_GE(overlay.implicitHeight(), 50);

    // Given more height than the text needs, the text sits on the bottom edge.
    overlay.setHeight(200);
    QImage image(1066, 200, QImage::Format_ARGB32_Premultiplied);
    // A transparent start lets the alpha test below tell painted pixels from untouched ones.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    overlay.paint(&painter);
    painter.end();
    int black = 0, white = 0, top = image.height();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // qRgb gives full opacity, so half-transparent pixels at smoothed edges count as
            // neither black nor white.
            black += pixel == qRgb(0, 0, 0);
            white += pixel == qRgb(255, 255, 255);
            if (qAlpha(pixel) > 0)
                top = qMin(top, y);
        }
    }
    EXPECT_GT(black, 500);
    EXPECT_GT(white, black);  // the 20-wide halo is wider than the strokes of the letters
    // With an implicit height of 60, for example, nothing may be painted above row 140.
    EXPECT_GE(top, 200 - overlay.implicitHeight());

    // One second past the cue's end, so refresh must clear the text.
    fake->current.positionUs = 6'000'000;
    overlay.refresh();
    EXPECT_EQ(overlay.text(), "");
}

}  // namespace
