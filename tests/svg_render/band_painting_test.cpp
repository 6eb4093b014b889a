// Band painting: the bands, painted at once on the threads of the global pool, give the pixels
// one painter gives over the whole picture, for scenes with layers, masks, blend modes, dashes,
// gradients and text crossing the bands' edges; each band is painted once, on a pool thread.
#include "render_helpers.h"
#include "test_dirs.h"

#include "svg/render/band_painting.h"
#include "svg/render/canvas.h"
#include "svg/render/scaling_transform.h"
#include "svg/svg_limits.h"

#include <QFile>
#include <QMutex>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace {
// Four bands of at least 64 rows for the pictures below, whatever the number of cores.
class FourPoolThreads {
public:
    // The pool is shared by the whole process, so the old limit is saved here and put back by the
    // destructor, even when a test returns early. A test declares this object first, before it
    // paints. With four threads a 300-row picture gives bands of 75 rows.
    FourPoolThreads() : previous(QThreadPool::globalInstance()->maxThreadCount()) {
        QThreadPool::globalInstance()->setMaxThreadCount(4);
    }
    ~FourPoolThreads() { QThreadPool::globalInstance()->setMaxThreadCount(previous); }

private:
    int previous;
};

// The reference for an exact comparison. Since not one pixel may differ, the image format, the
// transparent start, the render hints and the scaling here must match what paintInto() works with;
// a change to one side needs the same change on the other.
QImage paintedWithOnePainter(const ScalableImage& image, QSize size) {
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    Canvas canvas(painter, quietWarnings);
    // The scaling must be on the canvas before the image paints, because it affects only what is
    // drawn after it.
    ScalingTransform(QSizeF(size), image.viewport()).applyToCanvas(canvas);
    image.paint(canvas);
    return out;
}

// Shapes, a half transparent group, a mask, a non-separable blend and text lying across the
// edges of four bands of a 300 x 300 picture.
const char* const kAcrossBands = R"~(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="300">
    <defs><radialGradient id="glow"><stop offset="0" stop-color="#fffbe0"/><stop offset="1" stop-color="#ffa94d" stop-opacity="0.5"/></radialGradient>
      <mask id="hole"><rect width="300" height="300" fill="white"/><circle cx="150" cy="150" r="40" fill="#333"/></mask></defs>
    <rect width="300" height="300" fill="#8fd3ff"/>
    <g transform="rotate(17 150 150)" opacity="0.6"><rect x="40" y="30" width="220" height="240" fill="url(#glow)" stroke="#1d3557" stroke-width="9"/></g>
    <g mask="url(#hole)"><ellipse cx="150" cy="150" rx="120" ry="90" fill="#43aa8b"/></g>
    <g style="mix-blend-mode: hue"><circle cx="90" cy="190" r="70" fill="#f94144"/></g>
    <path d="M10 60 C 100 0 200 300 290 240" fill="none" stroke="#6a4c93" stroke-width="4" stroke-dasharray="9 5"/>
    <text x="150" y="78" text-anchor="middle" font-size="40" fill="#ffffff" stroke="#000" stroke-width="1.5">Bands</text>
</svg>)~";

