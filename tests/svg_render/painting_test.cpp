// Painting: dashing, group layers and blend modes, masks, text placement and decoration.
#include "render_helpers.h"

#include "svg/render/canvas.h"
#include "svg/render/scaling_transform.h"
#include "svg/render/si_group.h"
#include "svg/render/si_path.h"
#include "svg/render/si_text.h"
#include "svg/svg_limits.h"

#include <gtest/gtest.h>

namespace {
using Segments = QList<std::pair<double, double>>;

// Paints into a transparent image, collecting what painting warns about.
QImage paintWarning(const QString& svg, QSize size, QStringList& warnings) {
    // Loading gets a handler of its own, so the caller's list holds only what the canvas reports.
    const ScalableImagePtr image = ScalableImage::fromSvgString(svg, quietWarnings);
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    {
        // The inner block destroys the canvas and then the painter before the image is returned,
        // so nothing is still painting on it when the caller reads pixels.
        QPainter painter(&out);
        painter.setRenderHint(QPainter::Antialiasing);
        Canvas canvas(painter, [&](const QString& w) { warnings << w; });
        // The scaling has to be on the canvas before the image paints, as it maps the picture's
        // viewport onto the requested size.
        ScalingTransform(QSizeF(size), image->viewport()).applyToCanvas(canvas);
        image->paint(canvas);
    }
    return out;
}

// Gives the largest gap in one channel of one pixel, not a sum or a mean, so a single bad pixel
// shows. The loops follow the size of `a`, so `b` must be at least as large.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int shift : {0, 8, 16, 24}) {
                largest = std::max(largest, std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)));
            }
        }
    }
    return largest;
}

// Expected segments are start and end distances from the beginning of a path of the given length,
// with the last one cut off at that length.
struct DashCase {
    const char* name;
    double length;
    QList<double> dashes;
    double offset;
    Segments expected;
};

class Dashing : public ::testing::TestWithParam<DashCase> {};

TEST_P(Dashing, DrawsTheExpectedSegments) {
    const DashCase& c = GetParam();
    // Exact comparison of doubles works here because the inputs are small whole numbers, whose
    // sums and differences carry no rounding.
    EXPECT_EQ(SIPath::dashSegments(c.length, c.dashes, c.offset), c.expected);
}

