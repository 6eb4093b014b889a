// Attribute value readers: numbers with units and percentages, opacities, colours, transforms,
// view boxes and the lexer's error form.
#include "svg_test_support.h"

#include "svg/bnf_lexer.h"
#include "svg/generic_parser.h"
#include "svg/svg_parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Calls the attribute readers of GenericParser and SvgParser directly with single texts and checks
// the value returned and the warnings given; the lexer's errors and the affine matrix are tested
// on their own. A reader takes its warning sink through the parser's constructor, and here the
// sink appends to a list, so the list must outlive the parser. Failure takes several forms that
// callers have to tell apart: an empty optional, a fallback value with a warning, or a ParseError.
// The tables hold one text per case, and the single tests cover what depends on several calls to
// one parser.
struct Warnings {
    QStringList list;
    SvgWarn sink() { return [this](const QString& w) { list << w; }; }
};

struct FloatCase {
    const char* text;
    std::optional<double> expected;
    bool percent;  // use a percent rule of "value / 100 * 200"
    // The number of warnings, not their texts; those are checked in the test after the table.
    int warnings;
};

class GetFloat : public testing::TestWithParam<FloatCase> {};

TEST_P(GetFloat, ReadsNumberUnitAndPercent)
{
    const FloatCase c = GetParam();
    Warnings w;
    GenericParser parser(w.sink());
    // A default-constructed rule is empty and stands for a caller that does not accept
    // percentages.
    const PercentRule rule = c.percent ? PercentRule([](double v) { return v / 100 * 200; }) : PercentRule();
    const std::optional<double> value = parser.getFloat(QString::fromUtf8(c.text), rule);
    // Stops the test here on a mismatch, so that the value below is read only when there is one.
    ASSERT_EQ(value.has_value(), c.expected.has_value()) << c.text;
    if (c.expected) {
        EXPECT_DOUBLE_EQ(*value, *c.expected) << c.text;
    }
    EXPECT_EQ(w.list.size(), c.warnings) << c.text << ": " << w.list.join(QLatin1Char('|')).toStdString();
}

// Units convert to pixels at 96 per inch: 2mm is 2 x 96 / 25.4 = 7.559, 3pt is 3 x 96 / 72 = 4,
// and 1em counts as 16. With the rule, 50% gives 50 / 100 * 200 = 100; without one the bare 50 is
// returned with a warning. An unknown unit gives no value and a warning, whereas "inherit" gives
// no value silently.
INSTANTIATE_TEST_SUITE_P(Table, GetFloat,
                         testing::Values(FloatCase{"12.5", 12.5, false, 0}, FloatCase{"-3e2", -300, false, 0},
                                         FloatCase{".5", 0.5, false, 0}, FloatCase{"2mm", 7.559055118110237, false, 0},
                                         FloatCase{"1cm", 37.79527559055118, false, 0}, FloatCase{"1in", 96, false, 0},
                                         FloatCase{"2em", 32, false, 0}, FloatCase{"10px", 10, false, 0},
                                         FloatCase{"3pt", 4, false, 0}, FloatCase{"3zz", std::nullopt, false, 1}, FloatCase{"50%", 100, true, 0},
                                         FloatCase{"50%", 50, false, 1}, FloatCase{"inherit", std::nullopt, false, 0},
                                         FloatCase{"abc", std::nullopt, false, 1}, FloatCase{" 7 ", 7, false, 0}));

TEST(GetFloatUnits, EachUnknownUnitIsReportedOnce)
{
    Warnings w;
    GenericParser parser(w.sink());
    parser.getFloat(QStringLiteral("3zz"));
    // The second zz stays silent although the number differs: the parser remembers the unit, not
    // the text.
    parser.getFloat(QStringLiteral("4zz"));
    parser.getFloat(QStringLiteral("1yy"));
    EXPECT_EQ(w.list, QStringList({QStringLiteral("    (ignoring units \"zz\")"), QStringLiteral("    (ignoring units \"yy\")")}));
    Warnings w2;
    // A new parser starts with nothing remembered.
    GenericParser(w2.sink()).getFloat(QStringLiteral("abc"));
    EXPECT_EQ(w2.list, QStringList{QStringLiteral("Expected float value, saw \"abc\".")});
}

