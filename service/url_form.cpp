#include "url_form.h"

#include <algorithm>
#include <string>

namespace brinzola::service {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string decoded(std::string_view text) {
  std::string out(text.size(), '\0');
  std::size_t size = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const int high = c == '%' && i + 2 < text.size() ? hexDigit(text[i + 1]) : -1;
    const int low = high >= 0 ? hexDigit(text[i + 2]) : -1;
    if (low >= 0) {
      out[size++] = static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out[size++] = c == '+' ? ' ' : c;
    }
  }
  out.resize(size);
  return out;
}

}  // namespace

void parseUrlForm(std::string_view body, httplib::Params& params) {
  while (!body.empty()) {
    const std::size_t end = std::min(body.find('&'), body.size());
    const std::string_view piece = body.substr(0, end);
    body.remove_prefix(std::min(end + 1, body.size()));
    const std::size_t equals = piece.find('=');
    if (piece.empty() || equals == 0) continue;
    if (equals == std::string_view::npos) params.emplace(decoded(piece), std::string());
    else params.emplace(decoded(piece.substr(0, equals)), decoded(piece.substr(equals + 1)));
  }
}

}  // namespace brinzola::service
