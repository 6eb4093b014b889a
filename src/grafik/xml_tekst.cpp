/*
 * Walks the text one UTF-8 sequence at a time, escaping markup characters, copying other allowed
 * ones and putting U+FFFD in place of the rest. dovzhynaUtf8 measures and decodes a sequence in
 * one step, and dozvolenyiVXml then judges the decoded character.
 */
#include "xml_tekst.h"

#include <cstdint>

namespace grafik {

namespace {

constexpr std::string_view kZamina = "\xEF\xBF\xBD";  // U+FFFD

// The length of the well-formed UTF-8 sequence at the start of `s`, or 0 when there is none.
std::size_t dovzhynaUtf8(std::string_view s, char32_t& kod) {
  // The first byte is read at once, so `s` must not be empty. The cast keeps bytes from 0x80 up
  // from turning negative where char is signed.
  const auto b = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  const std::uint8_t pershyi = b(0);
  std::size_t n = 0;
  char32_t najmenshyi = 0;
  if (pershyi < 0x80) {
    kod = pershyi;
    return 1;
  }
  if ((pershyi & 0xE0) == 0xC0) {
    // najmenshyi is the smallest code that needs this many bytes; the check at the end uses it to
    // refuse overlong forms.
    n = 2, kod = pershyi & 0x1F, najmenshyi = 0x80;
  } else if ((pershyi & 0xF0) == 0xE0) {
    n = 3, kod = pershyi & 0x0F, najmenshyi = 0x800;
  } else if ((pershyi & 0xF8) == 0xF0) {
    n = 4, kod = pershyi & 0x07, najmenshyi = 0x10000;
  } else {
    return 0;
  }
  if (s.size() < n) {
    return 0;
  }
  for (std::size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) {
      return 0;
    }
    kod = (kod << 6) | (b(i) & 0x3F);
  }
  const bool surogat = kod >= 0xD800 && kod <= 0xDFFF;
  // For example, the bytes C0 AF decode to 0x2F, below 0x80, so this overlong "/" is refused.
  return (kod < najmenshyi || kod > 0x10FFFF || surogat) ? 0 : n;
}

bool dozvolenyiVXml(char32_t kod) {
  if (kod < 0x20) {
    return kod == '\t' || kod == '\n' || kod == '\r';
  }
  return kod != 0xFFFE && kod != 0xFFFF;
}

}  // namespace

std::string xmlTekst(std::string_view tekst) {
  std::string out;
  out.reserve(tekst.size());
  while (!tekst.empty()) {
    char32_t kod = 0;
    const std::size_t n = dovzhynaUtf8(tekst, kod);
    if (n == 0 || !dozvolenyiVXml(kod)) {
      out += kZamina;
      // A malformed start drops one byte, so good text after it survives: E2 41 gives U+FFFD and
      // then "A". A well-formed but forbidden character is dropped whole and gives one U+FFFD.
      tekst.remove_prefix(n == 0 ? 1 : n);
      continue;
    }
    switch (kod) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out.append(tekst.substr(0, n));
    }
    tekst.remove_prefix(n);
  }
  return out;
}

}  // namespace grafik
