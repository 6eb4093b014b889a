#pragma once
// Task marks kept by the service: the best mark per task and owner. An owner is an account, or a
// guest device (its key), so a guest's marks survive the check that every start runs.
#include "database.h"
#include "marks_text.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brinzola::service {

std::string accountOwner(std::int64_t accountId);
std::string deviceOwner(std::string_view deviceKey);

// Keeps each mark unless a better one is stored; marks of unknown collections are skipped. Each mark
// stored or improved is also appended to the owner's history with the time and the device's key
// (none when `device` is empty). Returns how many marks were stored or improved. When any was, the
// owner's results version moves on in the same transaction (after the marks, so writers of one
// owner lock rows in one order).
int mergeMarks(Transaction& tx, const std::string& owner, const std::vector<Mark>& marks, std::string_view device);

// The owner's complete copy: collection -> task -> mark and the account's homework marker.
struct TaskCopy {
  std::optional<int> mark;
  std::optional<std::string> home;
};
using ResultsCopy = std::map<std::int64_t, std::map<std::int64_t, TaskCopy>>;

// The owner's results as of one snapshot. Every write of the owner's marks or homework moves its
// version on (a row of results_version, absent while 0), so a snapshot kept by any process is still
// the owner's results while the version read from the store is the same.
struct ResultsSnapshot {
  std::int64_t version = 0;
  ResultsCopy copy;
  std::string text;  // resultsText(copy)
};

ResultsSnapshot readResults(Transaction& tx, const std::string& owner, std::optional<std::int64_t> accountId);

// The JSON text {"books": [{"book_ID", "task": [{"task_ID", "mark", "home"}]}]}, ids and marks as
// texts; written directly, since an account check answers hundreds of tasks.
std::string resultsText(const ResultsCopy& copy);

}  // namespace brinzola::service
