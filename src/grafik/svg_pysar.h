#pragma once
// Writes SVG markup element by element; every attribute value and text is escaped on the way.
#include <initializer_list>
#include <string>
#include <string_view>

namespace grafik {

struct Atrybut {
  std::string_view imya;
  std::string znachennya;
};

// A coordinate or length with at most two decimals, a point whatever the locale.
std::string chyslo(double znachennya);

class SvgPysar {
 public:
  void vidkryty(std::string_view imya, std::initializer_list<Atrybut> atrybuty);
  void zakryty(std::string_view imya);
  // A childless element: <imya .../>.
  void element(std::string_view imya, std::initializer_list<Atrybut> atrybuty);
  // An element holding only text: <imya ...>zmist</imya>.
  void zTekstom(std::string_view imya, std::initializer_list<Atrybut> atrybuty, std::string_view zmist);
  const std::string& tekst() const { return tekst_; }

 private:
  void pochatok(std::string_view imya, std::initializer_list<Atrybut> atrybuty);
  std::string tekst_;
};

}  // namespace grafik