// With offset 2 the pattern starts 2 into its first dash: 3 are left, then a gap to 8, a dash to
// 13, a gap to 18 and a dash cut at 20. Offset -1 starts in the last unit of the gap, so the first
// dash begins at 1. Three entries 3, 1, 2 act as 3, 1, 2, 3, 1, 2, which turns the second 3 into a
// gap, 6..9. Dashes that sum to zero give an empty list, which stands for "no dashing" and not for
// "draw nothing".
INSTANTIATE_TEST_SUITE_P(
    Patterns, Dashing,
    ::testing::Values(DashCase{"offset2", 20, {5, 5}, 2, {{0, 3}, {8, 13}, {18, 20}}},
                      DashCase{"noOffset", 20, {5, 5}, 0, {{0, 5}, {10, 15}}},
                      DashCase{"negativeOffset", 12, {4, 2}, -1, {{1, 5}, {7, 11}}},
                      DashCase{"oddCountRepeatsTwice", 16, {3, 1, 2}, 0, {{0, 3}, {4, 6}, {9, 10}, {12, 15}}},
                      DashCase{"zeroSumIsSolidElsewhere", 10, {0, 0}, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the empty list in the table above: the whole line must appear. It is 4 wide
// around y 5, so row 5 is fully covered and its alpha is a full 255.
TEST(Dashing, ZeroSumDashesStrokeSolid) {
    const QImage image = renderSvg(QStringLiteral(R"~(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10">
        <line x1="0" y1="5" x2="40" y2="5" stroke="#000" stroke-width="4" stroke-dasharray="0 0"/></svg>)~"),
                                   QSize(40, 10));
    for (int x = 2; x < 38; x += 3) {
        EXPECT_EQ(pixelAt(image, x, 5).alpha(), 255) << "x = " << x;
    }
}

// The line is 2000 long with a period of 7, so it has about 286 dashes, far beyond the limit of
// 40, while the 40 pixels in view hold only about six. Dashing just the visible part must keep the
// phase that the hidden part would have given it.
TEST(Dashing, PastTheLimitOnlyTheDashesInViewAreDrawnAndLookTheSame) {
    const QString svg = QStringLiteral(R"~(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10">
        <line x1="-1000" y1="5" x2="1000" y2="5" stroke="#000" stroke-width="2" stroke-dasharray="4 3"
              stroke-dashoffset="1"/></svg>)~");
    // Rendered before the limit is lowered, so that it can serve as the reference.
    const QImage whole = renderSvg(svg, QSize(40, 10));
    SvgLimits limits;
    limits.maxDashes = 40;
    const ScopedSvgLimits scoped(limits);
    QStringList warnings;
    const QImage inView = paintWarning(svg, QSize(40, 10), warnings);
    // No warning is due, because leaving out dashes beyond the picture's edge changes nothing that
    // can be seen.
    EXPECT_TRUE(warnings.isEmpty());
    // A difference of 2 in a channel leaves room for rounding at the anti-aliased ends of the
    // dashes; a shift in phase would differ by far more.
    EXPECT_LE(largestDifference(whole, inView), 2);
    // With the dash offset of 1 the pattern position at x 1 is 1002, and 1002 mod 7 is 1, within
    // the dash 0..4. At x 5 it is 1006, which leaves 6 - 1 = 5, within the gap 4..7.
    EXPECT_EQ(pixelAt(inView, 1, 5).alpha(), 255);  // 1001 along the line: inside a dash
    EXPECT_EQ(pixelAt(inView, 5, 5).alpha(), 0);    // 1005: in a gap
}

// Two lines hit the limit in one painting, to show that the second adds no further warning.
TEST(Dashing, TooManyDashesInViewStrokeSolidWithOneWarning) {
    SvgLimits limits;
    limits.maxDashes = 20;
    const ScopedSvgLimits scoped(limits);
    QStringList warnings;
    const QImage image = paintWarning(QStringLiteral(R"~(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10">
        <line x1="0" y1="2" x2="40" y2="2" stroke="#000" stroke-width="2" stroke-dasharray="1 1"/>
        <line x1="0" y1="7" x2="40" y2="7" stroke="#000" stroke-width="2" stroke-dasharray="1 1"/></svg>)~"),
                                      QSize(40, 10), warnings);
    // The whole list is compared, so the text, its four leading spaces and the count of one all
    // matter; the 20 in it is the limit set above.
    EXPECT_EQ(warnings, QStringList{QStringLiteral("    Drawing dashes solid where there would be more than 20")});
    // Row 7 belongs to the second line, which must still be drawn solid after the warning has been
    // given.
    for (int x = 1; x < 39; ++x) {
        EXPECT_EQ(pixelAt(image, x, 7).alpha(), 255) << "x = " << x;
    }
}

TEST(GroupLayers, LayersPastTheBudgetLeaveTheirContentOutWithOneWarning) {
    SvgLimits limits;
    // This is 1,048,576 bytes. One 400 x 400 layer at 4 bytes a pixel takes 640,000; a second open
    // at the same time would make 1,280,000.
    limits.maxLayerBytes = 1 << 20;
    const ScopedSvgLimits scoped(limits);
    QStringList warnings;
    // The outer layer takes 640 kB of the 400 x 400 picture; neither inner one fits beside it.
    const QImage image = paintWarning(QStringLiteral(R"~(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400">
        <g opacity="0.5"><rect width="400" height="100" fill="#0000ff"/>
          <g opacity="0.5"><rect y="100" width="400" height="300" fill="#ff0000"/></g>
          <g opacity="0.5"><rect y="100" width="400" height="300" fill="#00ff00"/></g></g></svg>)~"),
                                      QSize(400, 400), warnings);
    EXPECT_EQ(warnings, QStringList{QStringLiteral("    Ignoring layers beyond 1 MB")});
    // The outer layer fits and is shown as usual: blue at half opacity, 0.5 x 255 = 127.5.
    EXPECT_EQ(pixelAt(image, 200, 50).blue(), 255);
    EXPECT_NEAR(pixelAt(image, 200, 50).alpha(), 128, 1);
    // Content whose layer is refused is left out altogether, not painted straight into the outer
    // layer, where it would appear without its own opacity.
    EXPECT_EQ(pixelAt(image, 200, 300).alpha(), 0);
}

// Builds the group by hand, without parsing, so that the canvas can be asked afterwards whether
// its saves and restores balance.
TEST(GroupLayers, OpacityAndBlendModeOpenTwoLayersAndRestoreBoth) {
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    // The backdrop must be in place first, since multiply depends on what the group is laid over.
    image.fill(QColor(255, 0, 0));
    QPainter painter(&image);
    Canvas canvas(painter);
    auto path = std::make_shared<const CanvasPath>([] {
        QPainterPath p;
        p.addRect(0, 0, 20, 20);
        return p;
    }());
    SIPaint green;
    green.fillColor = SIColor::value(0xff00ff00u);
    auto child = std::make_shared<const SIPath>(path, std::make_shared<const SIPaint>(green));
    const SIGroup group({child}, 128, SIBlendMode::multiply, std::nullopt);
    group.paint(canvas, 0xff000000u);
    // An opacity of 128 together with a blend mode needs more than one save; a restore left out
    // would show here as a count above zero.
    EXPECT_EQ(canvas.saveCount(), 0);
    // Ends painting before the pixels are read; the canvas must not be used after this.
    painter.end();
    // Green multiplied onto red is black, shown at half opacity over the red.
    const QColor c = pixelAt(image, 10, 10);
    // Black at 128/255 over red leaves 255 x (1 - 128/255) = 127 of the red.
    EXPECT_NEAR(c.red(), 127, 2);
    EXPECT_EQ(c.green(), 0);
    EXPECT_EQ(c.alpha(), 255);
}

struct BlendCase {
    const char* mode;
    QColor expected;  // orange-red #ff4000 blended onto opaque grey #808080
};

class BlendModes : public ::testing::TestWithParam<BlendCase> {};

// Draws the grey backdrop and the blended rect in one document, so the modes run through parsing
// as well as painting. A tolerance of 2 allows for rounding in the blending steps.
TEST_P(BlendModes, ComposeOntoTheBackdrop) {
    const BlendCase& c = GetParam();
    const QString svg = QStringLiteral(R"~(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">
        <rect width="10" height="10" fill="#808080"/>
        <rect width="10" height="10" fill="#ff4000" style="mix-blend-mode: %1"/></svg>)~")
                            .arg(QLatin1String(c.mode));
    const QColor got = pixelAt(renderSvg(svg, QSize(10, 10)), 5, 5);
    EXPECT_NEAR(got.red(), c.expected.red(), 2) << c.mode;
    EXPECT_NEAR(got.green(), c.expected.green(), 2) << c.mode;
    EXPECT_NEAR(got.blue(), c.expected.blue(), 2) << c.mode;
    EXPECT_EQ(got.alpha(), 255);
}

// For the green channel, 64 onto 128: multiply gives 64 x 128 / 255 = 32, screen 64 + 128 - 32 =
// 160, difference 64. The source's luminosity is 0.3 x 255 + 0.59 x 64, about 114, hence that
// grey. For "color" the source is raised by about 14 to the backdrop's 128; red then passes 255,
// so all channels are pulled towards 128 by about 0.9, giving 255, 83, 25.
INSTANTIATE_TEST_SUITE_P(
    Table, BlendModes,
    ::testing::Values(BlendCase{"normal", QColor(255, 64, 0)}, BlendCase{"multiply", QColor(128, 32, 0)},
                      BlendCase{"screen", QColor(255, 160, 128)}, BlendCase{"darken", QColor(128, 64, 0)},
                      BlendCase{"lighten", QColor(255, 128, 128)}, BlendCase{"difference", QColor(127, 64, 128)},
                      // Non-separable modes (composed by hand): grey has no hue or saturation.
                      BlendCase{"hue", QColor(128, 128, 128)}, BlendCase{"saturation", QColor(128, 128, 128)},
                      BlendCase{"color", QColor(255, 83, 25)}, BlendCase{"luminosity", QColor(114, 114, 114)}),
    [](const auto& info) { return std::string(info.param.mode); });

class BlendOverNothing : public ::testing::TestWithParam<const char*> {};

// A blend mode counts only as far as there is a backdrop, and here its alpha is zero, so each mode
// must give what normal painting gives. The opacity of 0.75 makes sure that partly transparent
// sources are covered: 0.75 x 255 is 191.
TEST_P(BlendOverNothing, LeavesTheSourceUnchanged) {
    const QString svg = QStringLiteral(R"~(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">
        <rect width="10" height="10" fill="#ff4000" fill-opacity="0.75" style="mix-blend-mode: %1"/></svg>)~")
                            .arg(QLatin1String(GetParam()));
    const QColor got = pixelAt(renderSvg(svg, QSize(10, 10)), 5, 5);
    EXPECT_EQ(got.alpha(), 191);
    EXPECT_NEAR(got.red(), 255, 1);
    EXPECT_NEAR(got.green(), 64, 1);
    EXPECT_NEAR(got.blue(), 0, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, BlendOverNothing,
                         ::testing::Values("multiply", "screen", "overlay", "darken", "lighten", "color-dodge",
                                           "color-burn", "hard-light", "soft-light", "difference", "exclusion",
                                           "hue", "saturation", "color", "luminosity"),
                         [](const auto& info) {
                             std::string name = info.param;
                             // Test names may not contain a dash, so "color-dodge" becomes
                             // "colordodge".
                             std::erase(name, '-');
                             return name;
                         });

struct MaskCase {
    const char* name;
    const char* maskContent;
    int expectedAlpha;
};

class Masks : public ::testing::TestWithParam<MaskCase> {};

// A mask multiplies the content's alpha by its own luminance times its own alpha at each pixel and
// leaves the content's colour alone.
TEST_P(Masks, ScaleTheContentsAlpha) {
    const MaskCase& c = GetParam();
    const QString svg = QStringLiteral(R"~(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">
        <mask id="m">%1</mask><rect width="10" height="10" fill="#0000ff" mask="url(#m)"/></svg>)~")
                            .arg(QLatin1String(c.maskContent));
    const QColor got = pixelAt(renderSvg(svg, QSize(10, 10)), 5, 5);
    EXPECT_NEAR(got.alpha(), c.expectedAlpha, 2) << c.name;
    // At alpha 0 no colour is left to check.
    if (c.expectedAlpha > 0) {
        EXPECT_EQ(got.blue(), 255);
    }
}

// The grey cases take luminance from the sRGB values as they stand: #808080 gives 128, where
// linearised values would give about 55. In fadeByOpacity the rect runs from -5 to 15, so the
// probe at 5 is at its middle; the stops are mixed before alpha is multiplied in, as otherwise the
// transparent white would add nothing and the mask would be black there.
INSTANTIATE_TEST_SUITE_P(
    Table, Masks,
    ::testing::Values(MaskCase{"whiteHalfAlpha", R"~(<rect width="10" height="10" fill="#fff" fill-opacity="0.5"/>)~", 128},
                      MaskCase{"greyLuma", R"~(<rect width="10" height="10" fill="#808080"/>)~", 128},
                      MaskCase{"greyLumaTimesAlpha", R"~(<rect width="10" height="10" fill="#808080" fill-opacity="0.5"/>)~", 64},
                      MaskCase{"black", R"~(<rect width="10" height="10" fill="#000"/>)~", 0},
                      // Half way, the stops blend to grey at half opacity: a quarter of the content.
                      MaskCase{"fadeByOpacity", R"~(<linearGradient id="g"><stop offset="0" stop-color="#fff" stop-opacity="0"/>
                          <stop offset="1" stop-color="#000"/></linearGradient>
                          <rect x="-5" width="20" height="10" fill="url(#g)"/>)~", 64},
                      MaskCase{"outsideTheMask", R"~(<rect x="20" width="10" height="10" fill="#fff"/>)~", 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct CycleCase {
    const char* name;
    const char* attribute;
    const char* definitions;  // a and b name each other; the square is drawn through a
};

class ReferenceCycles : public ::testing::TestWithParam<CycleCase> {};

// Each probe tells the squares apart: (20, 20) is in both, (5, 5) only in a's and (35, 35) only in
// b's. So just 10..30 is left, and dropping either square would let one of the corners paint. Both
// arguments go in through one call, which replaces the markers in a single pass.
TEST_P(ReferenceCycles, DrawWhatIsLeftWithoutTheReferenceBack) {
    // a's square (0..30) through b, whose square (10..40) loses its reference back to a.
    const QString svg = QStringLiteral(R"~(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">%1
        <rect width="40" height="40" fill="#008000" %2="url(#a)"/></svg>)~")
                            .arg(QLatin1String(GetParam().definitions), QLatin1String(GetParam().attribute));
    const QImage image = renderSvg(svg, QSize(40, 40));
    EXPECT_EQ(pixelAt(image, 20, 20), QColor(0, 128, 0));
    EXPECT_EQ(pixelAt(image, 5, 5).alpha(), 0);
    EXPECT_EQ(pixelAt(image, 35, 35).alpha(), 0);
}

// Both kinds use the same geometry, so they share one expectation. The masks are filled white to
// let the content through at full alpha.
INSTANTIATE_TEST_SUITE_P(
    Table, ReferenceCycles,
    ::testing::Values(
        CycleCase{"clipPaths", "clip-path", R"~(<clipPath id="a"><rect width="30" height="30" clip-path="url(#b)"/></clipPath>
            <clipPath id="b"><rect x="10" y="10" width="30" height="30" clip-path="url(#a)"/></clipPath>)~"},
        CycleCase{"masks", "mask", R"~(<mask id="a"><rect width="30" height="30" fill="#fff" mask="url(#b)"/></mask>
            <mask id="b"><rect x="10" y="10" width="30" height="30" fill="#fff" mask="url(#a)"/></mask>)~"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the fill is set; the other members keep their defaults.
SIPaint solid(QRgb argb) {
    SIPaint p;
    p.fillColor = SIColor::value(argb);
    return p;
}

// The shift is from x to the middle of the text: text that starts at x has its centre half a width
// to the right, hence 0.5, and text that ends there has -0.5.
struct AnchorCase {
    SITextAnchor anchor;
    double expectedCentreShift;  // in widths, relative to x
};

class TextAnchors : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(TextAnchors, PlaceTheSpanAroundItsXWithYOnTheBaseline) {
    SITextAttributes attributes;
    attributes.fontSize = 20;
    attributes.textAnchor = GetParam().anchor;
    const SITextSpan span(QStringLiteral("Hello"), attributes, std::make_shared<const SIPaint>(solid(0xff000000u)), 100, 50);
    const QRectF b = span.bounds();
    // Without this guard a span of no width would pass for each anchor, as all the expected
    // centres would fall on 100.
    ASSERT_GT(b.width(), 10);
    EXPECT_NEAR(b.center().x(), 100 + GetParam().expectedCentreShift * b.width(), 1e-6);
    // The baseline lies inside the box, nearer its bottom than its top.
    EXPECT_LT(b.top(), 50);
    EXPECT_GT(b.bottom(), 50);
    EXPECT_GT(50 - b.top(), b.bottom() - 50);
}

// Without a name generator the cases are numbered in this order, 0 to 2.
INSTANTIATE_TEST_SUITE_P(Table, TextAnchors,
                         ::testing::Values(AnchorCase{SITextAnchor::start, 0.5}, AnchorCase{SITextAnchor::middle, 0},
                                           AnchorCase{SITextAnchor::end, -0.5}));

TEST(TextPainting, UnderlineOfGradientTextIsPaintedInTheGradient) {
    const QImage image = renderSvg(QStringLiteral(R"~(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="60">
        <linearGradient id="g"><stop offset="0" stop-color="#ff0000"/><stop offset="1" stop-color="#0000ff"/></linearGradient>
        <text x="10" y="40" font-size="30" text-decoration="underline" fill="url(#g)">____ ____</text></svg>)~"),
                                   QSize(200, 60));
    // Below the baseline, where only the underline and the underscores are, the colours run
    // from red on the left to blue on the right.
    int reddish = 0, bluish = 0;
    for (int y = 40; y < 50; ++y) {
        for (int x = 0; x < 200; ++x) {
            const QColor c = pixelAt(image, x, y);
            // Alpha above 200 skips faint edge pixels, and the strip from 60 to 100, where the
            // colours mix, is left out. Counting pixels instead of probing fixed points keeps the
            // test independent of the font's exact underline position.
            if (c.alpha() > 200 && x < 60 && c.red() > c.blue()) {
                ++reddish;
            }
            if (c.alpha() > 200 && x > 100 && c.blue() > c.red()) {
                ++bluish;
            }
        }
    }
    EXPECT_GT(reddish, 10);
    EXPECT_GT(bluish, 10);
}

// The anchor belongs to the chunk as a whole: if each span were anchored by itself, both would end
// at 100 and overlap.
TEST(TextPainting, MultiSpanChunkWithAnchorEndEndsAtItsX) {
    SITextAttributes attributes;
    attributes.fontSize = 16;
    auto paint = std::make_shared<const SIPaint>(solid(0xff000000u));
    // The spans are made at 0, 0, as the chunk sets their place from its own x and y.
    auto a = std::make_shared<const SITextSpan>(QStringLiteral("ab"), attributes, paint, 0, 0);
    auto b = std::make_shared<const SITextSpan>(QStringLiteral("cd"), attributes, paint, 0, 0);
    const SIMultiSpanChunk chunk(SITextAnchor::end, {a, b}, 100, 30);
    EXPECT_NEAR(chunk.bounds().right(), 100, 1e-6);
    // The widths add up exactly, so the second span starts where the first one ends.
    EXPECT_NEAR(chunk.bounds().width(), a->bounds().width() + b->bounds().width(), 1e-6);
}
}  // namespace
