// Our renderings of small fixtures against librsvg's rsvg-convert, compared with an
// anti-aliasing-tolerant rule.
#include "pixel_compare.h"
#include "test_dirs.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {
// The size is given to both programs, so their pictures can be compared pixel by pixel.
struct PeerCase {
    const char* fixture;
    QSize size;
    // Why the two renderers differ by design, or null when they must match.
    const char* differsBecause;
};

const PeerCase kCases[] = {
    {"rects_strokes", {200, 120}, nullptr},
    {"paths_curves", {200, 120}, nullptr},
    {"circles_polys", {200, 120}, nullptr},
    {"dashes", {200, 120}, nullptr},
    {"hostile_dashes", {200, 120}, nullptr},
    {"linear_gradients", {200, 120}, nullptr},
    {"radial_gradients", {200, 120}, nullptr},
    {"groups_transforms", {200, 120}, nullptr},
    {"blend_modes", {240, 60}, nullptr},
    {"blend_backdrops", {240, 60}, nullptr},
    {"masks_clips", {200, 120}, nullptr},
    {"mask_cycles", {200, 120}, nullptr},
    {"opacity_gradients", {200, 120}, nullptr},
    // Glyphs come from different shapers and rasterisers (QTextLayout vs Pango/cairo, hinting).
    {"text", {200, 120}, "glyph shaping and rasterisation differ between Qt and Pango"},
};

// Reports a failure itself, with the program's error output, and returns false so that the caller
// can stop with ASSERT_TRUE.
bool run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    // The wait of up to 60 seconds also returns false when the program could not be started. The
    // exit status comes before the code because the code means nothing after a crash.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

class PeerComparison : public ::testing::TestWithParam<PeerCase> {};

TEST_P(PeerComparison, MatchesRsvgConvertWithinTolerance) {
    const PeerCase& c = GetParam();
    // The peer is optional: without it the case counts as skipped, not as failed.
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    if (rsvg.isEmpty()) {
        GTEST_SKIP() << "rsvg-convert is not installed";
    }
    const QString in = testdirs::fixture(QStringLiteral("svg_render/%1.svg").arg(c.fixture));
    const QString outDir = testdirs::binaryDir() + QStringLiteral("/svg_render_peer");
    QDir().mkpath(outDir);
    // File names carry the fixture's name, so cases do not overwrite each other's pictures and
    // both stay behind to be looked at.
    const QString ours = outDir + QStringLiteral("/%1_ours.png").arg(c.fixture);
    const QString theirs = outDir + QStringLiteral("/%1_rsvg.png").arg(c.fixture);
    const QString size = QStringLiteral("%1x%2").arg(c.size.width()).arg(c.size.height());
    ASSERT_TRUE(run(QStringLiteral(SVGRENDER_PATH), {in, ours, QStringLiteral("--size"), size}));
    ASSERT_TRUE(run(rsvg, {QStringLiteral("-w"), QString::number(c.size.width()), QStringLiteral("-h"),
                           QString::number(c.size.height()), in, QStringLiteral("-o"), theirs}));
    const QImage a(ours), b(theirs);
    // A file that cannot be read gives a null image of size 0 x 0, so the size checks catch that
    // too.
    ASSERT_EQ(a.size(), c.size);
    ASSERT_EQ(b.size(), c.size);
    const PixelComparison result = comparePixels(a, b);
    // A fixture that differs by design must still render in both programs at the right size; just
    // the pixel verdict is replaced by a note in the test report.
    if (c.differsBecause != nullptr) {
        RecordProperty("differs_by_design", c.differsBecause);
        return;
    }
    // For 200 x 120, which is 24,000 pixels, up to 24,000 / 400 = 60 may be unexcused at threshold
    // 16.
    EXPECT_TRUE(result.passes(qsizetype(a.width()) * a.height())) << c.fixture << ": " << result.describe().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PeerComparison, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.fixture); });

// Runs without a size option and without the peer. The larger side sets the scale, 8192 / 40000 =
// 0.2048, so the height becomes 10000 x 0.2048 = 2048. Fitting is a warning, not an error, hence
// the exit code 0.
TEST(Svgrender, AnOversizedPictureIsFittedWithAWarning) {
    const QString in = testdirs::fixture(QStringLiteral("svg_render/oversized.svg"));
    const QString out = testdirs::binaryDir() + QStringLiteral("/svg_render_peer/oversized_ours.png");
    // Creates the folder itself, since this test may run alone.
    QDir().mkpath(testdirs::binaryDir() + QStringLiteral("/svg_render_peer"));
    QProcess process;
    process.start(QStringLiteral(SVGRENDER_PATH), {in, out});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(QString::fromLocal8Bit(process.readAllStandardError())
                    .contains(QStringLiteral("svgrender: a picture of 40000 x 10000 is drawn fitted into 8192 x 8192")));
    EXPECT_EQ(QImage(out).size(), QSize(8192, 2048));
}
}  // namespace