// The SVG text of a case: the scene above or a fixture of tests/fixtures/svg_render.
QString sceneText(const char* name) {
    if (std::strcmp(name, "across_bands") == 0) {
        return QString::fromUtf8(kAcrossBands);
    }
    QFile file(testdirs::fixture(QStringLiteral("svg_render/%1.svg").arg(QLatin1String(name))));
    // This is an EXPECT because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

struct SceneCase {
    const char* name;
    QSize size;
};

class BandPainting : public ::testing::TestWithParam<SceneCase> {};

// Renders the same scene once with a single painter and once through paintInto(), then compares
// them pixel by pixel with no tolerance. A seam, a shifted dash or a layer cut off at a band's
// edge would show up as differing pixels.
TEST_P(BandPainting, GivesThePixelsOfOnePainter) {
    const FourPoolThreads threads;
    const SceneCase& c = GetParam();
    const ScalableImagePtr image = ScalableImage::fromSvgString(sceneText(c.name), quietWarnings);
    const QImage whole = paintedWithOnePainter(*image, c.size);
    QImage bands(c.size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so both pictures start from transparent; otherwise
    // uncovered areas would differ at random.
    bands.fill(Qt::transparent);
    image->paintInto(bands, quietWarnings);
    // Differences are counted and reported once. An expectation per pixel could print up to 333 *
    // 277 = 92,241 failures for one scene.
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            differing += whole.pixel(x, y) != bands.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0) << c.name;
}

const SceneCase kScenes[] = {
    {"across_bands", {300, 300}},     {"rects_strokes", {333, 277}},    {"paths_curves", {333, 277}},
    {"circles_polys", {333, 277}},    {"dashes", {333, 277}},           {"linear_gradients", {333, 277}},
    {"radial_gradients", {333, 277}}, {"groups_transforms", {333, 277}}, {"blend_modes", {333, 277}},
    {"blend_backdrops", {333, 277}},  {"masks_clips", {333, 277}},      {"mask_cycles", {333, 277}},
    {"opacity_gradients", {333, 277}}, {"text", {333, 277}},
};

// The scene names become part of the test names, so they may contain only letters, digits and
// underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(Scenes, BandPainting, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BandPainting, PaintsEachBandOnceOnAPoolThread) {
    const FourPoolThreads threads;
    QImage picture(100, 300, QImage::Format_ARGB32_Premultiplied);
    QMutex mutex;
    QList<QRect> bands;
    bool allOnPoolThreads = true;
    paintInBands(picture, [&](QPainter& painter) {
        // The callback runs on several pool threads at once, so the lock guards both the list and
        // the flag.
        const QMutexLocker lock(&mutex);
        // Each painter is clipped to its own band in the picture's coordinates, so the clip's
        // bounds tell which band this call is for.
        bands.append(painter.clipBoundingRect().toRect());
        allOnPoolThreads = allOnPoolThreads && QThreadPool::globalInstance()->contains(QThread::currentThread());
    });
    // Bands can finish in any order, so they are sorted from top to bottom before the comparison.
    std::sort(bands.begin(), bands.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    // The 300 rows split into four bands of 75, starting at 0, 75, 150 and 225. A gap, an overlap
    // or a band painted twice would change this list.
    EXPECT_EQ(bands, (QList<QRect>{{0, 0, 100, 75}, {0, 75, 100, 75}, {0, 150, 100, 75}, {0, 225, 100, 75}}));
    EXPECT_TRUE(allOnPoolThreads);
}

TEST(BandPainting, ThrowsABandsExceptionOnceAllBandsAreDone) {
    const FourPoolThreads threads;
    QImage picture(100, 300, QImage::Format_ARGB32_Premultiplied);
    // The counter is atomic because the bands increment it from different threads.
    QAtomicInt painted = 0;
    EXPECT_THROW(paintInBands(picture,
                              [&](QPainter& painter) {
                                  painted.fetchAndAddRelaxed(1);
                                  // Only the topmost band starts at row 0, so exactly one of the
                                  // four throws, after it has been counted.
                                  if (painter.clipBoundingRect().top() == 0) {
                                      throw std::runtime_error("band failed");
                                  }
                              }),
                 std::runtime_error);
    // All four bands were painted although one threw: the exception reaches the caller only after
    // the others are done. Leaving earlier would let running bands use the picture and the
    // captured counter after they are gone.
    EXPECT_EQ(painted.loadRelaxed(), 4);
}

TEST(BandPainting, EachWarningOfThePaintArrivesOnce) {
    const FourPoolThreads threads;
    SvgLimits limits;
    // The line is 300 long with a dash every 2 units, so it has 150 dashes, and even one band of
    // 75 rows covers about 37, well over 10. Each band thus has its own reason to warn, and
    // passing the warnings on unmerged would give four.
    limits.maxDashes = 10;
    // The limits are set before the image is parsed and stay in scope until it has been painted.
    const ScopedSvgLimits scoped(limits);
    // Every band sees more dashes than the limit.
    const ScalableImagePtr image = ScalableImage::fromSvgString(QStringLiteral(R"~(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="300">
        <line x1="20" y1="0" x2="20" y2="300" stroke="#000" stroke-width="2" stroke-dasharray="1 1"/></svg>)~"),
                                                                quietWarnings);
    QImage picture(40, 300, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QStringList warnings;
    // The list is filled without a lock, so the test relies on warnings being handed over one at a
    // time and not from several bands at once.
    image->paintInto(picture, [&](const QString& w) { warnings << w; });
    EXPECT_EQ(warnings, QStringList{QStringLiteral("    Drawing dashes solid where there would be more than 10")});
}
}  // namespace
