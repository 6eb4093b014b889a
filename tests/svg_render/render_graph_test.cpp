// The render graph built from SVG text: sharing, exported ids and bounds, viewport, paint
// conversion and the builder's tables.
#include "render_helpers.h"

#include "svg/parse_error.h"
#include "svg/render/canonicalized_data.h"
#include "svg/render/si_dag_builder.h"
#include "svg/render/si_group.h"
#include "svg/render/si_masked.h"
#include "svg/render/si_path.h"
#include "svg/render/svg_graph_build.h"
#include "svg/svg_limits.h"
#include "svg/svg_parser.h"

#include <gtest/gtest.h>

namespace {
// Wraps the body in an svg element, parses it and returns the finished graph. The parser must run
// first, then buildSvgDom fills the builder, and only then may si() be called, since it throws
// ParseError on a builder that nothing was built into. The body goes in as it is, so it must be
// well-formed SVG.
std::shared_ptr<ScalableImageDag> build(const QString& body, const QString& svgAttributes = QStringLiteral(
                                                                 R"~(width="100" height="100")~"),
                                        const QStringList& exported = {}) {
    QList<QRegularExpression> patterns;
    for (const QString& id : exported) {
        // Escaping makes a pattern match the id's own characters, so an id with a dot or a bracket
        // in it is not read as an expression.
        patterns.append(QRegularExpression(QRegularExpression::escape(id)));
    }
    // Both places are filled by one call of arg, so percent signs in the attributes or the body
    // are not taken for further places to fill.
    StringSvgParser parser(QStringLiteral(R"~(<svg xmlns="http://www.w3.org/2000/svg" %1>%2</svg>)~")
                               .arg(svgAttributes, body),
                           patterns, nullptr, quietWarnings);
    auto dom = parser.parse();
    SIDagBuilder builder(quietWarnings);
    buildSvgDom(*dom, builder, quietWarnings);
    return builder.si();
}

// Returns the image's single top node as a T. The reference points into the image, so the caller
// must keep the image alive for as long as the node is read.
template <class T>
const T& only(const ScalableImageDag& image) {
    EXPECT_EQ(image.renderables().size(), 1);
    const auto* node = dynamic_cast<const T*>(image.renderables().front().get());
    if (node == nullptr) {
        // The fatal gtest macros need a function that returns void, so a wrong kind is reported by
        // throwing. The exception fails the calling test, and EXPECT_NO_THROW can use it as the
        // check itself.
        throw std::runtime_error("unexpected node kind");
    }
    return *node;
}

// The cast is to a reference, so a node that is not a path throws std::bad_cast instead of giving
// a null pointer. The paint belongs to the node and must not be used after it.
const SIPaint& pathPaint(const SIRenderablePtr& node) { return *dynamic_cast<const SIPath&>(*node).siPaint; }

TEST(Sharing, IdenticalRectsAreOnePathReferencedTwice) {
    const auto image = build(R"~(<g><rect width="10" height="10"/><rect width="10" height="10"/></g>)~");
    const auto& group = only<SIGroup>(*image);
    ASSERT_EQ(group.renderables.size(), 2);
    // Compares the pointers, not the contents: two equal but separate paths would fail here.
    EXPECT_EQ(group.renderables[0], group.renderables[1]);
}

// The two gradients are alike but for fx, 0.2 against 0.3. A comparison of paints that left out
// the focal point would merge both rects into one path, so the nodes and the paints are checked
// separately.
TEST(Sharing, RadialGradientsDifferingOnlyInFocalPointStayDistinct) {
    const auto image = build(R"~(
        <radialGradient id="a" fx="0.2"><stop offset="0" stop-color="red"/></radialGradient>
        <radialGradient id="b" fx="0.3"><stop offset="0" stop-color="red"/></radialGradient>
        <rect width="10" height="10" fill="url(#a)"/><rect width="10" height="10" fill="url(#b)"/>)~");
    ASSERT_EQ(image->renderables().size(), 2);
    EXPECT_NE(image->renderables()[0], image->renderables()[1]);
    EXPECT_FALSE(pathPaint(image->renderables()[0]) == pathPaint(image->renderables()[1]));
}

// Two nested groups around one rect collapse to a bare path at the top. The rects of the second
// image differ in size, so the group holds two different paths rather than one shared one.
TEST(GroupsInTheGraph, OneChildLeavesNoGroupTwoChildrenLeaveOne) {
    EXPECT_NO_THROW(only<SIPath>(*build(R"~(<g><g><rect width="10" height="10"/></g></g>)~")));
    EXPECT_NO_THROW(only<SIGroup>(*build(R"~(<g><rect width="10" height="10"/><rect width="5" height="5"/></g>)~")));
}

struct ExportCase {
    const char* name;
    const char* body;
    QList<ExportedID> expected;
};

class ExportedIds : public ::testing::TestWithParam<ExportCase> {};

// Both ids are asked for in every case, and an id that the body lacks adds nothing. The lists are
// compared in order, so a case also fixes the order of the ids.
TEST_P(ExportedIds, HaveTheirBoundsInImageCoordinates) {
    const auto image = build(QString::fromUtf8(GetParam().body), QStringLiteral(R"~(width="100" height="100")~"),
                             {QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(image->exportedIDs(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExportedIds,
    ::testing::Values(
        ExportCase{"throughGroupTransform",
                   R"~(<g transform="translate(10 0)"><rect id="a" x="5" y="5" width="10" height="20"/><rect width="1" height="1"/></g>)~",
                   {{"a", QRectF(15, 5, 10, 20)}}},
        ExportCase{"nothingDrawable", R"~(<g id="a"><rect width="10" height="10" fill="none"/></g>)~", {}},
        ExportCase{"innerFirst",
                   R"~(<g id="b"><rect id="a" width="10" height="10"/><rect x="20" width="10" height="10"/></g>)~",
                   {{"a", QRectF(0, 0, 10, 10)}, {"b", QRectF(0, 0, 30, 10)}}},
        ExportCase{"strokeGrowsBounds", R"~(<rect id="a" x="10" y="10" width="10" height="10" stroke="red" stroke-width="4"/>)~",
                   {{"a", QRectF(8, 8, 14, 14)}}},
        ExportCase{"sharedPathStillExported",
                   R"~(<rect id="a" width="10" height="10"/><rect width="10" height="10"/>)~", {{"a", QRectF(0, 0, 10, 10)}}},
        ExportCase{"displayNone", R"~(<rect id="a" width="10" height="10" display="none"/>)~", {}},
        ExportCase{"zeroOpacityIsListed", R"~(<rect id="a" width="10" height="10" opacity="0"/>)~",
                   {{"a", QRectF(0, 0, 10, 10)}}}),
    [](const auto& info) { return std::string(info.param.name); });

// With a width and height the viewport starts at 0, 0 and ignores what is drawn. Without them it
// is the bounds of the content, here starting at 5, 6, and with no content either it is a null
// rectangle.
TEST(Viewport, ComesFromTheSizeOrTheBoundsOfWhatIsDrawn) {
    EXPECT_EQ(build(R"~(<rect width="10" height="10"/>)~")->viewport(), QRectF(0, 0, 100, 100));
    EXPECT_EQ(build(R"~(<rect x="5" y="6" width="10" height="20"/>)~", QString())->viewport(), QRectF(5, 6, 10, 20));
    EXPECT_EQ(build(QString(), QString())->viewport(), QRectF());
}

// The id stands on the rect of 50 by 50, but its exported bounds shrink to the 5 by 5 area that
// the mask lets through.
TEST(MaskedBoundary, MaskInsideTheContentGivesTheMasksBoundary) {
    const auto image = build(R"~(<mask id="m"><rect x="10" y="10" width="5" height="5" fill="#fff"/></mask>
        <rect id="a" width="50" height="50" mask="url(#m)"/>)~",
                             QStringLiteral(R"~(width="100" height="100")~"), {QStringLiteral("a")});
    ASSERT_EQ(image->exportedIDs().size(), 1);
    EXPECT_EQ(image->exportedIDs().front().bounds, QRectF(10, 10, 5, 5));
}

struct PaintCase {
    const char* name;
    const char* rect;  // attributes of one rect
    SIColor fill;
};

class PaintConversion : public ::testing::TestWithParam<PaintCase> {};

TEST_P(PaintConversion, GivesTheFillColour) {
    const auto image = build(QStringLiteral(R"~(<rect width="10" height="10" %1/>)~").arg(QLatin1String(GetParam().rect)));
    EXPECT_EQ(pathPaint(image->renderables().front()).fillColor, GetParam().fill) << GetParam().name;
}

// Colours are written with alpha first. An opacity of 0.25 gives 0.25 * 255 = 63.75, rounded to
// 0x40. Multiplying it with the colour's own alpha of 0x80 would give 0x20 instead, so the second
// case tells replacing from multiplying.
INSTANTIATE_TEST_SUITE_P(
    Table, PaintConversion,
    ::testing::Values(PaintCase{"ownAlpha", R"~(fill="#80ff0000")~", SIColor::value(0x80ff0000u)},
                      PaintCase{"fillOpacityReplacesAlpha", R"~(fill="#80ff0000" fill-opacity="0.25")~", SIColor::value(0x40ff0000u)},
                      PaintCase{"currentColorResolved", R"~(color="#00ff00" fill="currentColor")~", SIColor::value(0xff00ff00u)},
                      PaintCase{"defaultBlack", "", SIColor::value(0xff000000u)}),
    [](const auto& info) { return std::string(info.param.name); });

// A clip path becomes a mask used by its alpha. The red fill must therefore not reach the paint,
// and the clip-rule takes the place of the fill rule.
TEST(PaintConversion, ClipPathContentPaintsOpaqueWhiteWithItsClipRule) {
    const auto image = build(R"~(<clipPath id="c"><rect width="10" height="10" fill="red" clip-rule="evenodd"/></clipPath>
        <rect width="20" height="20" clip-path="url(#c)"/>)~");
    const auto& masked = only<SIMasked>(*image);
    const SIPaint& clipPaint = pathPaint(masked.mask);
    EXPECT_EQ(clipPaint.fillColor, SIColor::value(0xffffffffu));
    EXPECT_EQ(clipPaint.fillType, SIFillType::evenOdd);
    EXPECT_FALSE(masked.usesLuma);
}

// The grey rect is fully opaque, so its alpha alone would hide nothing: the half strength is only
// in its colour, and the mask must be read by luminance.
TEST(PaintConversion, GreyMaskUsesLuminance) {
    const auto image = build(R"~(<mask id="m"><rect width="10" height="10" fill="#808080"/></mask>
        <rect width="20" height="20" mask="url(#m)"/>)~");
    EXPECT_TRUE(only<SIMasked>(*image).usesLuma);
}

// The stop's 0.5 * 255 = 127.5 is rounded to 0x80. Had the fill opacity of 0.1 been applied as
// well, the alpha would be about 0x0d.
TEST(PaintConversion, GradientIgnoresFillOpacityAndKeepsStopOpacity) {
    const auto image = build(R"~(<linearGradient id="g"><stop offset="0" stop-color="#ff0000" stop-opacity="0.5"/></linearGradient>
        <rect width="10" height="10" fill="url(#g)" fill-opacity="0.1"/>)~");
    const SIColor& fill = pathPaint(image->renderables().front()).fillColor;
    ASSERT_EQ(fill.kind, SIColor::Kind::gradient);
    EXPECT_EQ(fill.gradient->colors, QList<SIColor>{SIColor::value(0x80ff0000u)});
}

// The percentage is taken of the viewport's diagonal: sqrt(30 * 30 + 40 * 40) = 50, and half of it
// is 25.
TEST(PaintConversion, UserSpaceRadialPercentRadius) {
    const auto image = build(R"~(<radialGradient id="g" gradientUnits="userSpaceOnUse" r="50%"><stop offset="0" stop-color="red"/></radialGradient>
        <rect width="10" height="10" fill="url(#g)"/>)~",
                             QStringLiteral(R"~(width="30" height="40")~"));
    const SIColor& fill = pathPaint(image->renderables().front()).fillColor;
    ASSERT_EQ(fill.kind, SIColor::Kind::gradient);
    EXPECT_DOUBLE_EQ(dynamic_cast<const SIRadialGradientColor&>(*fill.gradient).r, 25);
}

// The limit counts over the whole image, not for each path: the first copy takes five of the eight
// segments and leaves three. Two copies lose segments, yet the warning comes once.
TEST(Builder, PathSegmentsPastTheLimitAreCutWithOneWarning) {
    SvgLimits limits;
    limits.maxPathSegments = 8;
    const ScopedSvgLimits scoped(limits);
    QStringList warnings;
    const auto image = ScalableImage::fromSvgString(
        QStringLiteral(R"~(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="10">
        <path id="p" d="M0 0 H8 V8 H0 Z"/><use href="#p" x="10"/><use href="#p" x="20"/></svg>)~"),
        [&](const QString& w) { warnings << w; });
    EXPECT_EQ(warnings, QStringList{QStringLiteral("    Ignoring path segments after the first 8")});
    // Five segments each: the first copy whole, the second cut to a triangle, the third left out.
    const QImage out = renderImage(*image, QSize(30, 10));
    // The second copy keeps its move, H and V, which close to the triangle (10, 0), (18, 0), (18,
    // 8). The point (13, 2) lies above its slanted edge and is filled, while (11, 6) lies below it
    // and stays empty.
    EXPECT_EQ(pixelAt(out, 4, 4).alpha(), 255);
    EXPECT_EQ(pixelAt(out, 13, 2).alpha(), 255);
    EXPECT_EQ(pixelAt(out, 11, 6).alpha(), 0);
    EXPECT_EQ(pixelAt(out, 24, 4).alpha(), 0);
}

TEST(Builder, ImageBeforeInitIsAnError) {
    SIDagBuilder builder(quietWarnings);
    EXPECT_THROW(builder.si(), ParseError);
}

// getIndex adds an unknown value and numbers values from 0 in order of arrival. Calling toList
// freezes the table: known values still give their index, but a new one throws, since the list
// already handed out would not hold it.
TEST(Builder, FrozenTableRefusesNewValues) {
    CMap<QString> strings;
    EXPECT_EQ(strings.getIndex(QStringLiteral("a")), 0);
    EXPECT_EQ(strings.getIndex(QStringLiteral("b")), 1);
    EXPECT_EQ(strings.toList(), (QList<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(strings.getIndex(QStringLiteral("a")), 0);
    EXPECT_THROW(strings.getIndex(QStringLiteral("c")), std::logic_error);
}
}  // namespace
