// The element parser: which element makes which node, percentages, the svg view box, the style
// attribute, stylesheets, ids, and every warning with its text, given once per document.
#include "svg_test_support.h"

#include "svg/svg_limits.h"
#include "svg/svg_masked.h"
#include "svg/svg_shapes.h"
#include "svg/svg_use.h"
#include "svg/svg_viewport.h"

#include <gtest/gtest.h>

namespace {

// Feeds short SVG documents to the parser and checks the nodes, attribute values and warnings that
// come out. Typically a test builds a ParsedSvg from svgDoc, which parses in its constructor, and
// then looks nodes up by id; node<T> gives null both for a missing id and for a node of another
// type. Warnings gather in one list in the order the parser gives them, so comparing the whole
// list also proves that nothing else was reported. Three tables cover the view box, rectangle
// radii and byte encodings, and one test drives SvgParser event by event to reach states that
// well-formed XML cannot.
struct ViewBoxCase {
    const char* attrs;
    // Empty means the document ends up without that side: "width=80" alone has neither a height
    // attribute nor a view box to supply one.
    std::optional<double> width, height;
    QPointF origin;  // where (0, 0) of the view box lands
    QPointF unit;    // where (1, 1) lands
    // The width that percentages are taken of: the view box's where there is one, otherwise the
    // svg element's own.
    double percentBaseWidth;
};

class SvgViewBox : public testing::TestWithParam<ViewBoxCase> {};

TEST_P(SvgViewBox, SizeTransformAndPercentBases)
{
    const ViewBoxCase c = GetParam();
    // The case's attributes replace svgDoc's default 100 x 100 size, so a case that names no width
    // or height really has none.
    ParsedSvg svg(svgDoc(QStringLiteral("<rect id=\"r\" width=\"50%\" height=\"1\"/>"), QString::fromUtf8(c.attrs)));
    EXPECT_EQ(svg.dom->width, c.width) << c.attrs;
    EXPECT_EQ(svg.dom->height, c.height) << c.attrs;
    // An absent transform counts as the identity, so a case without a view box needs no special
    // branch.
    const MutableAffine t = svg.dom->root->transform.value_or(MutableAffine());
    // The image of (0, 0) gives the shift, and its distance to the image of (1, 1) gives the scale
    // on each axis.
    EXPECT_EQ(t.transformed(QPointF(0, 0)), c.origin) << c.attrs;
    EXPECT_EQ(t.transformed(QPointF(1, 1)), c.unit) << c.attrs;
    // The rect is 50% wide, hence half the base: 15 for a view box 30 wide, even where the svg
    // itself is 60 wide.
    EXPECT_DOUBLE_EQ(svg.node<SvgRect>(QStringLiteral("r"))->width, c.percentBaseWidth / 2) << c.attrs;
}

// The scale is the smaller of the two side ratios and the rest is split evenly. 200 x 100 over a
// 100 x 100 box gives min(2, 1) = 1 and (200 - 100) / 2 = 50 to the left; 100 x 400 over 50 x 100
// gives min(2, 4) = 2 and (400 - 200) / 2 = 100 above. Without a size the box supplies it, and its
// origin (10, 20) moves to (0, 0). With width 60 alone the height 40 comes from the box and the
// expected transform is the identity.
INSTANTIATE_TEST_SUITE_P(
    Table, SvgViewBox,
    testing::Values(ViewBoxCase{"width=\"200\" height=\"100\" viewBox=\"0 0 100 100\"", 200, 100, {50, 0}, {51, 1}, 100},
                    ViewBoxCase{"viewBox=\"10 20 30 40\"", 30, 40, {-10, -20}, {-9, -19}, 30},
                    ViewBoxCase{"width=\"60\" viewBox=\"0 0 30 40\"", 60, 40, {0, 0}, {1, 1}, 30},
                    ViewBoxCase{"width=\"100\" height=\"400\" viewBox=\"0 0 50 100\"", 100, 400, {0, 100}, {2, 102}, 50},
                    ViewBoxCase{"width=\"80\"", 80, std::nullopt, {0, 0}, {1, 1}, 80}));

TEST(Parser, NoSvgElementIsAnError)
{
    try {
        ParsedSvg svg(QStringLiteral("<g><rect/></g>"));
        // Reached only if the constructor did not throw, so a parser that accepts the document
        // fails here and not silently.
        FAIL();
    } catch (const ParseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("No <svg> tag"));
    }
    EXPECT_THROW(ParsedSvg(QStringLiteral("<svg><rect></svg>")), ParseError);  // malformed XML
}

