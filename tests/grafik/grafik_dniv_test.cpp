// The progress chart drawn through the project's own SVG engine: its bars at the pixels, its
// points read back from the markup, and hostile texts kept as text.
#include "grafik_dniv.h"
#include "svg/render/scalable_image.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <QColor>
#include <QImage>

#include <string>
#include <vector>

namespace {

// The colours go in by position and the tests read the expected ones back through the same fields,
// so a change to the field order has to be carried over here.
const grafik::Pidpysy kPidpysy{"Поступ за 30 днів", "Завдань", "Зірок", "Хвилин"};
const grafik::Kolory kSvitli{"#ffffff", "#202020", "#d0d0d0", "#1565c0", "#f9a825", "#2e7d32"};
const grafik::Kolory kTemni{"#121212", "#eeeeee", "#444444", "#90caf9", "#ffe082", "#a5d6a7"};

// Each series has a zero somewhere in the week (all three on 2 December) and starts above zero on
// the first day, so both the empty-bar branch and the scale comparison run for every series.
std::vector<grafik::Den> tyzhdenGrudnya() {
  return {{"2026-12-01", 3, 7, 12}, {"2026-12-02", 0, 0, 0}, {"2026-12-03", 1, 2, 5},  {"2026-12-04", 8, 20, 40},
          {"2026-12-05", 2, 0, 3},  {"2026-12-06", 0, 1, 1}, {"2026-12-07", 5, 12, 25}};
}

// The size is fixed because the tests use coordinates from the markup directly as pixel positions;
// at another scale they would sample the wrong places.
QImage namaluvaty(const std::string& svg) {
  const ScalableImagePtr image = ScalableImage::fromSvgString(QString::fromStdString(svg), [](const QString&) {});
  return image->toImage(QSize(720, 300));
}

// QImage::pixel hands back the stored value, which in a premultiplied format has its channels
// scaled by alpha; opaque pixels come through unchanged. The casts truncate, so 12.7 samples
// column 12.
QColor pixel(const QImage& image, double x, double y) {
  return QColor::fromRgba(qUnpremultiply(image.pixel(static_cast<int>(x), static_cast<int>(y))));
}

// Gives the first match in document order, or a null node. Reading attributes of a null node
// yields defaults instead of failing, so a caller that needs the element must check it.
pugi::xml_node zaId(const pugi::xml_document& doc, const std::string& id) {
  return doc.find_node([&](const pugi::xml_node& n) { return id == n.attribute("id").value(); });
}

// The member pointers let one test body read any series' count and colour; `klas` is also the
// prefix of the bars' ids, as in "zirky-2026-12-01".
struct Seriya {
  const char* klas;
  int grafik::Den::*pole;
  std::string grafik::Kolory::*kolir;
};

struct Tema {
  const char* nazva;
  const grafik::Kolory* kolory;
};

class StovpciNaPikselyah : public ::testing::TestWithParam<std::tuple<Seriya, Tema>> {};

TEST_P(StovpciNaPikselyah, KozhenDenMaeStovpecSvoeiVysotyISvogoKolioru) {
  const auto& [seriya, tema] = GetParam();
  const std::vector<grafik::Den> dni = tyzhdenGrudnya();
  const std::string svg = grafik::grafikDniv(dni, kPidpysy, *tema.kolory);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(svg.c_str())) << svg;
  const QImage image = namaluvaty(svg);
  const QColor kolirSeriyi(QString::fromStdString((*tema.kolory).*seriya.kolir));
  const QColor tlo(QString::fromStdString(tema.kolory->tlo));

