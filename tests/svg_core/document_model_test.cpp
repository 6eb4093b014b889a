// The document model: resolution of uses, masks and gradients (with their cycles), stylesheet
// precedence, cascades, invisibility, estimated bounds, text flattening, cloning and the
// comparison of a node with a copy.
#include "svg_test_support.h"

#include "svg/svg_masked.h"
#include "svg/svg_shapes.h"
#include "svg/svg_use.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

std::shared_ptr<SvgGroup> asGroup(const SvgNodePtr& node) { return std::dynamic_pointer_cast<SvgGroup>(node); }

// A row of the table below: the elements placed in the document, and its complete expected
// warnings in the order they come, joined by "|".
struct CycleCase {
    const char* body;
    const char* warning;
};

class ReferenceCycles : public testing::TestWithParam<CycleCase> {};

TEST_P(ReferenceCycles, EndWithOneWarning)
{
    const CycleCase c = GetParam();
    ParsedSvg svg(svgDoc(QString::fromUtf8(c.body)));
    svg.resolve();
    EXPECT_EQ(svg.warnings.join(QLatin1Char('|')), QString::fromUtf8(c.warning)) << c.body;
}

// How often a cycle warns depends on the kind: two uses naming each other in defs give two
// warnings, and so do two gradients, b before a, while two masks or clip paths give one. Where a
// mask applied inside a group uses that same group, the use is cut, not the mask. The four leading
// spaces are part of the text compared.
INSTANTIATE_TEST_SUITE_P(
    Table, ReferenceCycles,
    testing::Values(
        CycleCase{"<g id=\"g\"><rect width=\"1\"/><use href=\"#g\"/></g>", "    Ignoring <use> that refers to itself."},
        CycleCase{"<use id=\"u\" href=\"#u\"/>", "    Ignoring <use> that refers to itself."},
        CycleCase{"<defs><use id=\"a\" href=\"#b\"/><use id=\"b\" href=\"#a\"/></defs>",
                  "    Ignoring <use> that refers to itself.|    Ignoring <use> that refers to itself."},
        CycleCase{"<use href=\"#missing\"/>", "    <use> references nonexistent missing"},
        CycleCase{"<use/>", "    <use> has no href"},
        CycleCase{"<mask id=\"m\"><rect width=\"1\" mask=\"url(#m)\"/></mask>",
                  "    Ignoring mask that refers to itself."},
        CycleCase{"<clipPath id=\"a\"><rect width=\"1\" clip-path=\"url(#b)\"/></clipPath>"
                  "<clipPath id=\"b\"><rect width=\"1\" clip-path=\"url(#a)\"/></clipPath>"
                  "<rect width=\"1\" clip-path=\"url(#a)\"/>",
                  "    Ignoring mask that refers to itself."},
        CycleCase{"<rect width=\"1\" mask=\"url(#a)\"/>"
                  "<mask id=\"a\"><rect width=\"1\" mask=\"url(#b)\"/></mask>"
                  "<mask id=\"b\"><rect width=\"1\" mask=\"url(#a)\"/></mask>",
                  "    Ignoring mask that refers to itself."},
        CycleCase{"<g id=\"g\"><rect width=\"1\" mask=\"url(#m)\"/></g><mask id=\"m\"><use href=\"#g\"/></mask>",
                  "    Ignoring <use> that refers to itself."},
        CycleCase{"<rect width=\"1\" mask=\"url(#nope)\"/>", "    rect references nonexistent mask nope"},
        CycleCase{"<linearGradient id=\"a\" href=\"#b\"/><linearGradient id=\"b\" href=\"#a\"/>"
                  "<linearGradient id=\"c\" href=\"#c\"/>",
                  "    Gradient references itself:  b|    Gradient references itself:  a|"
                  "    Gradient references itself:  c"},
        CycleCase{"<radialGradient id=\"a\" href=\"#zz\"/>", "    Gradient references non-existent gradient zz"}));

// b and c point at each other and d at itself, while a merely leads into the loop. So a gives no
// warning and keeps b as its parent, and b ends without one; a closed loop of parents would never
// let a walk up them end.
TEST(Resolution, GradientCyclesWarnPerGradientAndLeaveNoLink)
{
    ParsedSvg svg(svgDoc(QStringLiteral(
        "<linearGradient id=\"a\" href=\"#b\"/><linearGradient id=\"b\" href=\"#c\"/>"
        "<linearGradient id=\"c\" href=\"#b\"/><linearGradient id=\"d\" href=\"#d\"/>")));
    svg.resolve();
    EXPECT_EQ(svg.warnings, QStringList({QStringLiteral("    Gradient references itself:  c"),
                                         QStringLiteral("    Gradient references itself:  b"),
                                         QStringLiteral("    Gradient references itself:  d")}));
    EXPECT_EQ(svg.node<SvgGradientNode>(QStringLiteral("a"))->gradient->parent(),
              svg.node<SvgGradientNode>(QStringLiteral("b"))->gradient);
    EXPECT_EQ(svg.node<SvgGradientNode>(QStringLiteral("b"))->gradient->parent(), nullptr);
}

