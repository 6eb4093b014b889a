/*
 * Turns a list of daily figures into one SVG string. grafikDniv copies the days, lifts negative
 * figures to 0 and derives two vertical scales from the largest values; the helpers then append to
 * one shared SvgPysar. The order of the calls is the painting order, so the background comes first
 * and the bars cover the grid lines. Bars and day labels cut the same plot width into one equal
 * slot per day and line up only while both use the same slot formula.
 */
#include "grafik_dniv.h"

#include "svg_pysar.h"

#include <algorithm>

namespace grafik {

namespace {

constexpr double kShyryna = 720, kVysota = 300;
constexpr double kLivo = 44, kPravo = 704;  // the plot's left and right edges
constexpr double kRyadokDat = 288;          // the baseline of the day labels
constexpr int kKrokPidpysuDniv = 5;

// A vertical scale from 0 at `nyz` to `verkh` (a round number at least the largest value) at `vgori`.
struct Shkala {
  double vgori, nyz;
  int verkh;

  // SVG's y grows downwards, so a larger value gives a smaller y: between 64 and 206 with verkh
  // 10, the value 5 gives 206 - 142 * 5 / 10 = 135. verkh must not be 0; kruglyiVerkh returns at
  // least 2.
  double y(int znachennya) const { return nyz - (nyz - vgori) * znachennya / verkh; }
};

// The smallest of 2, 4, 10, 20, 40, 100 ... that holds `najbilshe`, so the middle line is whole too.
int kruglyiVerkh(int najbilshe) {
  // The first candidate that fits wins: 7 gives 10, 11 gives 20, and 0 gives 2.
  for (int poryadok = 1;; poryadok *= 10) {
    for (int krok : {1, 2, 5}) {
      if (2 * krok * poryadok >= najbilshe) {
        return 2 * krok * poryadok;
      }
    }
  }
}

// The member pointer picks the figure to compare, so one loop serves tasks, stars and minutes. An
// empty list gives 0.
int najbilshe(const std::vector<Den>& dni, int Den::*pole) {
  int result = 0;
  for (const Den& d : dni) {
    result = std::max(result, d.*pole);
  }
  return result;
}

// "DD.MM" of "YYYY-MM-DD"; any other text stays as it is.
std::string denMisyac(const std::string& data) {
  // Checks the length and the two dashes, not that the rest are digits.
  const bool data_ = data.size() == 10 && data[4] == '-' && data[7] == '-';
  return data_ ? data.substr(8, 2) + "." + data.substr(5, 2) : data;
}

struct Seriya {
  int Den::*pole;
  const char* klas;
  // A reference, so the Kolory behind it must outlive the Seriya; here each Seriya is built as an
  // argument and lasts for one call.
  const std::string& kolir;
  double zsuv, shyryna;  // the bar's place in its day's slot, as fractions of the slot
};

void stovpci(SvgPysar& p, const std::vector<Den>& dni, const Seriya& seriya, const Shkala& shkala) {
  // The max avoids a division by 0 when there are no days. With 30 days a slot is 660 / 30 = 22
  // wide.
  const double slot = (kPravo - kLivo) / static_cast<double>(std::max<std::size_t>(dni.size(), 1));
  p.vidkryty("g", {{"class", seriya.klas}, {"fill", seriya.kolir}});
  for (std::size_t i = 0; i < dni.size(); ++i) {
    const int znachennya = dni[i].*seriya.pole;
    // The rect runs from this y down to nyz, so a day with the value 0 still gets its rect, with
    // height 0.
    const double y = shkala.y(znachennya);
    // The id joins class and date, so ids are unique only if the dates in the list are.
    p.element("rect", {{"id", std::string(seriya.klas) + "-" + dni[i].data},
                       {"class", seriya.klas},
                       {"data-date", dni[i].data},
                       {"data-value", std::to_string(znachennya)},
                       {"x", chyslo(kLivo + slot * (static_cast<double>(i) + seriya.zsuv))},
                       {"y", chyslo(y)},
                       {"width", chyslo(slot * seriya.shyryna)},
                       {"height", chyslo(shkala.nyz - y)}});
  }
  p.zakryty("g");
}

// Horizontal lines at the given values with their numbers left of the plot.
void sitka(SvgPysar& p, const Shkala& shkala, std::initializer_list<int> znachennya, const Kolory& kolory) {
  p.vidkryty("g", {{"class", "sitka"}, {"font-size", "11"}, {"text-anchor", "end"}, {"fill", kolory.tekst}});
  for (int z : znachennya) {
    const std::string y = chyslo(shkala.y(z));
    p.element("line", {{"x1", chyslo(kLivo)}, {"y1", y}, {"x2", chyslo(kPravo)}, {"y2", y},
                       {"stroke", kolory.sitka}, {"stroke-width", "1"}});
    // The text is anchored at its end, 6 units left of the plot; the extra 4 lowers the baseline
    // so the digits sit roughly centred on the line.
    p.zTekstom("text", {{"x", chyslo(kLivo - 6)}, {"y", chyslo(shkala.y(z) + 4)}}, std::to_string(z));
  }
  p.zakryty("g");
}

void legenda(SvgPysar& p, const Pidpysy& pidpysy, const Kolory& kolory) {
  const std::pair<const std::string*, const std::string*> ryadky[] = {
      {&pidpysy.zavdan, &kolory.zavdannya}, {&pidpysy.zirok, &kolory.zirky}, {&pidpysy.hvylyn, &kolory.hvylyny}};
  p.vidkryty("g", {{"class", "legenda"}, {"font-size", "13"}});
  double x = 16;
  for (const auto& [nazva, kolir] : ryadky) {
    p.element("rect", {{"x", chyslo(x)}, {"y", "38"}, {"width", "12"}, {"height", "12"}, {"fill", *kolir}});
    p.zTekstom("text", {{"x", chyslo(x + 18)}, {"y", "49"}, {"fill", kolory.tekst}}, *nazva);
    // A fixed step puts the entries at 16, 248 and 480. Text width is not measured: a name has 232
    // - 18 = 214 units before the next square.
    x += 232;
  }
  p.zakryty("g");
}

void pidpysyDniv(SvgPysar& p, const std::vector<Den>& dni, const Kolory& kolory) {
  const double slot = (kPravo - kLivo) / static_cast<double>(std::max<std::size_t>(dni.size(), 1));
  p.vidkryty("g", {{"class", "dni"}, {"font-size", "11"}, {"text-anchor", "middle"}, {"fill", kolory.tekst}});
  for (std::size_t i = 0; i < dni.size(); ++i) {
    // Counting from the end labels the newest day whatever the length: with 7 days, indexes 1 and
    // 6. The subtraction cannot wrap, since the body runs only when there are days.
    if ((dni.size() - 1 - i) % kKrokPidpysuDniv == 0) {
      p.zTekstom("text", {{"x", chyslo(kLivo + slot * (static_cast<double>(i) + 0.5))}, {"y", chyslo(kRyadokDat)}},
                 denMisyac(dni[i].data));
    }
  }
  p.zakryty("g");
}

// Gives plain text, one line per day; zTekstom does the escaping, so escaping here would do it
// twice.
std::string opys(const std::vector<Den>& dni, const Pidpysy& pidpysy) {
  std::string tekst;
  for (const Den& d : dni) {
    tekst += d.data + ": " + pidpysy.zavdan + " " + std::to_string(d.zavdan) + ", " + pidpysy.zirok + " " +
             std::to_string(d.zirok) + ", " + pidpysy.hvylyn + " " + std::to_string(d.hvylyn) + ".\n";
  }
  return tekst;
}

}  // namespace

std::string grafikDniv(const std::vector<Den>& dani, const Pidpysy& pidpysy, const Kolory& kolory) {
  // The scales, bars, data-value attributes and description all read this clamped copy, so they
  // agree. A negative figure would otherwise give a rect a negative height, which SVG does not
  // allow.
  std::vector<Den> dni = dani;
  for (Den& d : dni) {
    d.zavdan = std::max(d.zavdan, 0), d.zirok = std::max(d.zirok, 0), d.hvylyn = std::max(d.hvylyn, 0);
  }
  // Tasks and stars share a scale so that their bars compare directly. With at most 7 tasks and 12
  // stars verkh is 20, and the lines stand at 0, 10 and 20.
  const Shkala shkalaZavdan{64, 206, kruglyiVerkh(std::max(najbilshe(dni, &Den::zavdan), najbilshe(dni, &Den::zirok)))};
  const Shkala shkalaHvylyn{224, 268, kruglyiVerkh(najbilshe(dni, &Den::hvylyn))};

  SvgPysar p;
  p.vidkryty("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                     {"width", chyslo(kShyryna)},
                     {"height", chyslo(kVysota)},
                     {"viewBox", "0 0 " + chyslo(kShyryna) + " " + chyslo(kVysota)},
                     {"role", "img"},
                     {"aria-labelledby", "grafik-nazva grafik-opys"},
                     {"font-family", "sans-serif"}});
  // This id and the next must match those in aria-labelledby above, or the image loses its name
  // and description for screen readers.
  p.zTekstom("title", {{"id", "grafik-nazva"}}, pidpysy.nazva);
  p.zTekstom("desc", {{"id", "grafik-opys"}}, opys(dni, pidpysy));
  p.element("rect", {{"class", "tlo"}, {"x", "0"}, {"y", "0"}, {"width", chyslo(kShyryna)},
                     {"height", chyslo(kVysota)}, {"fill", kolory.tlo}});
  p.zTekstom("text", {{"class", "nazva"}, {"x", "16"}, {"y", "24"}, {"font-size", "17"}, {"font-weight", "bold"},
                      {"fill", kolory.tekst}},
             pidpysy.nazva);
  legenda(p, pidpysy, kolory);
  sitka(p, shkalaZavdan, {0, shkalaZavdan.verkh / 2, shkalaZavdan.verkh}, kolory);
  sitka(p, shkalaHvylyn, {0, shkalaHvylyn.verkh}, kolory);
  // Tasks fill 0.12 to 0.5 of the slot and stars 0.5 to 0.88, so the pair touches in the middle
  // and leaves 0.12 free at each side.
  stovpci(p, dni, {&Den::zavdan, "zavdannya", kolory.zavdannya, 0.12, 0.38}, shkalaZavdan);
  stovpci(p, dni, {&Den::zirok, "zirky", kolory.zirky, 0.5, 0.38}, shkalaZavdan);
  // Starting at 0.2 with width 0.6 centres the single bar in the slot, below the pair.
  stovpci(p, dni, {&Den::hvylyn, "hvylyny", kolory.hvylyny, 0.2, 0.6}, shkalaHvylyn);
  pidpysyDniv(p, dni, kolory);
  p.zakryty("svg");
  return p.tekst();
}

}  // namespace grafik