  // Pixels per unit, taken from the first day that is not zero; 0 means not yet known. For the
  // tasks it comes from the bar of 3, and the bar of 8 must then be 8/3 as high.
  double vysotaNaOdynycyu = 0;
  for (const grafik::Den& den : dni) {
    SCOPED_TRACE(den.data);
    const pugi::xml_node rect = zaId(doc, std::string(seriya.klas) + "-" + den.data);
    ASSERT_TRUE(rect);
    const int znachennya = den.*seriya.pole;
    // The default of -1 keeps a missing attribute from passing as a day with zero.
    EXPECT_EQ(rect.attribute("data-value").as_int(-1), znachennya);
    EXPECT_EQ(std::string(rect.attribute("data-date").value()), den.data);
    const double x = rect.attribute("x").as_double() + rect.attribute("width").as_double() / 2;
    const double y = rect.attribute("y").as_double(), vysota = rect.attribute("height").as_double();
    // Three pixels up stays clear of the blended edge. On a zero day this shows that nothing is
    // painted above the base.
    EXPECT_EQ(pixel(image, x, y - 3), tlo) << "above the bar";
    if (znachennya == 0) {
      EXPECT_EQ(vysota, 0);
      // An empty bar has no middle to sample, and its zero must not become the divisor of the
      // scale.
      continue;
    }
    EXPECT_EQ(pixel(image, x, y + vysota / 2), kolirSeriyi) << "the bar's middle";
    if (vysotaNaOdynycyu == 0) {
      vysotaNaOdynycyu = vysota / znachennya;
    }
    EXPECT_NEAR(vysota, vysotaNaOdynycyu * znachennya, 0.02) << "heights keep to one scale";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Grafik, StovpciNaPikselyah,
    ::testing::Combine(::testing::Values(Seriya{"zavdannya", &grafik::Den::zavdan, &grafik::Kolory::zavdannya},
                                         Seriya{"zirky", &grafik::Den::zirok, &grafik::Kolory::zirky},
                                         Seriya{"hvylyny", &grafik::Den::hvylyn, &grafik::Kolory::hvylyny}),
                       ::testing::Values(Tema{"svitla", &kSvitli}, Tema{"temna", &kTemni})),
    [](const auto& info) {
      // The name must be unique and made of letters, digits and underscores, for example
      // "zavdannya_svitla".
      return std::string(std::get<0>(info.param).klas) + "_" + std::get<1>(info.param).nazva;
    });

// Equal counts must give equal heights, so stars and tasks can be compared by eye.
TEST(Grafik, ZavdannyaIZirkyStoyatNaOdniiShkali) {
  const std::string svg = grafik::grafikDniv({{"2026-12-01", 4, 4, 0}}, kPidpysy, kSvitli);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(svg.c_str()));
  EXPECT_EQ(zaId(doc, "zavdannya-2026-12-01").attribute("height").as_double(),
            zaId(doc, "zirky-2026-12-01").attribute("height").as_double());
}

TEST(Grafik, KozhenPyatyiDenVidNaimolodshogoPidpysanyi) {
  std::vector<grafik::Den> dni;
  for (int den = 1; den <= 30; ++den) {
    // The zero keeps the ISO form: day 5 becomes "2026-11-05", which the axis shows as "05.11".
    dni.push_back({"2026-11-" + std::string(den < 10 ? "0" : "") + std::to_string(den)});
  }
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(grafik::grafikDniv(dni, kPidpysy, kSvitli).c_str()));
  std::vector<std::string> pidpysy;
  for (const pugi::xpath_node& text : doc.select_nodes("//g[@class='dni']/text")) {
    pidpysy.emplace_back(text.node().child_value());
  }
  // Counted back from 30 November in fives: 30, 25, 20, 15, 10, 5; the markup lists them oldest
  // first.
  EXPECT_EQ(pidpysy, (std::vector<std::string>{"05.11", "10.11", "15.11", "20.11", "25.11", "30.11"}));
}

TEST(Grafik, BezDnivLyshePorozhniiGrafik) {
  const std::string svg = grafik::grafikDniv({}, kPidpysy, kTemni);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(svg.c_str()));
  EXPECT_TRUE(doc.select_nodes("//rect[@data-value]").empty());
  // The centre of the 720 by 300 picture. The dark background differs from both white and an
  // unpainted transparent pixel, so it must really have been drawn.
  EXPECT_EQ(pixel(namaluvaty(svg), 360, 150), QColor(QString::fromStdString(kTemni.tlo)));
}

