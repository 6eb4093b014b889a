#pragma once
// What the server needs to know of a request before the library reads it: whether it has all
// arrived, and its path.
#include <string>
#include <string_view>
#include <vector>

namespace brinzola::service {

struct RequestHead {
  // The head has arrived, with the whole body when its length is given and small enough to wait
  // for. Also true for a head too long to wait for, or a body sent in chunks or after "Expect":
  // those are read as they come.
  bool ready = false;
  std::string_view target;

  bool startsWithAny(const std::vector<std::string>& prefixes) const;
};

// Looks at what a connection has received so far; the view points into it.
RequestHead requestHead(std::string_view received);

}  // namespace brinzola::service