// top names mid, and mid names base. Neither top nor mid has stops or a spread method, so both
// come from base, two links up and of the other gradient type; cx 0.2 comes from mid.
TEST(Resolution, GradientAttributesComeThroughTheChain)
{
    ParsedSvg svg(svgDoc(QStringLiteral(
        "<linearGradient id=\"base\" x1=\"0.3\" spreadMethod=\"reflect\"><stop offset=\"1\"/></linearGradient>"
        "<radialGradient id=\"mid\" href=\"#base\" cx=\"0.2\"/><radialGradient id=\"top\" href=\"#mid\"/>")));
    svg.resolve();
    const auto& top = static_cast<SvgRadialGradientColor&>(*svg.node<SvgGradientNode>(QStringLiteral("top"))->gradient);
    EXPECT_EQ(top.effectiveStops().size(), 1);
    EXPECT_EQ(top.effectiveSpreadMethod(), SIGradientSpreadMethod::reflect);
    EXPECT_EQ(top.effectiveCx(), (SvgCoordinate{0.2, false}));
    EXPECT_TRUE(top.effectiveObjectBoundingBox());
    const auto& base = static_cast<SvgLinearGradientColor&>(*svg.node<SvgGradientNode>(QStringLiteral("base"))->gradient);
    EXPECT_EQ(base.effectiveX2(), (SvgCoordinate{1, false}));
}

// g0 has no href and every later gradient names the one before it, so g1999 would sit 1999 links
// from g0. There is no cycle here, just a chain too long to follow.
TEST(Resolution, OverlongGradientChainsAreCut)
{
    QString body;
    body += QStringLiteral("<linearGradient id=\"g0\"/>");
    for (int i = 1; i < 2000; ++i)
        body += QStringLiteral("<linearGradient id=\"g%1\" href=\"#g%2\"/>").arg(i).arg(i - 1);
    ParsedSvg svg(svgDoc(body));
    svg.resolve();
    // g256 still reaches g0 in 256 links; g257 would need 257.
    EXPECT_EQ(svg.warnings.size(), 2000 - SvgGradientNode::maxChain - 1);
    // The warning names the gradient whose link is refused, g256, while the one left without a
    // parent is g257. With a limit of 256 the count is 2000 - 256 - 1 = 1743, that is g257 to
    // g1999: cutting g257 does not make g258 count as short.
    EXPECT_EQ(svg.warnings.front(), QStringLiteral("    Gradient chain too long:  g256"));
    EXPECT_EQ(svg.node<SvgGradientNode>(QStringLiteral("g257"))->gradient->parent(), nullptr);
    EXPECT_EQ(svg.node<SvgGradientNode>(QStringLiteral("g256"))->gradient->parent(),
              svg.node<SvgGradientNode>(QStringLiteral("g255"))->gradient);
}

TEST(Resolution, DeepUseChainEndsWithAWarning)
{
    QString body = QStringLiteral("<rect id=\"u0\" width=\"1\" height=\"1\"/>");
    for (int i = 1; i < 300; ++i)
        body += QStringLiteral("<use id=\"u%1\" href=\"#u%2\"/>").arg(i).arg(i - 1);
    ParsedSvg svg(svgDoc(body));
    svg.resolve();
    // One warning stands for the whole document, although many of the 299 uses lead past the
    // limit; a warning repeated per use would fail here.
    EXPECT_EQ(svg.warnings, QStringList{QStringLiteral("    Ignoring elements nested deeper than 200 levels")});
}

TEST(Resolution, ExponentialUseExpansionStops)
{
    // Each level draws the previous one twice: 2^40 shapes if expanded in full.
    QString body = QStringLiteral("<defs><rect id=\"l0\" width=\"1\" height=\"1\"/>");
    for (int i = 1; i <= 40; ++i)
        body += QStringLiteral("<g id=\"l%1\"><use href=\"#l%2\"/><use href=\"#l%2\"/></g>").arg(i).arg(i - 1);
    body += QStringLiteral("</defs><use href=\"#l40\"/>");
    // The cycle and depth guards do not help here: nothing refers to itself, and a group and a use
    // at each of 40 levels nest about 80 deep, well under 200. The count of resolve calls has to
    // end it.
    ParsedSvg svg(svgDoc(body));
    svg.resolve();
    EXPECT_EQ(svg.warnings, QStringList{QStringLiteral("    Resolution stopped after ")
                                        + QString::number(SvgNode::maxResolveCalls) + QStringLiteral(" elements")});
}

