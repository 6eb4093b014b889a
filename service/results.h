#pragma once
// Task marks kept by the service: the best mark per task and owner. An owner is an account, or a
// guest device (its key), so a guest's marks survive the check that every start runs.
#include "database.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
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

// Reads a results text {"books": [{"book_ID", "task": [{"task_ID", "mark"}]}]}; ids and marks may be
// JSON integers or texts holding decimal integers.
ParsedMarks parseMarks(std::string_view text);

std::string accountOwner(std::int64_t accountId);
std::string deviceOwner(std::string_view deviceKey);

// Keeps each mark unless a better one is stored; marks of unknown collections are skipped.
// Returns how many marks were stored or improved.
int mergeMarks(Transaction& tx, const std::string& owner, const std::vector<Mark>& marks);

// The owner's complete copy: collection -> task -> mark and the account's homework marker.
struct TaskCopy {
  std::optional<int> mark;
  std::optional<std::string> home;
};
using ResultsCopy = std::map<std::int64_t, std::map<std::int64_t, TaskCopy>>;

ResultsCopy readResults(Transaction& tx, const std::string& owner, std::optional<std::int64_t> accountId);

// The JSON text {"books": [{"book_ID", "task": [{"task_ID", "mark", "home"}]}]}, ids and marks as
// texts; written directly, since an account check answers hundreds of tasks.
std::string resultsText(const ResultsCopy& copy);

}  // namespace brinzola::service
