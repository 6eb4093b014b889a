/*
 * Looks over the bytes a connection has received, without consuming them, to tell whether the
 * request can be read without waiting for more. The scan finds the blank line that ends the head,
 * takes the target from the request line, then goes through the header fields for those that bear
 * on the body. The target is a view into the caller's buffer and must not be used once that buffer
 * changes or goes.
 */
#include "request_head.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace brinzola::service {

namespace {

// Heads longer than this, and bodies larger, are read by the request as they come.
constexpr std::size_t kLongestWaitedHead = 64 * 1024;
constexpr std::size_t kLargestWaitedBody = 1024 * 1024;

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

bool RequestHead::startsWithAny(const std::vector<std::string>& prefixes) const {
  return std::any_of(prefixes.begin(), prefixes.end(),
                     [this](const std::string& prefix) { return target.substr(0, prefix.size()) == prefix; });
}

RequestHead requestHead(std::string_view received) {
  RequestHead head;
  const std::size_t end = received.find("\r\n\r\n");
  if (end == std::string_view::npos) {
    // Short of 64 KiB the caller is told to wait. Either way target stays empty, so
    // startsWithAny() then matches nothing but an empty prefix.
    head.ready = received.size() > kLongestWaitedHead;
    return head;
  }
  // Keeps the last line's own CRLF, so the loop below finds each line ended alike.
  std::string_view lines = received.substr(0, end + 2);
  const std::string_view requestLine = lines.substr(0, lines.find("\r\n"));
  const std::size_t targetStart = requestLine.find(' ');
  if (targetStart != std::string_view::npos) {
    const std::string_view rest = requestLine.substr(targetStart + 1);
    head.target = rest.substr(0, rest.find(' '));
  }

  std::optional<std::size_t> bodyLength;
  bool readAsItComes = false;
  lines.remove_prefix(std::min(lines.size(), requestLine.size() + 2));
  while (!lines.empty()) {
    const std::string_view line = lines.substr(0, lines.find("\r\n"));
    lines.remove_prefix(std::min(lines.size(), line.size() + 2));
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, colon), value = trimmed(line.substr(colon + 1));
    if (sameName(name, "Content-Length")) {
      std::size_t length = 0;
      const auto [next, error] = std::from_chars(value.data(), value.data() + value.size(), length);
      // The whole value must be digits: "12x" stops from_chars at the x and is not taken as 12.
      if (error != std::errc() || next != value.data() + value.size() || length > kLargestWaitedBody)
        readAsItComes = true;
      else bodyLength = length;
    } else if (sameName(name, "Transfer-Encoding") || sameName(name, "Expect")) {
      readAsItComes = true;
    }
  }
  // The body starts 4 bytes after end. With end at 100 and a length of 50, ready needs 154 bytes
  // received; no length counts as 0.
  head.ready = readAsItComes || received.size() - (end + 4) >= bodyLength.value_or(0);
  return head;
}

}  // namespace brinzola::service