TEST(Resolution, UsesShareTheResolvedNode)
{
    ParsedSvg svg(svgDoc(QStringLiteral(
        "<defs><rect id=\"r\" width=\"4\" height=\"4\"/></defs>"
        "<use id=\"a\" href=\"#r\" opacity=\"0.5\" fill=\"red\"/><use href=\"#r\" transform=\"translate(9)\"/>")));
    const auto root = asGroup(svg.resolve());
    ASSERT_TRUE(root);
    ASSERT_EQ(root->children.size(), 2u);  // defs resolved to none
    const auto first = asGroup(root->children[0]);
    const auto second = asGroup(root->children[1]);
    // Both uses hold the very rect of the document, not copies. So the opacity and the translation
    // have to stay on each use's own group: set on the shared rect, they would show in both
    // places.
    EXPECT_EQ(first->children[0], svg.byId(QStringLiteral("r")));
    EXPECT_EQ(second->children[0], first->children[0]);
    EXPECT_EQ(first->groupAlpha, 128);
    EXPECT_FALSE(first->id.has_value());
    EXPECT_EQ(second->transform->get(0, 2), 9);
    EXPECT_TRUE(svg.warnings.isEmpty());
}

TEST(Resolution, UseOfSymbolFitsItsViewBoxIntoTheUseSizeAndClips)
{
    ParsedSvg svg(svgDoc(QStringLiteral(
        "<symbol id=\"s\" viewBox=\"0 0 10 20\"><rect width=\"10\" height=\"20\"/></symbol>"
        "<symbol id=\"t\" overflow=\"visible\"><rect width=\"5\" height=\"5\"/></symbol>"
        "<use href=\"#s\" width=\"20\" height=\"10\"/><use href=\"#t\" width=\"10\" height=\"10\"/>"
        "<use href=\"#s\" height=\"0\"/>")));
    const auto root = asGroup(svg.resolve());
    ASSERT_EQ(root->children.size(), 2u);  // an empty size draws nothing
    // 20 x 10: the 10 x 20 box at scale 0.5, centred horizontally, clipped to the use's size.
    const auto clipped = std::dynamic_pointer_cast<SvgMasked>(asGroup(root->children[0])->children[0]);
    ASSERT_TRUE(clipped);
    // The scale is the smaller of 20/10 and 10/20, so the box is drawn 5 wide and centring shifts
    // it by (20 - 5) / 2 = 7.5. Point (1, 1) lands at x 7.5 + 0.5 = 8 and y 0.5.
    EXPECT_EQ(asGroup(clipped->child)->transform->transformed(QPointF(1, 1)), QPointF(8, 0.5));
    EXPECT_TRUE(clipped->mask->paint().inClipPath);
    // Without a view box nothing is scaled; overflow="visible" clips nothing.
    const auto viewport = asGroup(asGroup(root->children[1])->children[0]);
    EXPECT_FALSE(viewport->transform.has_value());
    EXPECT_EQ(viewport->kind(), SvgNodeKind::group);
}

TEST(Resolution, TransformAndMaskMakeAGroupAroundTheMaskedNode)
{
    ParsedSvg svg(svgDoc(QStringLiteral(
        "<mask id=\"m\" maskUnits=\"userSpaceOnUse\"><rect width=\"5\" height=\"5\" fill=\"white\"/></mask>"
        "<rect id=\"moved\" width=\"10\" height=\"10\" transform=\"translate(5,0)\" opacity=\"0.5\" mask=\"url(#m)\"/>"
        "<rect id=\"plain\" width=\"10\" height=\"10\" mask=\"url(#m)\"/>"),
                         QStringLiteral("width=\"100\" height=\"100\"")), {QRegularExpression(QStringLiteral(".*"))});
    const auto moved = svg.node<SvgRect>(QStringLiteral("moved"));
    const auto plainRect = svg.node<SvgRect>(QStringLiteral("plain"));
    const auto mask = svg.node<SvgMask>(QStringLiteral("m"));
    const auto root = asGroup(svg.resolve());
    ASSERT_EQ(root->children.size(), 2u);  // the mask resolves to none where it stands

    // The transform and the opacity sit outside the mask, so mask and rect move together and the
    // opacity applies to the masked result.
    const auto group = asGroup(root->children[0]);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->transform->get(0, 2), 5);
    EXPECT_EQ(group->groupAlpha, 128);
    ASSERT_EQ(group->children.size(), 1u);
    const auto masked = std::dynamic_pointer_cast<SvgMasked>(group->children[0]);
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->child, moved);
    EXPECT_EQ(masked->mask, mask);
    // The id passes from the rect to the SvgMasked node, so it stands for the masked drawing. A
    // transform left on the rect as well would apply twice, a shift of 10 instead of 5.
    EXPECT_EQ(masked->id, QStringLiteral("moved"));
    EXPECT_TRUE(masked->idIsExported);
    EXPECT_FALSE(moved->id.has_value());
    EXPECT_FALSE(moved->transform.has_value());
    EXPECT_FALSE(moved->groupAlpha.has_value());

    // With neither transform nor opacity there is nothing for a group to hold, so the SvgMasked
    // node stands directly in the root.
    const auto plain = std::dynamic_pointer_cast<SvgMasked>(root->children[1]);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->child, plainRect);
    EXPECT_EQ(plain->userSpaceBoundary(SvgDOM::rootTextStyle())->getBounds(), QRectF(0, 0, 5, 5));
    EXPECT_TRUE(svg.warnings.isEmpty());
}

