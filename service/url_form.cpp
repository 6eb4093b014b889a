/*
 * Reads form bodies into parameters and escapes single values for a query string. The body is
 * split while still encoded and each part is decoded afterwards, so %26 or %3D inside a value
 * never ends a piece or a name. Both directions work byte by byte and do not check that the result
 * is UTF-8.
 */
#include "url_form.h"

#include <algorithm>
#include <array>
#include <string>

namespace brinzola::service {

namespace {

// The value of each byte as a hex digit, or -1.
constexpr auto kHexDigits = [] {
  // Filled at compile time, so a lookup is one array read.
  std::array<signed char, 256> digits{};
  for (int c = 0; c < 256; ++c)
    digits[c] = static_cast<signed char>(c >= '0' && c <= '9' ? c - '0'
                                         : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                         : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                : -1);
  return digits;
}();

// Without the cast, bytes from 0x80 up would be negative indexes where char is signed.
int hexDigit(char c) { return kHexDigits[static_cast<unsigned char>(c)]; }

std::string decoded(std::string_view text) {
  // Decoding never lengthens a text, so the input's size is enough; the unused tail is cut off at
  // the end.
  std::string out(text.size(), '\0');
  char* to = out.data();
  const char* from = text.data();
  const char* const end = from + text.size();
  while (from < end) {
    const char c = *from;
    // Both digits must lie inside the text: a final "%4" is copied as it stands.
    if (c == '%' && end - from > 2) {
      const int high = hexDigit(from[1]);
      const int low = hexDigit(from[2]);
      // A -1 on either side makes the OR negative. "%4A" gives 4 * 16 + 10 = 74, the letter J.
      if ((high | low) >= 0) {
        *to++ = static_cast<char>(high * 16 + low);
        from += 3;
        continue;
      }
    }
    *to++ = c == '+' ? ' ' : c;
    ++from;
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
  return out;
}

}  // namespace

void parseUrlForm(std::string_view body, httplib::Params& params) {
  while (!body.empty()) {
    const std::size_t end = std::min(body.find('&'), body.size());
    const std::string_view piece = body.substr(0, end);
    // The last piece has no "&" after it, so end + 1 would pass the end of the body.
    body.remove_prefix(std::min(end + 1, body.size()));
    const std::size_t equals = piece.find('=');
    if (piece.empty() || equals == 0) continue;
    // A name without "=" is kept with an empty value.
    if (equals == std::string_view::npos) params.emplace(decoded(piece), std::string());
    else params.emplace(decoded(piece.substr(0, equals)), decoded(piece.substr(equals + 1)));
  }
}

std::string urlEncode(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (plain || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

}  // namespace brinzola::service
