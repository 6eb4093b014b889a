/*
 * Checks how scene text becomes something the task screen can use, and how short texts from a
 * package are read. Loading makes invisible shapes hittable and, except for animations, parses the
 * XML, drops other languages and maps the root's children by id. The remaining tables cover
 * coordinate texts and the record file name derived from a scene's path.
 */
#include "gra/koordynaty.h"
#include "gra/scena.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct OpacityCase {
    const char* before;
    const char* after;
};

class FillOpacity : public ::testing::TestWithParam<OpacityCase> {};

// The rewrite matches the attribute as text, in double quotes and with the value 0 exactly.
// Written as 0.0, in single quotes or inside a style, it stays as it was.
TEST_P(FillOpacity, OnlyTheExactZeroBecomesHittable) {
    EXPECT_EQ(zrobytyVlu4nymy(GetParam().before), QString::fromUtf8(GetParam().after));
}

INSTANTIATE_TEST_SUITE_P(Cases, FillOpacity, ::testing::Values(
    OpacityCase{R"(<rect fill-opacity="0"/>)", R"(<rect fill-opacity="0.01"/>)"},
    OpacityCase{R"(<a fill-opacity="0"/><b fill-opacity="0"/>)", R"(<a fill-opacity="0.01"/><b fill-opacity="0.01"/>)"},
    OpacityCase{R"(<rect fill-opacity="0.0"/>)", R"(<rect fill-opacity="0.0"/>)"},
    OpacityCase{R"(<rect fill-opacity="0.5"/>)", R"(<rect fill-opacity="0.5"/>)"},
    OpacityCase{R"(<rect fill-opacity='0'/>)", R"(<rect fill-opacity='0'/>)"},
    OpacityCase{R"(<rect style="fill-opacity:0"/>)", R"(<rect style="fill-opacity:0"/>)"}));

const char* scene = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1366 768">
  <g id="a" data-active="true"><g class="c1"><rect fill-opacity="0" width="10" height="10"/></g></g>
  <g id="title_eng" data-scene-lang="eng"><text>Hello<tspan data-scene-lang="pl">Cześć</tspan></text></g>
  <g id="title_ukr" data-scene-lang="ukr"><text>Привіт <tspan data-scene-lang="eng">inner</tspan></text></g>
  <g><g id="nested"/></g>
  <!-- a comment -->
  <g id="b"/>
</svg>)";

// Only direct children of the root with an id are listed, in document order, so "nested" is left
// out, and "title_eng" goes with its language. The filter works at any depth: "inner" is English
// within a Ukrainian title and disappears, while the space before it stays.
TEST(ZavantazhytyScenu, FiltersOtherLanguagesAndMapsTheRootsChildrenWithIds) {
    const ScenaAboPomylka loaded = zavantazhytyScenuZTekstu(QString::fromUtf8(scene), false);
    ASSERT_TRUE(loaded.scena) << loaded.pomylka.toStdString();
    Scena s = *loaded.scena;
    EXPECT_EQ(s.ids, QStringList({"a", "title_ukr", "b"}));
    EXPECT_EQ(QString::fromUtf8(s.xmlMapId["a"].attribute("data-active").value()), "true");
    EXPECT_TRUE(s.tekst.contains(R"(fill-opacity="0.01")"));
    EXPECT_FALSE(s.tekst.contains("Hello"));
    EXPECT_FALSE(s.tekst.contains("Cześć"));
    EXPECT_FALSE(s.tekst.contains("inner"));
    EXPECT_TRUE(s.tekst.contains("<text>Привіт </text>")) << s.tekst.toStdString();
    EXPECT_TRUE(s.tekst.contains("<!-- a comment -->"));
    // Writing the document back must not put an XML declaration in front.
    EXPECT_TRUE(s.tekst.startsWith("<svg"));
    // The XML elements in the map are the document's own: a change shows in the document.
    s.xmlMapId["b"].append_attribute("data-clicked") = "true";
    EXPECT_TRUE(s.document->document_element().find_child_by_attribute("id", "b").attribute("data-clicked"));
}