TEST(Resolution, EmptyAndSingularNodesResolveToNone)
{
    // Six elements go: a path without data, a circle of radius 0, a polyline of one point, an
    // image of no width, a group flattened by scale(0) and a group without children. The rect
    // stays although it sets no width or height, so a missing size alone does not remove a rect.
    ParsedSvg svg(svgDoc(QStringLiteral(
        "<path d=\"\"/><circle r=\"0\"/><polyline points=\"1 1\"/><image width=\"0\" height=\"3\"/>"
        "<g transform=\"scale(0)\"><rect width=\"1\"/></g><g/><rect id=\"kept\"/>")));
    const auto root = asGroup(svg.resolve());
    ASSERT_EQ(root->children.size(), 1u);
    EXPECT_EQ(root->children[0], svg.byId(QStringLiteral("kept")));
}

// Resolving rewires the nodes in place, so a document goes through it once. Whoever needs a
// second, independent result has to clone before resolve(), as the next test does.
TEST(Resolution, BuiltDocumentCannotBeResolvedOrClonedAgain)
{
    ParsedSvg svg(svgDoc(QStringLiteral("<rect/>")));
    svg.resolve();
    EXPECT_TRUE(svg.dom->built());
    // A try block instead of EXPECT_THROW, because the message is checked too; FAIL() ends the
    // test if clone() returns.
    try {
        svg.dom->clone();
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Parse graph has already been built");
    }
    EXPECT_THROW(svg.resolve(), std::logic_error);
}

TEST(Cloning, DeepCopyWithItsOwnIds)
{
    ParsedSvg svg(svgDoc(QStringLiteral(
        "<style>rect { stroke: red }</style>"
        "<linearGradient id=\"lg\"/><g id=\"g\" transform=\"scale(2)\"><rect id=\"r\" width=\"3\" fill=\"url(#lg)\"/>"
        "</g><use id=\"u\" href=\"#r\"/><text id=\"t\">Hi<tspan>!</tspan></text>")));
    const std::unique_ptr<SvgDOM> copy = svg.dom->clone();
    EXPECT_FALSE(copy->built());
    const auto copyRect = std::dynamic_pointer_cast<SvgRect>(copy->idLookup().value(QStringLiteral("r")));
    ASSERT_TRUE(copyRect);
    EXPECT_NE(copyRect, svg.byId(QStringLiteral("r")));
    copyRect->width = 7;
    copyRect->paint().fillColor = SvgNoneColor::instance();
    copy->idLookup().value(QStringLiteral("g"))->id = QStringLiteral("changed");
    EXPECT_EQ(svg.node<SvgRect>(QStringLiteral("r"))->width, 3);
    EXPECT_EQ(svg.node<SvgRect>(QStringLiteral("r"))->paint().fillColor->kind(), SvgColor::Kind::reference);
    EXPECT_EQ(svg.byId(QStringLiteral("g"))->id, QStringLiteral("g"));
    // The gradient colour object is shared; the stylesheet and size are the same.
    EXPECT_EQ(std::static_pointer_cast<SvgGradientNode>(copy->idLookup().value(QStringLiteral("lg")))->gradient,
              svg.node<SvgGradientNode>(QStringLiteral("lg"))->gradient);
    EXPECT_EQ(copy->stylesheet.size(), 1);
    EXPECT_EQ(copy->width, svg.dom->width);
    const auto copyText = std::dynamic_pointer_cast<SvgText>(copy->idLookup().value(QStringLiteral("t")));
    EXPECT_NE(copyText->root, svg.node<SvgText>(QStringLiteral("t"))->root);
    EXPECT_EQ(copyText->root->parts.size(), 2u);

    // The copy resolves on its own: its use reaches its own rect.
    const auto root = asGroup(copy->resolve({}));
    // The gradient leaves no child in the root, so index 0 is the group, 1 the use and 2 the text.
    const auto useGroup = asGroup(root->children[1]);
    EXPECT_EQ(useGroup->children[0], copyRect);
    svg.resolve();
    EXPECT_TRUE(svg.warnings.isEmpty());
}

struct EditCase {
    const char* name;
    const char* id;  // the element edited
    std::function<void(SvgNode&)> edit;
};

class EditedCopies : public testing::TestWithParam<EditCase> {};