// Radii expected for a 20 x 10 rect, whose limits are half of each side: 10 for rx and 5 for ry.
struct RectCase {
    const char* attrs;
    double rx, ry;
};

class RectRadii : public testing::TestWithParam<RectCase> {};

TEST_P(RectRadii, MissingNegativeAndLimited)
{
    const RectCase c = GetParam();
    ParsedSvg svg(svgDoc(QStringLiteral("<rect id=\"r\" width=\"20\" height=\"10\" ") + QString::fromUtf8(c.attrs)
                         + QStringLiteral("/>")));
    const auto rect = svg.node<SvgRect>(QStringLiteral("r"));
    EXPECT_EQ(rect->rx, c.rx) << c.attrs;
    EXPECT_EQ(rect->ry, c.ry) << c.attrs;
}

// A missing or negative radius takes the other one's value, and only then is each limited to half
// its side. So rx="30" first gives 30 and 30, then 10 and 5; rx="-1" ry="2" gives 2 and 2; rx="2"
// ry="50" keeps 2 and cuts ry to 5. With neither given, both are 0.
INSTANTIATE_TEST_SUITE_P(Table, RectRadii,
                         testing::Values(RectCase{"rx=\"5\"", 5, 5}, RectCase{"ry=\"3\"", 3, 3}, RectCase{"", 0, 0},
                                         RectCase{"rx=\"30\"", 10, 5}, RectCase{"rx=\"-1\" ry=\"2\"", 2, 2},
                                         RectCase{"rx=\"4\" ry=\"-2\"", 4, 4}, RectCase{"rx=\"2\" ry=\"50\"", 2, 5}));

TEST(Parser, ShapesReadTheirGeometry)
{
    // The picture is 200 x 100 rather than square, so that a percentage taken of the wrong side
    // gives a different number.
    ParsedSvg svg(svgDoc(QStringLiteral(
        "<circle id=\"c\" cx=\"50%\" cy=\"10\" r=\"10%\"/><ellipse id=\"e\" cx=\"1\" cy=\"2\" rx=\"3\" ry=\"4\"/>"
        "<line id=\"l\" x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\"/><polygon id=\"pg\" points=\"0,0 10,0 10,10 7\"/>"
        "<polyline id=\"pl\" points=\"1 2 3 4 !\"/><path id=\"p\" d=\"M0 0L1 1\"/>"),
                         QStringLiteral("width=\"200\" height=\"100\"")));
    const auto circle = svg.node<SvgEllipse>(QStringLiteral("c"));
    // A circle shares its node type with the ellipse; the tag name is what still tells them apart.
    EXPECT_EQ(circle->tagName(), QStringLiteral("circle"));
    EXPECT_EQ(circle->cx, 100);
    EXPECT_EQ(circle->rx, 10);  // percent of the smaller side
    EXPECT_EQ(svg.node<SvgEllipse>(QStringLiteral("e"))->ry, 4);
    // A line is an open SvgPoly of two points, the same type that polygon and polyline use.
    const auto line = svg.node<SvgPoly>(QStringLiteral("l"));
    EXPECT_FALSE(line->close);
    EXPECT_EQ(line->points, QList<QPointF>({QPointF(1, 2), QPointF(3, 4)}));
    const auto polygon = svg.node<SvgPoly>(QStringLiteral("pg"));
    EXPECT_TRUE(polygon->close);
    // Seven numbers make three points; the lone 7 is dropped with the first warning below.
    EXPECT_EQ(polygon->points.size(), 3);
    // Reading stops at the "!", keeps the points before it and reports the rest of the text.
    EXPECT_EQ(svg.node<SvgPoly>(QStringLiteral("pl"))->points.size(), 2);
    EXPECT_EQ(svg.node<SvgPath>(QStringLiteral("p"))->pathData, QStringLiteral("M0 0L1 1"));
    EXPECT_EQ(svg.warnings, QStringList({QStringLiteral("Odd number of points to polyline or polygon"),
                                         QStringLiteral("Unexpected characters at end of points:  !")}));
}

TEST(Parser, StrayElementsWarn)
{
    ParsedSvg svg(svgDoc(QStringLiteral("<tspan>x</tspan><stop offset=\"0\"/><g id=\"g\"><rect/></g>")));
    EXPECT_EQ(svg.warnings,
              QStringList({QStringLiteral("Ignoring stray tspan tag"), QStringLiteral("<stop> outside of gradient")}));
    // Only the g is left: neither stray element, nor the text inside the tspan, adds a node to the
    // root.
    EXPECT_EQ(svg.dom->root->children.size(), 1u);
}

