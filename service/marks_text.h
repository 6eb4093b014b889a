#pragma once
// The marks a client sends: a results text {"books": [{"book_ID", "task": [{"task_ID", "mark"}]}]}.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brinzola::service {

struct Mark {
  std::int64_t collection = 0;
  std::int64_t task = 0;
  int mark = 0;
};

struct ParsedMarks {
  std::vector<Mark> marks;  // marks 2..4 only; a 1 ("no result yet") is dropped
  std::string error;        // not empty when the text breaks the format; then marks is empty
};

// Reads a results text; ids and marks may be JSON integers or texts holding decimal integers. A key
// given twice counts with its last value. The first problem in the order of the books, and within a
// book of its id, its list and then its tasks, is the one reported; any text that is no JSON at all
// is reported as such first.
ParsedMarks parseMarks(std::string_view text);

}  // namespace brinzola::service