// A copy has the same content as the document until one attribute of one element changes; the
// change shows on that element and every group around it, nowhere else.
TEST_P(EditedCopies, DifferWhereTheEditIs)
{
    ParsedSvg svg(svgDoc(QStringLiteral(
        "<linearGradient id=\"lg\"/><g id=\"outer\" transform=\"scale(2)\"><g id=\"g\" class=\"c\">"
        "<rect id=\"r\" width=\"3\" fill=\"url(#lg)\"/><circle id=\"c\" r=\"2\"/><path id=\"p\" d=\"M0 0h1\"/>"
        "<polygon id=\"pg\" points=\"0 0 1 1 2 0\"/><use id=\"u\" href=\"#r\" x=\"1\"/>"
        "<text id=\"t\">Hi<tspan dx=\"1\">!</tspan></text></g></g>"
        "<g id=\"other\"><symbol id=\"s\" viewBox=\"0 0 1 1\"/><mask id=\"m\"/></g>")));
    const std::unique_ptr<SvgDOM> copy = svg.dom->clone();
    const auto sameAsCopy = [&](const QString& id) {
        return svg.byId(id)->sameContent(*copy->idLookup().value(id));
    };
    EXPECT_TRUE(svg.dom->root->sameContent(*copy->root));
    // The original is edited and the copy left alone. The row that renames u to v still finds its
    // element under "u", because the lookup keeps the id it was parsed with.
    GetParam().edit(*svg.byId(QString::fromUtf8(GetParam().id)));
    EXPECT_FALSE(svg.dom->root->sameContent(*copy->root));
    EXPECT_FALSE(sameAsCopy(QString::fromUtf8(GetParam().id)));
    EXPECT_TRUE(sameAsCopy(QStringLiteral("lg")));
    // Unequal bools mean that exactly one of the two groups changed: editing r makes outer differ
    // and leaves other the same, and editing the symbol s does the reverse. lg stands outside
    // both, so no row may change it.
    EXPECT_NE(sameAsCopy(QStringLiteral("outer")), sameAsCopy(QStringLiteral("other")));
}

// Lets a row work on the concrete type while the table stores one signature. The cast is to a
// reference, so a row whose id names an element of another type throws std::bad_cast. Rows spell
// out T because it cannot be deduced from a lambda.
template <class T>
std::function<void(SvgNode&)> editOf(std::function<void(T&)> edit)
{
    return [edit](SvgNode& node) { edit(dynamic_cast<T&>(node)); };
}