TEST(Parser, PresentationAttributeBeatsStyleAttribute)
{
    // The fill is given twice, the stroke in the style alone, and the style also holds an empty
    // declaration (";;") and one without a colon ("bad").
    ParsedSvg svg(svgDoc(QStringLiteral("<rect id=\"r\" fill=\"blue\" style=\"fill: red; stroke:green;;bad\"/>")));
    const auto rect = svg.node<SvgRect>(QStringLiteral("r"));
    // The cast is unchecked, so it relies on the paint being a plain colour and not a reference or
    // a keyword kind.
    EXPECT_EQ(static_cast<SvgValueColor&>(*rect->paint().fillColor).argb, 0xff0000ffu);
    EXPECT_EQ(static_cast<SvgValueColor&>(*rect->paint().strokeColor).argb, 0xff008000u);
    // The list holds a single syntax error, which quotes the whole style text and not the faulty
    // piece. The declarations around the faulty piece still count, as the green stroke shows.
    EXPECT_EQ(svg.warnings,
              QStringList({QStringLiteral("    Ignoring duplicate style attribute fill"),
                           QStringLiteral("Syntax error in style attribute \"fill: red; stroke:green;;bad\"")}));
}

TEST(Parser, IgnoredTagsAndAttributesWarnOncePerDocument)
{
    // Repeats each kind of problem: two a elements, foo on two rects and on a circle, and the unit
    // zz on two different attributes. An attribute is reported once per element name, so foo
    // appears for rect and again for circle, while a unit is reported once whatever attribute
    // holds it. The data-kind attribute and the href of the ignored element bring no warning.
    ParsedSvg svg(svgDoc(QStringLiteral(
        "<a href=\"x\"><rect id=\"r1\" foo=\"1\" data-kind=\"x\"/></a><a><rect id=\"r2\" foo=\"2\"/></a>"
        "<circle foo=\"3\" r=\"1\"/><rect width=\"3zz\"/><rect height=\"4zz\"/>")));
    EXPECT_EQ(svg.warnings, QStringList({QStringLiteral("    Ignoring a tag(s)"),
                                         QStringLiteral("    Ignoring foo attribute(s) in rect"),
                                         QStringLiteral("    Ignoring foo attribute(s) in circle"),
                                         QStringLiteral("    (ignoring units \"zz\")")}));
    // The shapes inside the ignored element join the enclosing group.
    ASSERT_EQ(svg.dom->root->children.size(), 5u);
    EXPECT_EQ(svg.dom->root->children[0], svg.byId(QStringLiteral("r1")));
}

TEST(Parser, NestedSvgIsAViewportWithItsOwnPercentages)
{
    // The rect after the nested svg is there to show that the outer percentage base is back in
    // force once the inner element has ended.
    ParsedSvg svg(svgDoc(QStringLiteral("<g id=\"g\"><svg id=\"n\" x=\"10\" width=\"5\" viewBox=\"0 0 10 10\">"
                                        "<rect id=\"inner\" width=\"50%\"/></svg></g><rect id=\"after\" width=\"50%\"/>")));
    EXPECT_EQ(svg.warnings, QStringList());
    // A nested svg gives two nodes: a group that carries the id, and inside it one viewport that
    // carries the transform, the clip and the children.
    const auto outer = svg.node<SvgGroup>(QStringLiteral("n"));
    ASSERT_TRUE(outer);
    EXPECT_EQ(svg.node<SvgGroup>(QStringLiteral("g"))->children, std::vector<SvgNodePtr>{outer});
    ASSERT_EQ(outer->children.size(), 1u);
    // The viewport itself is not what the id finds, so it has to be reached through the group.
    const auto viewport = std::dynamic_pointer_cast<SvgViewport>(outer->children[0]);
    ASSERT_TRUE(viewport);
    EXPECT_EQ(viewport->children, std::vector<SvgNodePtr>{svg.byId(QStringLiteral("inner"))});
    // 5 x 100 (the height is the whole picture's): the 10 x 10 box at scale 0.5, centred vertically.
    EXPECT_EQ(viewport->transform->transformed(QPointF(10, 10)), QPointF(15, 52.5));
    // The clip is the viewport rectangle in the parent's coordinates, not the smaller area that
    // the fitted view box fills.
    EXPECT_EQ(viewport->clip, QRectF(10, 0, 5, 100));
    // Half of the inner view box's 10, not half of the viewport's width of 5.
    EXPECT_EQ(svg.node<SvgRect>(QStringLiteral("inner"))->width, 5);
    EXPECT_EQ(svg.node<SvgRect>(QStringLiteral("after"))->width, 50);
    // The size of the document stays that of the outermost svg; the nested width of 5 must not
    // replace it.
    EXPECT_EQ(svg.dom->width, 100);
}

