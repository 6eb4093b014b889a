/*
 * Builds markup by appending to one string. pochatok writes the tag's name and attributes but
 * leaves the tag unfinished, and each public function ends it in its own way. Open tags are not
 * tracked, so callers must pair vidkryty with zakryty in reverse order.
 */
#include "svg_pysar.h"

#include "xml_tekst.h"

#include <charconv>
#include <cmath>

namespace grafik {

std::string chyslo(double znachennya) {
  // Rounding first lets to_chars, which writes the shortest exact text, give "8.36" or "22". The
  // test against 0.0 also catches -0.0, which would print as "-0".
  const double okrugleno = std::round(znachennya * 100.0) / 100.0;
  char bufer[32];
  const auto [kinec, pomylka] = std::to_chars(bufer, bufer + sizeof bufer, okrugleno == 0.0 ? 0.0 : okrugleno);
  return pomylka == std::errc() ? std::string(bufer, kinec) : std::string("0");
}

void SvgPysar::pochatok(std::string_view imya, std::initializer_list<Atrybut> atrybuty) {
  tekst_ += '<';
  // Names are written unescaped, so they must already be valid XML names.
  tekst_ += imya;
  for (const Atrybut& a : atrybuty) {
    tekst_ += ' ';
    tekst_ += a.imya;
    tekst_ += "=\"";
    tekst_ += xmlTekst(a.znachennya);
    tekst_ += '"';
  }
}

void SvgPysar::vidkryty(std::string_view imya, std::initializer_list<Atrybut> atrybuty) {
  pochatok(imya, atrybuty);
  tekst_ += ">\n";
}

void SvgPysar::zakryty(std::string_view imya) {
  tekst_ += "</";
  tekst_ += imya;
  tekst_ += ">\n";
}

void SvgPysar::element(std::string_view imya, std::initializer_list<Atrybut> atrybuty) {
  pochatok(imya, atrybuty);
  tekst_ += "/>\n";
}

void SvgPysar::zTekstom(std::string_view imya, std::initializer_list<Atrybut> atrybuty, std::string_view zmist) {
  pochatok(imya, atrybuty);
  tekst_ += '>';
  tekst_ += xmlTekst(zmist);
  tekst_ += "</";
  tekst_ += imya;
  tekst_ += ">\n";
}

}  // namespace grafik
