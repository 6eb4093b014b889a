#pragma once
// Outside text made safe for XML and HTML, in element content and in quoted attribute values.
#include <string>
#include <string_view>

namespace grafik {

// Escapes & < > " ' and replaces what XML 1.0 cannot carry (bytes that are not UTF-8, control
// characters other than tab, line feed and carriage return, U+FFFE and U+FFFF) with U+FFFD.
std::string xmlTekst(std::string_view tekst);

}  // namespace grafik