TEST(GetFloatList, NumbersPercentAndNone)
{
    GenericParser parser([](const QString&) {});
    // A minus sign starts a new number, so "3-4" is 3 and -4.
    EXPECT_EQ(parser.getFloatList(QStringLiteral("1,2 3-4")), QList<double>({1, 2, 3, -4}));
    // "none" in any case gives an empty list, while an absent attribute gives no list at all.
    EXPECT_EQ(parser.getFloatList(QStringLiteral("NONE")), QList<double>());
    EXPECT_EQ(parser.getFloatList(std::nullopt), std::nullopt);
    // The rule applies only to the number before the "%", even across a blank: 10 becomes 1 and 20
    // stays.
    EXPECT_EQ(parser.getFloatList(QStringLiteral("10 % 20"), [](double v) { return v / 10; }), QList<double>({1, 20}));
    QString rest;
    // With the third argument, the caller receives the text at which reading stopped.
    parser.getFloatList(QStringLiteral("1 2 x3"), {}, &rest);
    EXPECT_EQ(rest, QStringLiteral("x3"));
}

TEST(GetAlpha, ClampsAndRoundsHalfAway)
{
    GenericParser parser([](const QString&) {});
    // 0.5 x 255 = 127.5 goes up to 128, and 0.25 x 255 = 63.75 to 64. Values outside 0 to 1 are
    // clamped, not refused.
    EXPECT_EQ(parser.getAlpha(QStringLiteral("0.5")), 128);
    EXPECT_EQ(parser.getAlpha(QStringLiteral("0.25")), 64);
    EXPECT_EQ(parser.getAlpha(QStringLiteral("2")), 255);
    EXPECT_EQ(parser.getAlpha(QStringLiteral("-1")), 0);
    EXPECT_EQ(parser.getAlpha(QStringLiteral("inherit")), std::nullopt);
}

TEST(EnumReaders, FillCapJoinSpread)
{
    Warnings w;
    SvgParser parser(w.sink());
    EXPECT_EQ(parser.getFillType(QStringLiteral(" EvenOdd ")), SIFillType::evenOdd);
    // A bad fill type is a warning and no value, while a bad cap or join further down throws and
    // leaves the handling to the caller.
    EXPECT_EQ(parser.getFillType(QStringLiteral("bogus")), std::nullopt);
    EXPECT_EQ(w.list, QStringList{QStringLiteral("Invalid fill type value:  bogus")});
    EXPECT_EQ(parser.getStrokeCap(QStringLiteral("round")), SIStrokeCap::round);
    EXPECT_EQ(parser.getStrokeJoin(QStringLiteral("bevel")), SIStrokeJoin::bevel);
    try {
        parser.getStrokeCap(QStringLiteral("pointy"));
        FAIL() << "no error";
    } catch (const ParseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Invalid stroke cap value:  pointy"));
    }
    EXPECT_THROW(parser.getStrokeJoin(QStringLiteral("x")), ParseError);
    EXPECT_EQ(parser.getSpreadMethod(QStringLiteral("reflect")), SIGradientSpreadMethod::reflect);
    // An unknown spread method falls back to pad instead of giving no value.
    EXPECT_EQ(parser.getSpreadMethod(QStringLiteral("other")), SIGradientSpreadMethod::pad);
    // Blanks around the commas are dropped, but the quotes stay part of the name.
    EXPECT_EQ(parser.getStringList(QStringLiteral("Arial , 'Noto Sans',serif")),
              QStringList({QStringLiteral("Arial"), QStringLiteral("'Noto Sans'"), QStringLiteral("serif")}));
}

TEST(GetViewbox, FourNumbersNegativeSizesZeroed)
{
    GenericParser parser([](const QString&) {});
    EXPECT_EQ(parser.getViewbox(QStringLiteral("0,0 10 20")), QRectF(0, 0, 10, 20));
    // Only the size is corrected; the origin may be any number. Fewer than four numbers give no
    // view box at all.
    EXPECT_EQ(parser.getViewbox(QStringLiteral("1 2 -3 4")), QRectF(1, 2, 0, 4));
    EXPECT_EQ(parser.getViewbox(QStringLiteral("1 2 3")), std::nullopt);
    EXPECT_EQ(parser.getViewbox(QStringLiteral("None")), std::nullopt);
}

struct ColorCase {
    const char* text;
    std::optional<quint32> argb;
    const char* warning;  // "" for none
};

class GetColor : public testing::TestWithParam<ColorCase> {};