// The name of a row becomes part of the test's name, so it must be unique and free of spaces and
// punctuation. ChildOrder keeps the same children and swaps the first two: order counts as
// content.
INSTANTIATE_TEST_SUITE_P(
    Table, EditedCopies,
    testing::Values(
        EditCase{"Translation", "g", editOf<SvgGroup>([](SvgGroup& g) { g.transform = MutableAffine::translation(1, 0); })},
        EditCase{"GroupAlpha", "g", editOf<SvgGroup>([](SvgGroup& g) { g.groupAlpha = 10; })},
        EditCase{"Class", "g", editOf<SvgGroup>([](SvgGroup& g) { g.setStyleClass(QStringLiteral("d")); })},
        EditCase{"ChildOrder", "g", editOf<SvgGroup>([](SvgGroup& g) { std::swap(g.children[0], g.children[1]); })},
        EditCase{"Display", "r", editOf<SvgRect>([](SvgRect& r) { r.display = false; })},
        EditCase{"Fill", "r", editOf<SvgRect>([](SvgRect& r) { r.paint().fillColor = SvgNoneColor::instance(); })},
        EditCase{"RectSize", "r", editOf<SvgRect>([](SvgRect& r) { r.width = 4; })},
        EditCase{"Radius", "c", editOf<SvgEllipse>([](SvgEllipse& c) { c.rx = 3; })},
        EditCase{"PathData", "p", editOf<SvgPath>([](SvgPath& p) { p.pathData = QStringLiteral("M0 0h2"); })},
        EditCase{"Points", "pg", editOf<SvgPoly>([](SvgPoly& p) { p.points.removeLast(); })},
        EditCase{"UseTarget", "u", editOf<SvgUse>([](SvgUse& u) { u.childID = QStringLiteral("c"); })},
        EditCase{"Id", "u", editOf<SvgUse>([](SvgUse& u) { u.id = QStringLiteral("v"); })},
        EditCase{"Export", "t", editOf<SvgText>([](SvgText& t) { t.idIsExported = true; })},
        EditCase{"SpanShift", "t", editOf<SvgText>([](SvgText& t) {
                     // The static casts here and in SpanText rely on the document's "Hi<tspan":
                     // part 0 is the bare string, part 1 the tspan. With other text a cast could
                     // be wrong without an error.
                     std::static_pointer_cast<SvgTextSpan>(t.root->parts[1])->dx = QList<double>{2};
                 })},
        EditCase{"SpanText", "t", editOf<SvgText>([](SvgText& t) {
                     std::static_pointer_cast<SvgTextSpanStringComponent>(t.root->parts[0])->text = QStringLiteral("Ho");
                 })},
        EditCase{"FontSize", "t", editOf<SvgText>([](SvgText& t) {
                     t.textStyle().fontSize = std::make_shared<SvgFontSizeAbsolute>(30);
                 })},
        EditCase{"ViewBox", "s", editOf<SvgSymbol>([](SvgSymbol& s) { s.viewBox = QRectF(0, 0, 2, 2); })},
        EditCase{"MaskBounds", "m", editOf<SvgMask>([](SvgMask& m) { m.bufferBounds = QRectF(0, 0, 1, 1); })}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(Stylesheet, PrecedenceOfOwnClassTagAndIdRules)
{
    // Rect "a" meets four fill rules: #000001 by id, #000002 by tag, #000004 by tag and class,
    // #000005 by class. The one by tag and class wins. In CSS the id rule would; here it fills in
    // what no other rule sets, such as the stroke width and the opacity.
    ParsedSvg svg(svgDoc(QStringLiteral(
        "<style>#a { fill: #000001; stroke: #000001; stroke-width: 1; opacity: 0.5 } "
        "rect { fill: #000002; stroke: #000002 } rect { stroke: #000003; transform: translate(1) } "
        "rect.big { fill: #000004 } .small { stroke-linecap: round; fill: #000005 } "
        "circle { transform: scale(2) }</style>"
        "<rect id=\"a\" class=\"big small\" fill-opacity=\"0.5\" transform=\"translate(0 5)\"/>"
        "<rect id=\"b\" fill=\"#000009\"/><circle id=\"a2\" r=\"1\"/>")));
    svg.resolve();
    const auto a = svg.node<SvgRect>(QStringLiteral("a"));
    const auto value = [](const SvgColorPtr& c) { return static_cast<SvgValueColor&>(*c).argb & 0xffffff; };
    EXPECT_EQ(value(a->paint().fillColor), 4u);    // the class rule for the tag wins
    EXPECT_EQ(value(a->paint().strokeColor), 3u);  // a later tag rule beats an earlier one, and the id rule
    EXPECT_EQ(a->paint().strokeCap, SIStrokeCap::round);
    EXPECT_EQ(a->paint().strokeWidth, 1);  // only the id rule sets it
    EXPECT_EQ(a->groupAlpha, 128);
    EXPECT_EQ(a->paint().fillAlpha, 128);
    EXPECT_EQ(a->transform->transformed(QPointF(0, 0)), QPointF(1, 5));  // rule transforms accumulate on the right
    const auto b = svg.node<SvgRect>(QStringLiteral("b"));
    EXPECT_EQ(value(b->paint().fillColor), 9u);  // own attribute beats every rule
    EXPECT_EQ(svg.node<SvgEllipse>(QStringLiteral("a2"))->transform->get(0, 0), 2);
}

TEST(Cascade, PaintInheritsAndResolvesReferences)
{
    IdLookup lookup;
    QStringList warnings;
    SvgPaint parent;
    parent.fillColor = std::make_shared<SvgValueColor>(0xff112233u);
    parent.strokeWidth = 3;
    parent.inClipPath = true;
    parent.mask = QStringLiteral("m");
    parent.userSpace = [] { return QRectF(1, 2, 3, 4); };
    SvgPaint own;
    own.strokeColor = std::make_shared<SvgColorReference>(QStringLiteral("missing"));
    own.strokeWidth = 5;
    const SvgPaint cascaded = own.cascade(parent, &lookup, [&](const QString& w) { warnings << w; });
    EXPECT_EQ(cascaded.fillColor, parent.fillColor);
    // A reference that is not found ends as white with alpha 0, so the stroke is transparent, and
    // the warning tells why.
    EXPECT_EQ(static_cast<SvgValueColor&>(*cascaded.strokeColor).argb, 0x00ffffffu);
    EXPECT_EQ(warnings, QStringList{QStringLiteral("Gradient missing not found")});
    EXPECT_EQ(cascaded.strokeWidth, 5);
    EXPECT_TRUE(cascaded.inClipPath);
    // The mask stays with the parent: it already covers the parent's content, and a child that
    // took it over would be masked twice.
    EXPECT_FALSE(cascaded.mask.has_value());
    EXPECT_EQ(cascaded.userSpace(), QRectF(1, 2, 3, 4));
    // Without a lookup a reference stays a reference.
    EXPECT_EQ(own.cascade(parent, nullptr, {}).strokeColor->kind(), SvgColor::Kind::reference);
}

TEST(Cascade, FontSizesAndWeights)
{
    SvgTextStyle root = SvgDOM::rootTextStyle();
    SvgTextStyle larger;
    larger.fontSize = std::make_shared<SvgFontSizeRelative>(1.5);
    larger.fontWeight = SvgFontWeightBolder::instance();
    const SvgTextStyle once = larger.cascade(root);
    // A relative size scales the size it cascades onto: 12 x 1.5 = 18, then 18 x 1.5 = 27.
    // "Bolder" climbs one step each time, w500 and then w600, and stays at w900 once there.
    EXPECT_DOUBLE_EQ(once.fontSizeValue(), 18);
    EXPECT_EQ(once.fontWeightValue(), SIFontWeight::w500);
    const SvgTextStyle twice = larger.cascade(once);
    EXPECT_DOUBLE_EQ(twice.fontSizeValue(), 27);
    EXPECT_EQ(twice.fontWeightValue(), SIFontWeight::w600);
    SvgTextStyle heavy;
    heavy.fontWeight = std::make_shared<SvgFontWeightAbsolute>(SIFontWeight::w900);
    EXPECT_EQ(larger.cascade(heavy.cascade(root)).fontWeightValue(), SIFontWeight::w900);
    EXPECT_EQ(SvgTextStyle().fontSizeValue(), 12);
    EXPECT_TRUE(SvgTextStyle().isInherit());
}

struct InvisibleCase {
    const char* attrs;
    bool invisible;
};

class Invisibility : public testing::TestWithParam<InvisibleCase> {};

TEST_P(Invisibility, FromDisplayHiddenAndColours)
{
    const InvisibleCase c = GetParam();
    ParsedSvg svg(svgDoc(QStringLiteral("<clipPath id=\"c\"><rect id=\"r\" width=\"1\" ") + QString::fromUtf8(c.attrs)
                         + QStringLiteral("/></clipPath>")));
    const auto rect = svg.node<SvgRect>(QStringLiteral("r"));
    // The rect always stands inside the clip path, but the attribute data-clip, a marker for this
    // test, decides whether the clip path's paint is cascaded in. The other rows start from the
    // root paint, as if the rect stood outside.
    const bool inClip = QString::fromUtf8(c.attrs).contains(QStringLiteral("clip"));
    SvgPaint inherited = svg.dom->rootPaint();
    if (inClip)
        inherited = svg.node<SvgMask>(QStringLiteral("c"))->paint().cascade(inherited, nullptr, {});
    const SvgPaint cascaded = rect->paint().cascade(inherited, nullptr, {});
    EXPECT_EQ(rect->isInvisible(cascaded), c.invisible) << c.attrs;
}

// A rect is invisible when neither fill nor stroke can show: with fill opacity 0 a red stroke
// still does, but with no fill and stroke opacity 0 nothing is left. In a clip path the shape
// counts, not the colour, so the last row is visible with the same fill="none" that hides the
// fourth.
INSTANTIATE_TEST_SUITE_P(Table, Invisibility,
                         testing::Values(InvisibleCase{"", false}, InvisibleCase{"display=\"none\"", true},
                                         InvisibleCase{"visibility=\"hidden\"", true},
                                         InvisibleCase{"fill=\"none\"", true},
                                         InvisibleCase{"fill-opacity=\"0\" stroke=\"red\"", false},
                                         InvisibleCase{"fill=\"none\" stroke=\"red\" stroke-opacity=\"0\"", true},
                                         InvisibleCase{"fill=\"none\" data-clip=\"1\"", false}));

TEST(Bounds, EstimatesPerNodeKind)
{
    ParsedSvg svg(svgDoc(QStringLiteral(
        "<g id=\"g\" transform=\"translate(10 20)\"><rect x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>"
        "<circle cx=\"10\" cy=\"10\" r=\"2\" transform=\"scale(2)\"/></g>"
        "<path id=\"p\" d=\"M 5 5 Q 0 20 10 10 L 7 -3\"/><polygon id=\"pg\" points=\"3 3 -1 5 2 9\"/>"
        "<text id=\"t\" x=\"10\" y=\"20\" font-size=\"10\" text-anchor=\"end\">abcd</text>"
        "<text id=\"u\" font-size=\"10\">ab<tspan font-size=\"20\">c</tspan></text>"
        "<rect id=\"neg\" width=\"-5\" height=\"2\"/>")));
    const SvgTextStyle style = SvgDOM::rootTextStyle();
    // The circle, scaled by 2, covers 16 to 24 both ways; joined with the rect from (1, 2) to (4,
    // 6) that gives (1, 2) to (24, 24), or 23 x 22. The group's own translate(10 20) shows in the
    // next line, not here.
    EXPECT_EQ(svg.byId(QStringLiteral("g"))->untransformedBounds(style), QRectF(1, 2, 23, 22));
    EXPECT_EQ(svg.byId(QStringLiteral("g"))->userSpaceBoundary(style)->getBounds(), QRectF(11, 22, 23, 22));
    // The curve's control point (0, 20) counts as a point of the path, so the box reaches x 0 and
    // y 20 and may be larger than what is drawn.
    EXPECT_EQ(svg.byId(QStringLiteral("p"))->untransformedBounds(style), QRectF(0, -3, 10, 23));
    EXPECT_EQ(svg.byId(QStringLiteral("pg"))->untransformedBounds(style), QRectF(-1, 3, 4, 6));
    // Text is estimated, not measured: 0.6 of the font size per character and 1.2 in height, so
    // "abcd" at 10 is 4 x 6 = 24 wide and 12 high. The end anchor puts the left edge at 10 - 24 =
    // -14, and y 20 serves as the top. In the next text "ab" is 12 x 12 and "c" at 20 is 12 x 24;
    // the spans are laid over each other, so the width stays 12.
    EXPECT_EQ(svg.byId(QStringLiteral("t"))->untransformedBounds(style), QRectF(-14, 20, 24, 12));
    // One chunk, two spans (the second with its own size): union placed from the chunk's x.
    EXPECT_EQ(svg.byId(QStringLiteral("u"))->untransformedBounds(style), QRectF(0, 0, 12, 24));
    // A negative width counts as 0.
    EXPECT_EQ(svg.byId(QStringLiteral("neg"))->untransformedBounds(style), QRectF(0, 0, 0, 2));
}

// The sources in order: a view box wins over width and height; without one the size is used;
// without either, the bounds of the content; and an empty document falls back to 100 x 100.
TEST(Bounds, UserSpace)
{
    ParsedSvg sized(svgDoc(QStringLiteral("<rect/>"), QStringLiteral("width=\"200\" height=\"100\"")));
    EXPECT_EQ(sized.dom->userSpaceBounds(), QRectF(0, 0, 200, 100));
    ParsedSvg scaled(svgDoc(QStringLiteral("<rect/>"), QStringLiteral("width=\"200\" height=\"100\" viewBox=\"0 0 50 25\"")));
    EXPECT_EQ(scaled.dom->userSpaceBounds(), QRectF(0, 0, 50, 25));
    ParsedSvg unsized(svgDoc(QStringLiteral("<rect x=\"2\" y=\"3\" width=\"4\" height=\"5\"/>"), QString()));
    EXPECT_EQ(unsized.dom->userSpaceBounds(), QRectF(2, 3, 4, 5));
    ParsedSvg empty(svgDoc(QString(), QString()));
    EXPECT_EQ(empty.dom->userSpaceBounds(), QRectF(0, 0, 100, 100));
}

// Writes the chunks as one line to compare: "@x,y:" opens a chunk, its spans follow as
// text(dx,dy), and " | " parts the chunks. So "@1,3:a(0,0) | @2,3:bc(0,0)" is two chunks of one
// span each.
QString flat(const SvgText& text)
{
    QStringList out;
    for (const SvgTextChunk& chunk : text.flattened()) {
        QStringList spans;
        for (const SvgFlatSpan& span : chunk.spans)
            spans << QStringLiteral("%1(%2,%3)").arg(span.text).arg(span.dx).arg(span.dy);
        out << QStringLiteral("@%1,%2:").arg(chunk.x).arg(chunk.y) + spans.join(QLatin1Char(' '));
    }
    return out.join(QStringLiteral(" | "));
}

struct FlattenCase {
    const char* text;
    const char* chunks;
};

class TextFlattening : public testing::TestWithParam<FlattenCase> {};

TEST_P(TextFlattening, ChunksAndSpans)
{
    const FlattenCase c = GetParam();
    ParsedSvg svg(svgDoc(QString::fromUtf8(c.text)));
    EXPECT_EQ(flat(*svg.node<SvgText>(QStringLiteral("t"))), QString::fromUtf8(c.chunks)) << c.text;
}

// A new x or y opens a chunk: x="1 2" puts "b" at 2 while y stays 3, and in the fifth row "d"
// follows "c" in the chunk the tspan opened. Shifts carry on: "d" keeps the dy of 4 given to "bc"
// and joins its span, whereas a change of fill splits spans at equal offsets. Spaces are collapsed
// across the tspan's edges and trimmed at the ends.
INSTANTIATE_TEST_SUITE_P(
    Table, TextFlattening,
    testing::Values(
        FlattenCase{"<text id=\"t\"><tspan dx=\"5\">ab</tspan></text>", "@0,0:a(5,0) b(5,0)"},
        FlattenCase{"<text id=\"t\" x=\"1 2\" y=\"3\">abc  </text>", "@1,3:a(0,0) | @2,3:bc(0,0)"},
        FlattenCase{"<text id=\"t\">a<tspan dy=\"4\">bc</tspan>d</text>", "@0,0:a(0,0) bcd(0,4)"},
        FlattenCase{"<text id=\"t\">a<tspan fill=\"red\">b</tspan>c</text>", "@0,0:a(0,0) b(0,0) c(0,0)"},
        FlattenCase{"<text id=\"t\">ab<tspan x=\"9\" y=\"8\">c</tspan>d</text>", "@0,0:ab(0,0) | @9,8:cd(0,0)"},
        FlattenCase{"<text id=\"t\"> x <tspan> y </tspan> </text>", "@0,0:x y(0,0)"}));

TEST(TextFlattening, ComputedOnceAndPerClone)
{
    ParsedSvg svg(svgDoc(QStringLiteral("<text id=\"t\">ab</text>")));
    const auto text = svg.node<SvgText>(QStringLiteral("t"));
    // The address is kept, not the content: an equal address on the second call shows that the
    // stored list came back. The clone must have a list of its own, as its text can be edited
    // apart from the original.
    const auto* first = &text->flattened();
    EXPECT_EQ(first, &text->flattened());
    const auto copy = std::static_pointer_cast<SvgText>(text->clone());
    EXPECT_NE(&copy->flattened(), first);
    EXPECT_EQ(flat(*copy), flat(*text));
}

}  // namespace