TEST(Parser, ElementOutsideSvgWarns)
{
    QStringList warnings;
    // The svg element comes last and empty, so the document is accepted, while both elements
    // outside it are reported in document order.
    StringSvgParser parser(QStringLiteral("<root><rect/><svg/></root>"), {}, nullptr,
                           [&](const QString& w) { warnings << w; });
    parser.parse();
    EXPECT_EQ(warnings, QStringList({QStringLiteral("    Ignoring root outside of <svg></svg>"),
                                     QStringLiteral("    Ignoring rect outside of <svg></svg>")}));
}

TEST(Parser, EndTagHandlingOfAnEventStream)
{
    QStringList warnings;
    // Events go straight into SvgParser because an XML reader rejects mismatched tags before the
    // parser sees them.
    SvgParser parser([&](const QString& w) { warnings << w; });
    parser.startTag(QStringLiteral("svg"), {}, false);
    parser.startTag(QStringLiteral("g"), {{QStringLiteral("id"), QStringLiteral("a")}}, false);
    parser.startTag(QStringLiteral("g"), {}, false);
    // No open element is called x, so this end tag is reported and leaves the open elements as
    // they are.
    parser.endTag(QStringLiteral("x"));
    // Two g elements are still open. Each is closed with its own "Expected </g>" warning until the
    // svg is reached, which is why that text occurs twice in the list.
    parser.endTag(QStringLiteral("svg"));
    // By now the svg is closed, so the rect counts as outside it.
    parser.startTag(QStringLiteral("rect"), {{QStringLiteral("id"), QStringLiteral("r")}}, true);
    parser.buildResult();
    EXPECT_EQ(warnings, QStringList({QStringLiteral("</x> with no corresponding start tag"),
                                     QStringLiteral("Expected </g>, saw </svg>"),
                                     QStringLiteral("Expected </g>, saw </svg>"),
                                     QStringLiteral("    Ignoring rect outside of <svg></svg>")}));
}

TEST(Parser, InvalidStrokeCapOrJoinIsIgnoredAndTheElementKept)
{
    // The reader functions throw for these values; here the same texts must arrive as warnings,
    // with parsing going on. The valid stroke-width comes after the bad values, and a second rect
    // follows the first.
    ParsedSvg svg(svgDoc(QStringLiteral("<rect id=\"bad\" stroke-linecap=\"pointy\" stroke-linejoin=\"arcs\" "
                                        "stroke-width=\"2\"/><rect id=\"ok\"/>")));
    EXPECT_EQ(svg.warnings, QStringList({QStringLiteral("Invalid stroke cap value:  pointy"),
                                         QStringLiteral("Invalid stroke join value:  arcs")}));
    const auto bad = svg.node<SvgRect>(QStringLiteral("bad"));
    ASSERT_TRUE(bad);
    // An empty value leaves the property unset, as if the attribute had not been written.
    EXPECT_EQ(bad->paint().strokeCap, std::nullopt);
    EXPECT_EQ(bad->paint().strokeJoin, std::nullopt);
    EXPECT_EQ(bad->paint().strokeWidth, 2);
    EXPECT_EQ(svg.dom->root->children.size(), 2u);
}