TEST_P(GetColor, ReadsHexFunctionsAndKeywords)
{
    const ColorCase c = GetParam();
    Warnings w;
    GenericParser parser(w.sink());
    EXPECT_EQ(parser.getColor(QString::fromUtf8(c.text)), c.argb) << c.text;
    // The warnings are joined, so a second, unexpected one also breaks the comparison.
    EXPECT_EQ(w.list.join(QLatin1Char('|')), QString::fromUtf8(c.warning)) << c.text;
}

// In eight-digit hex the alpha comes first, and three digits are doubled. Channels above 255 are
// clamped. The rgba alpha is cut, not rounded: 0.5 x 255 = 127.5 gives 7f, where getAlpha gives
// 128. A missing alpha means opaque. A malformed hex or function text gives no colour, but an
// unknown word gives black with a warning.
INSTANTIATE_TEST_SUITE_P(
    Table, GetColor,
    testing::Values(ColorCase{"#80ff0000", 0x80ff0000u, ""}, ColorCase{"#f00", 0xffff0000u, ""},
                    ColorCase{"#123456", 0xff123456u, ""}, ColorCase{"rgb(100%,0,0)", 0xffff0000u, ""},
                    ColorCase{"rgb(10, 20 ,30)", 0xff0a141eu, ""}, ColorCase{"rgb(300,0,0)", 0xffff0000u, ""},
                    ColorCase{"rgba(255,0,0,0.5)", 0x7fff0000u, ""}, ColorCase{"grey", 0xff808080u, ""},
                    ColorCase{"darkslategrey", 0xff2f4f4fu, ""}, ColorCase{"lightgoldenrodyellow", 0xfffafad2u, ""},
                    ColorCase{"currentcolor", 0xff000000u, ""},
                    ColorCase{"#12345", std::nullopt, "Color is not #rgb #rrggbb or #aarrggbb:  #12345"},
                    ColorCase{"rgb(1,2)", std::nullopt, "Invalid rgb() syntax: rgb(1,2)"},
                    ColorCase{"rgba(1,2,3)", 0xff010203u, ""},
                    ColorCase{"rgba(1,2)", std::nullopt, "Invalid rgba() syntax: rgba(1,2)"},
                    ColorCase{"rgba(1,2,3,1.2.3)", std::nullopt, "Bad float value in in color's alpha:  rgba(1,2,3,1.2.3)"},
                    ColorCase{"reddish", 0xff000000u, "Unrecognized color \"reddish\""}));

TEST(ColorKeywords, AllOneHundredFortySevenKnown)
{
    const QStringList names = QStringLiteral(
        "aliceblue antiquewhite aqua aquamarine azure beige bisque black blanchedalmond blue blueviolet brown "
        "burlywood cadetblue chartreuse chocolate coral cornflowerblue cornsilk crimson cyan darkblue darkcyan "
        "darkgoldenrod darkgray darkgreen darkgrey darkkhaki darkmagenta darkolivegreen darkorange darkorchid "
        "darkred darksalmon darkseagreen darkslateblue darkslategray darkslategrey darkturquoise darkviolet "
        "deeppink deepskyblue dimgray dimgrey dodgerblue firebrick floralwhite forestgreen fuchsia gainsboro "
        "ghostwhite gold goldenrod gray grey green greenyellow honeydew hotpink indianred indigo ivory khaki "
        "lavender lavenderblush lawngreen lemonchiffon lightblue lightcoral lightcyan lightgoldenrodyellow "
        "lightgray lightgreen lightgrey lightpink lightsalmon lightseagreen lightskyblue lightslategray "
        "lightslategrey lightsteelblue lightyellow lime limegreen linen magenta maroon mediumaquamarine "
        "mediumblue mediumorchid mediumpurple mediumseagreen mediumslateblue mediumspringgreen mediumturquoise "
        "mediumvioletred midnightblue mintcream mistyrose moccasin navajowhite navy oldlace olive olivedrab "
        "orange orangered orchid palegoldenrod palegreen paleturquoise palevioletred papayawhip peachpuff peru "
        "pink plum powderblue purple red rosybrown royalblue saddlebrown salmon sandybrown seagreen seashell "
        "sienna silver skyblue slateblue slategray slategrey snow springgreen steelblue tan teal thistle tomato "
        "turquoise violet wheat white whitesmoke yellow yellowgreen").split(QLatin1Char(' '));
    // Guards the list itself: a missing blank at the end of one of the literals would join two
    // names and lower the count.
    ASSERT_EQ(names.size(), 147);
    for (const QString& name : names)
        EXPECT_TRUE(svgColorKeyword(name).has_value()) << name.toStdString();
}