// The unclosed <p> is not well-formed XML, so this input loads only if animations skip the parser;
// that is also why they have no document.
TEST(ZavantazhytyScenu, AnimationScenesAreOnlyRewritten) {
    const QString html = R"(<div style="transform-origin: 50% 50%"><svg><rect fill-opacity="0"/></svg></div><p>)";
    const ScenaAboPomylka loaded = zavantazhytyScenuZTekstu(html, true);
    ASSERT_TRUE(loaded.scena);
    EXPECT_EQ(loaded.scena->tekst, QString(html).replace(R"("0")", R"("0.01")"));
    EXPECT_FALSE(loaded.scena->document);
}

TEST(ZavantazhytyScenu, ReportsFilesThatAreNotWellFormedOrUnreadable) {
    EXPECT_TRUE(zavantazhytyScenuZTekstu("<svg><g></svg>", false).pomylka.startsWith("not well-formed XML"));
    EXPECT_FALSE(zavantazhytyScenuZTekstu("", false).scena);
    QTemporaryDir dir;
    EXPECT_EQ(zavantazhytyScenu(dir.path(), "/absent_html_file.html", false).pomylka, "cannot be read");
    QFile file(dir.filePath("1_1_html_file.html"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(scene);
    // Closing writes out buffered bytes, which the loader would otherwise not find when it opens
    // the file by name.
    file.close();
    EXPECT_EQ(zavantazhytyScenu(dir.path(), "/1_1_html_file.html", false).scena->ids.size(), 3);
}

struct CoordinatesCase {
    const char* text;
    std::optional<QPointF> point;
};

class Koordynaty : public ::testing::TestWithParam<CoordinatesCase> {};

// One number serves as both x and y, and numbers after the second are ignored. Spaces and
// exponents are accepted, so " 3 , -4e1" is (3, -40). A second part that is not a number gives no
// point at all, not the one-number form.
TEST_P(Koordynaty, FirstPairOrOneNumberForBoth) {
    EXPECT_EQ(z4ytatuKoordynaty(GetParam().text), GetParam().point);
}

INSTANTIATE_TEST_SUITE_P(Cases, Koordynaty, ::testing::Values(
    CoordinatesCase{"12.5,40", QPointF(12.5, 40)},
    CoordinatesCase{"7", QPointF(7, 7)},
    CoordinatesCase{"1,2,3,4", QPointF(1, 2)},
    CoordinatesCase{" 3 , -4e1", QPointF(3, -40)},
    CoordinatesCase{"1,x", std::nullopt},
    CoordinatesCase{"", std::nullopt}));

struct RecordCase {
    const char* html;
    QStringList pieces;
    std::optional<QString> file;
};

class RecordFile : public ::testing::TestWithParam<RecordCase> {};

// "5_12_3_html_file.html" loses its "_html" ending, splits at "_" into 5, 12 and 3, and the first
// two make "5.12.json". A name without that ending keeps its extension in the last piece. A
// backslash ends a folder name just as a slash does, and a single piece or a colon in the name
// gives no file.
TEST_P(RecordFile, IsNamedAfterTheFirstTwoPiecesOfTheSceneName) {
    EXPECT_EQ(shmatkyNazvyScenu(GetParam().html), GetParam().pieces);
    EXPECT_EQ(failZapysu(GetParam().html), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordFile, ::testing::Values(
    RecordCase{"/scenes/5_12_3_html_file.html", {"5", "12", "3"}, "5.12.json"},
    RecordCase{"/a_b/x_y_html_html_file.html", {"x", "y"}, "x.y.json"},
    RecordCase{"/scenes/7_2.svg", {"7", "2.svg"}, "7.2.svg.json"},
    RecordCase{"/scenes/single_html_file.html", {"single"}, std::nullopt},
    RecordCase{R"(/scenes/..\..\evil_1_html_file.html)", {"evil", "1"}, "evil.1.json"},
    RecordCase{"/scenes/c:x_1_html_file.html", {"c:x", "1"}, std::nullopt}));

}  // namespace
