/*
 * Rewrites placeholders in one pass over the text, copying the rest unchanged. For example, "a = ?
 * AND b = ?5 AND c = ?" becomes "a = $1 AND b = $5 AND c = $6".
 */
#include "sql_placeholders.h"

#include <algorithm>

namespace brinzola::service {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::string numberedPlaceholders(std::string_view sql) {
  std::string out;
  out.reserve(sql.size() + 16);
  int largest = 0;
  char quote = 0;
  for (std::size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (quote) {
      out += c;
      if (c == quote) quote = 0;  // a doubled quote closes and reopens: the same result
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      out += c;
      continue;
    }
    if (c != '?') {
      out += c;
      continue;
    }
    // The bound in the loop below stops reading digits before the number can overflow an int.
    int number = 0;
    std::size_t end = i + 1;
    while (end < sql.size() && isDigit(sql[end]) && number < 100000) number = number * 10 + (sql[end++] - '0');
    if (end == i + 1) number = largest + 1;
    largest = std::max(largest, number);
    out += '$';
    out += std::to_string(number);
    // The loop's own increment then lands on the first character after the placeholder.
    i = end - 1;
  }
  return out;
}

}  // namespace brinzola::service