TEST(GetSvgColor, SpecialValuesAndReferences)
{
    Warnings w;
    SvgParser parser(w.sink());
    // An attribute that is not there is treated like the keyword "inherit".
    EXPECT_EQ(parser.getSvgColor(std::nullopt)->kind(), SvgColor::Kind::inherit);
    EXPECT_EQ(parser.getSvgColor(QStringLiteral("Inherit"))->kind(), SvgColor::Kind::inherit);
    EXPECT_EQ(parser.getSvgColor(QStringLiteral("none"))->kind(), SvgColor::Kind::none);
    // getColor turns the same keyword into black; only this function keeps it as a kind to be
    // settled later.
    EXPECT_EQ(parser.getSvgColor(QStringLiteral("currentColor"))->kind(), SvgColor::Kind::current);
    const SvgColorPtr ref = parser.getSvgColor(QStringLiteral("url(#Grad1)"));
    // Has to hold before the unchecked cast below. The id keeps its capital letter, though the
    // keywords ignore case.
    ASSERT_EQ(ref->kind(), SvgColor::Kind::reference);
    EXPECT_EQ(static_cast<SvgColorReference&>(*ref).id, QStringLiteral("Grad1"));
    // Where getColor has no value for a malformed hex text, this function answers with the kind
    // none.
    EXPECT_EQ(parser.getSvgColor(QStringLiteral("#12"))->kind(), SvgColor::Kind::none);
    const SvgColorPtr red = parser.getSvgColor(QStringLiteral("RED"));
    EXPECT_EQ(static_cast<SvgValueColor&>(*red).argb, 0xffff0000u);
}

TEST(GetTransform, FirstFunctionIsOutermost)
{
    Warnings w;
    SvgParser parser(w.sink());
    const std::optional<MutableAffine> t = parser.getTransform(std::nullopt, QStringLiteral("translate(10) rotate(90)"));
    ASSERT_TRUE(t);
    // The rotation acts first and takes (1, 0) to (0, 1); the shift then gives (10, 1). In the
    // other order the result would be (0, 11).
    const QPointF p = t->transformed(QPointF(1, 0));
    EXPECT_NEAR(p.x(), 10, 1e-9);
    EXPECT_NEAR(p.y(), 1, 1e-9);
    EXPECT_TRUE(w.list.isEmpty());
}

struct TransformCase {
    const char* text;
    QPointF in, out;
};

class GetTransformTable : public testing::TestWithParam<TransformCase> {};

TEST_P(GetTransformTable, MapsPoint)
{
    const TransformCase c = GetParam();
    SvgParser parser([](const QString&) {});
    // A text that amounts to the identity gives no transform, so the identity is put in its place
    // here.
    const MutableAffine t = parser.getTransform(std::nullopt, QString::fromUtf8(c.text)).value_or(MutableAffine());
    const QPointF p = t.transformed(c.in);
    EXPECT_NEAR(p.x(), c.out.x(), 1e-9) << c.text;
    EXPECT_NEAR(p.y(), c.out.y(), 1e-9) << c.text;
}

// The matrix numbers run by column: x = 1 + 3 + 5 = 9 and y = 2 + 4 + 6 = 12. For rotate(90 10
// 10), the point (20, 10) lies (10, 0) from the centre, which turns to (0, 10) and gives (10, 20).
// The skews add tan(45) = 1 times the other coordinate, and function names ignore case.
INSTANTIATE_TEST_SUITE_P(
    Table, GetTransformTable,
    testing::Values(TransformCase{"matrix(1 2 3 4 5 6)", {1, 1}, {9, 12}}, TransformCase{"scale(2)", {1, 3}, {2, 6}},
                    TransformCase{"scale(2,3)", {1, 1}, {2, 3}}, TransformCase{"rotate(90 10 10)", {20, 10}, {10, 20}},
                    TransformCase{"skewX(45)", {0, 1}, {1, 1}}, TransformCase{"skewY(45)", {1, 0}, {1, 1}},
                    TransformCase{"scale(2) translate(5,0)", {0, 0}, {10, 0}},
                    TransformCase{"TRANSLATE(1,2)", {0, 0}, {1, 2}}));