// The texts are std::string because one case holds a zero byte, at which a plain C string would
// end.
struct VorozhyiTekst {
  const char* nazva;
  std::string tekst;
  std::string yakProchytano;  // what an XML reader gets back
};

class VorozhiTeksty : public ::testing::TestWithParam<VorozhyiTekst> {};

// Hostile titles, series names, dates and colours stay text: the markup stays well formed, no
// element is added, the engine draws it, and a reader gets the text back.
TEST_P(VorozhiTeksty, ZalyshayutsyaTekstom) {
  const VorozhyiTekst& vypadok = GetParam();
  const grafik::Pidpysy pidpysy{vypadok.tekst, vypadok.tekst, "Зірок", "Хвилин"};
  grafik::Kolory kolory = kSvitli;
  kolory.zavdannya = vypadok.tekst;
  // The same text lands in the title, a series name, a colour and a date, hence also in ids. The
  // second, ordinary day shows that the chart copes with both kinds together.
  const std::string svg = grafik::grafikDniv({{vypadok.tekst, 1, 2, 3}, {"2026-12-02", 1, 1, 1}}, pidpysy, kolory);

  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(svg.c_str())) << svg;
  EXPECT_EQ(std::string(doc.child("svg").child("title").child_value()), vypadok.yakProchytano);
  EXPECT_EQ(std::string(doc.select_node("//text[@class='nazva']").node().child_value()), vypadok.yakProchytano);
  EXPECT_EQ(std::string(doc.select_node("//g[@class='zavdannya']").node().attribute("fill").value()),
            vypadok.yakProchytano);
  // Finding the bar by the read-back date proves that the id survived whole; 2 is that day's star
  // count.
  EXPECT_EQ(std::string(zaId(doc, "zirky-" + vypadok.yakProchytano).attribute("data-value").value()), "2");
  // These would match only if a text had closed its element or attribute and become markup.
  for (const char* chuzhyi : {"//script", "//*[@onload]", "//foreignObject"}) {
    EXPECT_TRUE(doc.select_nodes(chuzhyi).empty()) << chuzhyi;
  }
  const QImage image = namaluvaty(svg);
  // Only the task colour was replaced, so this corner keeps the light background if the engine
  // drew the picture despite a colour it cannot parse.
  EXPECT_EQ(pixel(image, 700, 290), QColor(QString::fromStdString(kSvitli.tlo)));
}

// Text that is valid in XML must come back unchanged, even "&amp;", which therefore has to be
// escaped once more. Each byte that is not UTF-8 and each control character XML forbids becomes
// one U+FFFD (EF BF BD): ff, fe, c0 and af give four. The literals are split before "b" because a
// hex escape would take it as another digit, and the zero byte is appended separately because the
// constructor from a literal stops at it.
INSTANTIATE_TEST_SUITE_P(
    Grafik, VorozhiTeksty,
    ::testing::Values(
        VorozhyiTekst{"teg", "</title><script>alert(1)</script>", "</title><script>alert(1)</script>"},
        VorozhyiTekst{"lapky", "red\" onload=\"alert(1)", "red\" onload=\"alert(1)"},
        VorozhyiTekst{"aposrof_i_amp", "Тарас & 'Ко' &amp;", "Тарас & 'Ко' &amp;"},
        VorozhyiTekst{"ne_utf8", "a\xff\xfe" "b\xc0\xaf", "a\xEF\xBF\xBD\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD"},
        VorozhyiTekst{"keruyuchi", std::string("a\x01\x1b[0m") + std::string(1, '\0') + "z",
                      "a\xEF\xBF\xBD\xEF\xBF\xBD[0m\xEF\xBF\xBDz"},
        VorozhyiTekst{"cdata", "]]><![CDATA[<g/>]]>", "]]><![CDATA[<g/>]]>"}),
    [](const auto& info) { return std::string(info.param.nazva); });

}  // namespace