TEST(Parser, InheritableAttributes)
{
    // The first group holds values that are accepted, several of them in unusual spelling; the
    // second holds the limits and the invalid ones. The 200 x 100 size separates the possible
    // bases of a percentage.
    ParsedSvg svg(svgDoc(QStringLiteral(
        "<g id=\"g\" display=\"none\" opacity=\"0.5\" transform=\"translate(1 2)\" mix-blend-mode=\"color-dodge\" "
        "class=\"a b\" visibility=\"collapse\" mask=\"url( #m )\" fill-rule=\"evenodd\" stroke-width=\"10%\" "
        "stroke-dasharray=\"1 2\" font-family=\"A, B\" font-weight=\"bolder\" font-size=\"larger\" "
        "text-anchor=\"MIDDLE\" text-decoration=\"line-through\" font-style=\"oblique\"/>"
        "<g id=\"h\" opacity=\"1\" mix-blend-mode=\"weird\" font-size=\"Large\" font-weight=\"950\" "
        "text-decoration=\"Underline\" clip-path=\"url(#c)\"/>"),
                         QStringLiteral("width=\"200\" height=\"100\"")));
    const auto g = svg.node<SvgGroup>(QStringLiteral("g"));
    EXPECT_FALSE(g->display);
    // 0.5 x 255 = 127.5, rounded up.
    EXPECT_EQ(g->groupAlpha, 128);
    // Row 1, column 2 of the matrix is the vertical shift, the 2 of translate(1 2).
    EXPECT_EQ(g->transform->get(1, 2), 2);
    EXPECT_EQ(g->blendMode, SIBlendMode::colorDodge);
    // The class list is kept as one string and not split here.
    EXPECT_EQ(g->styleClass(), QStringLiteral("a b"));
    EXPECT_EQ(g->paint().hidden, true);
    // Blanks inside url( ) are dropped, as is the "#".
    EXPECT_EQ(g->paint().mask, QStringLiteral("m"));
    EXPECT_EQ(g->paint().fillType, SIFillType::evenOdd);
    // 10% of the smaller side, 100; the width would have given 20. Comparing an optional with a
    // plain number also fails when the optional is empty.
    EXPECT_EQ(g->paint().strokeWidth, 10);
    EXPECT_EQ(g->paint().strokeDashArray, QList<double>({1, 2}));
    EXPECT_EQ(g->textStyle().fontFamily, QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(g->textStyle().fontWeight->kind(), SvgFontWeight::Kind::bolder);
    EXPECT_EQ(g->textStyle().fontSize->kind(), SvgFontSize::Kind::relative);
    EXPECT_EQ(g->textStyle().textAnchor, SITextAnchor::middle);
    EXPECT_EQ(g->textStyle().textDecoration, SITextDecoration::lineThrough);
    EXPECT_EQ(g->textStyle().fontStyle, SIFontStyle::italic);
    const auto h = svg.node<SvgGroup>(QStringLiteral("h"));
    // Full opacity is stored as no alpha at all.
    EXPECT_EQ(h->groupAlpha, std::nullopt);
    // A clip path lands in the same field as a mask, so the two share one reference per node.
    EXPECT_EQ(h->paint().mask, QStringLiteral("c"));
    EXPECT_DOUBLE_EQ(h->textStyle().fontSizeValue(), 14.399999999999999);
    // The order is the one in which the parser reads the properties, not the one in the markup,
    // where mix-blend-mode stands first. "Underline" is refused for its capital letter, though
    // "MIDDLE" and "Large" are accepted for other properties.
    EXPECT_EQ(svg.warnings, QStringList({QStringLiteral("    Ignoring invalid font-weight \"950\""),
                                         QStringLiteral("    Ignoring invalid textDecoration \"Underline\""),
                                         QStringLiteral("    Ignoring invalid mix-blend-mode \"weird\"")}));
}

TEST(Parser, IdsAreExportedWhenAPatternMatchesTheWholeId)
{
    // "btn1x" contains a match of the first pattern and "other" begins with the second, so a
    // search for a partial match would wrongly export both.
    ParsedSvg svg(svgDoc(QStringLiteral("<rect id=\"btn1\"/><rect id=\"btn1x\"/><rect id=\"other\"/><rect id=\"btn1\"/>")),
                  {QRegularExpression(QStringLiteral("btn[0-9]")), QRegularExpression(QStringLiteral("oth"))});
    const auto last = svg.byId(QStringLiteral("btn1"));
    // The replaced rect stays in the tree as child 0; only the id lookup moves on to the later
    // one.
    EXPECT_EQ(last, svg.dom->root->children[3]);  // a later id replaces an earlier one
    EXPECT_TRUE(last->idIsExported);
    EXPECT_FALSE(svg.byId(QStringLiteral("btn1x"))->idIsExported);
    EXPECT_FALSE(svg.byId(QStringLiteral("other"))->idIsExported);
}

TEST(Parser, GradientsAndStops)
{
    // The four stops cover a normal one, one with a lower offset than its predecessor, one with an
    // unusable colour and one without attributes.
    ParsedSvg svg(svgDoc(QStringLiteral(
        "<defs><linearGradient id=\"lg\" x1=\"10%\" y2=\"0.5\" gradientUnits=\"userSpaceOnUse\" "
        "gradientTransform=\"scale(2)\" spreadMethod=\"repeat\" xlink:href=\"#base\">"
        "<stop offset=\"50%\" stop-color=\"red\" stop-opacity=\"0.5\"/><stop offset=\"0.2\" style=\"stop-color:#00f\"/>"
        "<stop offset=\"2\" stop-color=\"url(#x)\"/><stop/></linearGradient>"
        "<radialGradient id=\"rg\" r=\"3\" fx=\"25%\"/></defs>")));
    const auto lg = svg.node<SvgGradientNode>(QStringLiteral("lg"));
    ASSERT_TRUE(lg);
    EXPECT_EQ(lg->parentID, QStringLiteral("base"));
    auto& linear = static_cast<SvgLinearGradientColor&>(*lg->gradient);
    // The percentage is kept as a number with a flag, not resolved: 10% is {10, true}, while a
    // plain 0.5 is {0.5, false}.
    EXPECT_EQ(linear.x1, (SvgCoordinate{10, true}));
    EXPECT_EQ(linear.y2, (SvgCoordinate{0.5, false}));
    EXPECT_EQ(linear.objectBoundingBox, false);
    EXPECT_EQ(linear.spreadMethod, SIGradientSpreadMethod::repeat);
    EXPECT_EQ(linear.transform->get(0, 0), 2);
    // The stop with the url colour is dropped with a warning. Its offset of 2 has no effect on the
    // next stop either, which is raised to 0.5 only.
    ASSERT_EQ(linear.stops->size(), 3);
    EXPECT_EQ((*linear.stops)[0].offset, 0.5);
    EXPECT_EQ((*linear.stops)[0].alpha, 128);
    EXPECT_EQ((*linear.stops)[1].offset, 0.5);  // raised to the previous offset
    EXPECT_EQ(static_cast<SvgValueColor&>(*(*linear.stops)[1].color).argb, 0xff0000ffu);
    EXPECT_EQ((*linear.stops)[2].offset, 0.5);   // the default offset 0, raised
    EXPECT_EQ(svg.warnings, QStringList{QStringLiteral("Illegal color value for gradient stop:  url(#x)")});
    const auto rg = svg.node<SvgGradientNode>(QStringLiteral("rg"));
    auto& radial = static_cast<SvgRadialGradientColor&>(*rg->gradient);
    EXPECT_EQ(radial.effectiveR(), (SvgCoordinate{3, false}));
    // A centre that was not given falls back to 0.5, stored as a plain number.
    EXPECT_EQ(radial.effectiveCx(), (SvgCoordinate{0.5, false}));
    EXPECT_EQ(radial.effectiveFx(), (SvgCoordinate{25, true}));
    // Unlike the centre, a focus coordinate that was not given stays empty.
    EXPECT_EQ(radial.effectiveFy(), std::nullopt);
}

TEST(Parser, ImagesNeedADataUri)
{
    ParsedSvg svg(svgDoc(QStringLiteral(
        "<image id=\"a\" width=\"10\" height=\"5\" xlink:href=\"data:image/png;base64,iVBO Rw0K\"/>"
        "<image id=\"b\" href=\"picture.png\"/><image id=\"c\" href=\"data:,\"/><image id=\"d\"/>")));
    // The blank inside the base64 text is skipped: the eight remaining characters decode to these
    // six bytes.
    EXPECT_EQ(svg.node<SvgImage>(QStringLiteral("a"))->imageData, QByteArray("\x89PNG\r\n", 6));
    // An image whose href is refused makes no node, so its id is unknown as well.
    EXPECT_EQ(svg.byId(QStringLiteral("b")), nullptr);
    EXPECT_EQ(svg.byId(QStringLiteral("c")), nullptr);
    // With no href at all the node is kept, without data and without a warning.
    EXPECT_TRUE(svg.node<SvgImage>(QStringLiteral("d"))->imageData.isEmpty());
    EXPECT_EQ(svg.warnings, QStringList({QStringLiteral("Invalid data: URI in image:  picture.png"),
                                         QStringLiteral("Invalid data: URI in image:  data:,")}));
}

TEST(Parser, UseSymbolAndMaskAttributes)
{
    ParsedSvg svg(svgDoc(QStringLiteral(
        "<symbol id=\"s\" viewBox=\"10 10 20 20\" width=\"40\" height=\"40\"><rect/></symbol>"
        "<use id=\"u\" href=\"#s\" x=\"5\" transform=\"scale(2)\" width=\"8\" height=\"9\"/>"
        "<use id=\"v\" href=\"s\"/>"
        "<mask id=\"m\" x=\"0\" y=\"0\" width=\"10\" height=\"-5\" maskUnits=\"userSpaceOnUse\"/>"
        "<mask id=\"n\" x=\"0\" y=\"0\" width=\"10\" height=\"10\"/><clipPath id=\"c\"/>")));
    // A symbol is wrapped in a defs node that takes over its tag name; the symbol with the id is
    // the child of that wrapper.
    const auto defs = std::dynamic_pointer_cast<SvgDefs>(svg.dom->root->children[0]);
    ASSERT_TRUE(defs);
    EXPECT_EQ(defs->tagName(), QStringLiteral("symbol"));
    const auto symbol = svg.node<SvgSymbol>(QStringLiteral("s"));
    EXPECT_EQ(defs->children[0], symbol);
    // The view box is fitted where a use draws the symbol.
    EXPECT_EQ(symbol->transform, std::nullopt);
    EXPECT_EQ(symbol->viewBox, QRectF(10, 10, 20, 20));
    EXPECT_EQ(symbol->width, 40);
    EXPECT_TRUE(symbol->clips);
    const auto use = svg.node<SvgUse>(QStringLiteral("u"));
    EXPECT_EQ(use->childID, QStringLiteral("s"));
    EXPECT_EQ(use->transform->transformed(QPointF(0, 0)), QPointF(10, 0));  // scale(2) x translate(5, 0)
    EXPECT_EQ(use->width, 8);
    // The use element itself is kept; a reference without "#" only leaves it with no target.
    EXPECT_EQ(svg.node<SvgUse>(QStringLiteral("v"))->childID, std::nullopt);
    // The negative height becomes 0, giving an empty region and not a flipped one.
    EXPECT_EQ(svg.node<SvgMask>(QStringLiteral("m"))->bufferBounds, QRectF(0, 0, 10, 0));
    // Without maskUnits the region is of the masked node's bounding box.
    EXPECT_EQ(svg.node<SvgMask>(QStringLiteral("n"))->bufferBounds, std::nullopt);
    EXPECT_EQ(svg.node<SvgMask>(QStringLiteral("n"))->boxRegion, QRectF(0, 0, 10, 10));
    // A clipPath makes the same node type as a mask, told apart by this paint flag.
    EXPECT_TRUE(svg.node<SvgMask>(QStringLiteral("c"))->paint().inClipPath);
    EXPECT_EQ(svg.warnings, QStringList({QStringLiteral("href does not start with \"#\"")}));
}

TEST(Parser, StylesheetRulesAndComments)
{
    // A selector list makes one entry per selector, filed under the element name or "#id", with
    // the class kept in the entry. The style elements add to one shared sheet, and an empty one
    // changes nothing.
    ParsedSvg svg(svgDoc(QStringLiteral(
        "<style>/* c */ rect.big, .small { fill: red } #r {stroke:blue} circle{} g { opacity: 0.5; }</style>"
        "<style/><style>.x{fill:red} /* unterminated { fill: blue }</style>")));
    const Stylesheet& sheet = svg.dom->stylesheet;
    ASSERT_EQ(sheet.value(QStringLiteral("rect")).size(), 1);
    EXPECT_EQ(sheet.value(QStringLiteral("rect"))[0]->styleClass(), QStringLiteral("big"));
    // Selectors with a class only share the key without a name, in the order of their rules across
    // both style elements.
    ASSERT_EQ(sheet.value(QString()).size(), 2);
    EXPECT_EQ(sheet.value(QString())[0]->styleClass(), QStringLiteral("small"));
    EXPECT_EQ(sheet.value(QString())[1]->styleClass(), QStringLiteral("x"));
    // The id selector keeps its "#" in the key, which sets it apart from an element name.
    EXPECT_EQ(sheet.value(QStringLiteral("#r")).size(), 1);
    // A rule without declarations leaves no entry.
    EXPECT_FALSE(sheet.contains(QStringLiteral("circle")));
    EXPECT_EQ(sheet.value(QStringLiteral("g"))[0]->groupAlpha, 128);
}

TEST(Parser, TextSpansAndWhiteSpace)
{
    ParsedSvg svg(svgDoc(QStringLiteral(
        "<text id=\"t\" x=\"1 2\" font-size=\"20\">  Hello \n <tspan dx=\"5\" fill=\"red\" foo=\"1\">big <tspan>"
        "deep</tspan></tspan>  world  </text>")));
    const auto text = svg.node<SvgText>(QStringLiteral("t"));
    ASSERT_TRUE(text);
    // Positions are lists, one number per value given; a missing y becomes a list with the single
    // number 0.
    EXPECT_EQ(text->root->x, QList<double>({1, 2}));
    EXPECT_EQ(text->root->y, QList<double>({0}));
    EXPECT_EQ(text->textStyle().fontSizeValue(), 20);
    // String, span, string: the order of the content is kept, so text after a tspan is a part of
    // its own.
    ASSERT_EQ(text->root->parts.size(), 3u);
    // Each run of white space, line break included, shrinks to one blank, and the run at the very
    // start is dropped.
    EXPECT_EQ(static_cast<SvgTextSpanStringComponent&>(*text->root->parts[0]).text, QStringLiteral("Hello "));
    const auto& span = static_cast<SvgTextSpan&>(*text->root->parts[1]);
    EXPECT_EQ(span.dx, QList<double>({5}));
    EXPECT_EQ(static_cast<SvgTextSpanStringComponent&>(*span.parts[0]).text, QStringLiteral("big "));
    EXPECT_EQ(static_cast<SvgTextSpan&>(*span.parts[1]).parts.size(), 1u);
    // A blank survives on both sides here, even at the end of the text element.
    EXPECT_EQ(static_cast<SvgTextSpanStringComponent&>(*text->root->parts[2]).text, QStringLiteral(" world "));
    EXPECT_EQ(svg.warnings, QStringList{QStringLiteral("    Ignoring foo attribute(s) in tspan")});
}

TEST(Parser, DeepNestingEndsWithAWarning)
{
    // 5000 levels lie far past the limit of 100, so a warning for each element would show at once.
    QString body;
    for (int i = 0; i < 5000; ++i)
        body += QStringLiteral("<g>");
    body += QStringLiteral("<rect id=\"r\" width=\"1\" height=\"1\"/>");
    for (int i = 0; i < 5000; ++i)
        body += QStringLiteral("</g>");
    ParsedSvg svg(svgDoc(body));
    EXPECT_EQ(svg.warnings, QStringList{QStringLiteral("    Ignoring elements nested deeper than 100 levels")});
    // The rect below all the skipped groups is still read and registered.
    EXPECT_TRUE(svg.byId(QStringLiteral("r")));
    // Nothing is compared here: the step passes by finishing on what is left of the deep tree.
    svg.resolve();
}

TEST(Parser, ElementsPastTheLimitAreDroppedWithOneWarning)
{
    SvgLimits limits;
    limits.maxElements = 3;
    // Has to be in place before the next line, because ParsedSvg parses in its constructor.
    const ScopedSvgLimits scoped(limits);
    ParsedSvg svg(svgDoc(QStringLiteral("<g id=\"g\"><rect id=\"a\" width=\"1\"/><rect id=\"b\" width=\"1\"/>"
                                        "<rect id=\"c\" width=\"1\"/><text id=\"t\">x</text></g>")));
    // The g, a and b use up the three; the svg element is not counted. Both c and the text are
    // dropped, yet the list has one warning.
    EXPECT_EQ(svg.warnings, QStringList{QStringLiteral("    Ignoring elements after the first 3")});
    EXPECT_TRUE(svg.byId(QStringLiteral("b")));
    EXPECT_FALSE(svg.byId(QStringLiteral("c")));
    EXPECT_FALSE(svg.byId(QStringLiteral("t")));
    EXPECT_EQ(svg.node<SvgGroup>(QStringLiteral("g"))->children.size(), 2u);
}

struct EncodingCase {
    // Becomes the suffix of the test name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    QByteArray bytes;
};

class BytesInAnEncoding : public ::testing::TestWithParam<EncodingCase> {};

// The same document as bytes: the id "café" comes out whatever the encoding.
TEST_P(BytesInAnEncoding, AreDecodedAsTheDocumentSays)
{
    // Warnings are thrown away; the test rests on the id alone, which comes out wrong if the bytes
    // are read in another encoding.
    const std::unique_ptr<SvgDOM> dom = StringSvgParser(GetParam().bytes, {}, nullptr, [](const QString&) {}).parse();
    EXPECT_TRUE(dom->idLookup().contains(QString::fromUtf8("caf\xc3\xa9")));
}

QByteArray utf16WithMark(const QString& text)
{
    // The mark FF FE announces little-endian units. The units below are copied in the machine's
    // own order, two bytes each, so mark and text agree on a little-endian host.
    QByteArray bytes("\xff\xfe", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

// The é is written as its two UTF-8 bytes. A hex escape swallows any hex digit that follows it, so
// a letter from a to f or a digit must not come directly after.
const QByteArray kBody("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect id=\"caf\xc3\xa9\" width=\"1\" height=\"1\"/></svg>");

// Covers a declaration, no hint at all, and a byte mark. The Latin-1 case spells out its own body
// because é is the single byte E9 there, and the UTF-16 case has no declaration, so the mark alone
// gives the encoding away.
INSTANTIATE_TEST_SUITE_P(
    Table, BytesInAnEncoding,
    ::testing::Values(
        EncodingCase{"Utf8Declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kBody},
        EncodingCase{"Utf8Undeclared", kBody},
        EncodingCase{"Utf8WithMark", "\xef\xbb\xbf" + kBody},
        EncodingCase{"Latin1Declared",
                     "<?xml version='1.0' encoding='ISO-8859-1'?><svg xmlns=\"http://www.w3.org/2000/svg\">"
                     "<rect id=\"caf\xe9\" width=\"1\" height=\"1\"/></svg>"},
        EncodingCase{"Utf16WithMark", utf16WithMark(QString::fromUtf8(kBody))}),
    [](const ::testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

}  // namespace