TEST(GetTransform, BadFunctionsWarnAndAreSkipped)
{
    Warnings w;
    SvgParser parser(w.sink());
    EXPECT_EQ(parser.getTransform(std::nullopt, QStringLiteral("scale(1)")), std::nullopt);  // identity
    // A known name with a wrong number of arguments counts as unrecognized too. The valid
    // translate(4) still applies, and the stray ";" is reported with the whole text.
    const auto t = parser.getTransform(std::nullopt, QStringLiteral("foo(1) translate(1,2,3) translate(4) ;"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->get(0, 2), 4);
    EXPECT_EQ(w.list, QStringList({QStringLiteral("    Unrecognized transform foo"),
                                   QStringLiteral("    Unrecognized transform translate"),
                                   QStringLiteral("    Unexpected characters at end of transform:  \"foo(1) "
                                                  "translate(1,2,3) translate(4) ;\"")}));
    const MutableAffine initial = MutableAffine::scale(2, 2);
    // The initial transform stays outermost: the shift to (1, 0) is doubled to (2, 0).
    const auto composed = parser.getTransform(initial, QStringLiteral("translate(1)"));
    EXPECT_EQ(composed->transformed(QPointF(0, 0)), QPointF(2, 0));
}

TEST(LexerError, MessageShowsPositionExcerptAndCaret)
{
    EXPECT_EQ(lexerErrorMessage(QStringLiteral("float expected"), QStringLiteral("M 1 x"), 4),
              QStringLiteral("float expected at character position 4\nM 1 x\n    ^"));
    const QString longText = QString(40, QLatin1Char('a')) + QStringLiteral("X") + QString(80, QLatin1Char('b'));
    const QString message = lexerErrorMessage(QStringLiteral("bad"), longText, 40);
    const QStringList lines = message.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("bad at character position 40"));
    // Thirty characters are kept on each side of position 40, that is 10 to 70, or 61 in all; dots
    // mark that both ends were cut.
    EXPECT_EQ(lines[1], QStringLiteral("...") + longText.mid(10, 61) + QStringLiteral("..."));
    // The three dots move the caret along: 3 + 30 = 33 blanks put it under the X.
    EXPECT_EQ(lines[2], QString(33, QLatin1Char(' ')) + QStringLiteral("^"));
    EXPECT_EQ(lines[1][33], QLatin1Char('X'));
}

TEST(Lexer, FunctionArgumentsNestAndReportEof)
{
    BnfLexer lexer(QStringLiteral("  (a(b)c) rest"));
    // Leading blanks are skipped and inner parentheses are counted, so the first ")" does not end
    // the arguments.
    EXPECT_EQ(lexer.getNextFunctionArgs(), QStringLiteral("a(b)c"));
    BnfLexer open(QStringLiteral("(1 2"));
    EXPECT_THROW(open.getNextFunctionArgs(), ParseError);
    BnfLexer missing(QStringLiteral("x(1)"));
    try {
        missing.getNextFunctionArgs();
        FAIL();
    } catch (const ParseError& e) {
        // Only the beginning is compared, since the excerpt and the caret follow in the same
        // message.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Expected \"(\", got x at character position 0")));
    }
}

TEST(Affine, CompositionCanvasFormAndEquality)
{
    MutableAffine a = MutableAffine::translation(5, 6);
    // The argument is applied first: (1, 1) is scaled to (2, 3) and then shifted to (7, 9).
    a.multiplyBy(MutableAffine::scale(2, 3));
    EXPECT_EQ(a.transformed(QPointF(1, 1)), QPointF(7, 9));
    // A 4 x 4 matrix stored by column, so the shift sits at 12 and 13 and not at 3 and 7.
    const auto canvas = a.forCanvas();
    EXPECT_EQ(canvas[0], 2);
    EXPECT_EQ(canvas[5], 3);
    EXPECT_EQ(canvas[12], 5);
    EXPECT_EQ(canvas[13], 6);
    EXPECT_EQ(canvas[15], 1);
    EXPECT_EQ(a.determinant(), 6);
    EXPECT_THROW(a.get(3, 0), std::out_of_range);
    MutableAffine b = a.mutableCopy();
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.hash(), b.hash());
    // Also shows that the copy has storage of its own; with shared storage both would change and
    // still be equal.
    b.set(0, 1, 0.5);
    EXPECT_FALSE(a == b);
    EXPECT_EQ(MutableAffine::translation(1, 2).toString(), QStringLiteral("Affine:\n\t1\t0\t1\n\t0\t1\t2\n\t0\t0\t1"));
    // The arguments run by column, so the second one is row 1, column 0.
    EXPECT_EQ(MutableAffine::cssTransform(1, 2, 3, 4, 5, 6).get(1, 0), 2);
}

}  // namespace
