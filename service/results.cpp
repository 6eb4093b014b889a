/*
 * Stores task marks under an owner string and reads them back as nested maps with their JSON text.
 * A merge writes the mark, its history row and the version through the caller's transaction, so
 * they are committed or dropped together. A read collects the rows into the maps first and renders
 * the text from them at the end.
 */
#include "results.h"

#include "accounts.h"

#include <nlohmann/json.hpp>

namespace brinzola::service {

// The prefixes keep the two kinds of owner apart in one column: account 7 is "a:7", a device with
// key "7" is "d:7".
std::string accountOwner(std::int64_t accountId) { return "a:" + std::to_string(accountId); }
std::string deviceOwner(std::string_view deviceKey) { return "d:" + std::string(deviceKey); }

int mergeMarks(Transaction& tx, const std::string& owner, const std::vector<Mark>& marks, std::string_view device) {
  auto st = tx.query(
      "INSERT INTO results(owner, collection_code, task_id, mark, updated_at) "
      "SELECT CAST(?1 AS TEXT), CAST(?2 AS BIGINT), CAST(?3 AS BIGINT), CAST(?4 AS BIGINT), CAST(?5 AS BIGINT) "
      "WHERE EXISTS(SELECT 1 FROM collections WHERE code = ?2) "
      "ON CONFLICT(owner, collection_code, task_id) DO UPDATE SET mark = excluded.mark, "
      "updated_at = excluded.updated_at WHERE excluded.mark > results.mark");
  auto history = tx.query(
      "INSERT INTO results_history(owner, collection_code, task_id, mark, stored_at, device) "
      "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
  const auto now = nowSeconds();
  const std::optional<std::string_view> deviceKey = device.empty() ? std::nullopt : std::optional(device);
  int stored = 0;
  for (const Mark& m : marks) {
    st->reset();
    st->bind(1, owner).bind(2, m.collection).bind(3, m.task).bind(4, m.mark).bind(5, now);
    st->run();
    // No row changes when the collection is unknown or the stored mark is as good: over a stored
    // 4, a 3 or another 4 adds no history. A task given twice, as 3 and then 5, can count twice.
    if (tx.changes() == 0) continue;
    ++stored;
    history->reset();
    history->bind(1, owner).bind(2, m.collection).bind(3, m.task).bind(4, m.mark).bind(5, now).bind(6, deviceKey);
    history->run();
  }
  // One step per call, however many marks were stored; an owner's first gives version 1.
  if (stored > 0)
    tx.exec("INSERT INTO results_version(owner, version) VALUES(?1, 1) "
            "ON CONFLICT(owner) DO UPDATE SET version = results_version.version + 1",
            owner);
  return stored;
}

ResultsSnapshot readResults(Transaction& tx, const std::string& owner, std::optional<std::int64_t> accountId) {
  // One statement, so it may be a single read: marks (kind 0), homework (1) and the version (2).
  auto rows = tx.query(
      "SELECT 0, collection_code, task_id, mark, NULL FROM results WHERE owner = ?1 "
      "UNION ALL SELECT 1, collection_code, task_id, NULL, value FROM homework WHERE account_id = ?2 "
      "UNION ALL SELECT 2, version, 0, NULL, NULL FROM results_version WHERE owner = ?1",
      owner, accountId);
  ResultsSnapshot snapshot;
  while (rows->step()) {
    const std::int64_t kind = rows->integer(0);
    // The version row carries its number in column 1, where the other kinds have the collection,
    // so it must not reach the maps.
    if (kind == 2) {
      snapshot.version = rows->integer(1);
      continue;
    }
    // The subscripts create missing entries, so a task's mark and homework rows meet in one
    // TaskCopy whichever comes first, and a task may have just one of them.
    TaskCopy& task = snapshot.copy[rows->integer(1)][rows->integer(2)];
    if (kind == 0) task.mark = static_cast<int>(rows->integer(3));
    else task.home = rows->text(4);
  }
  snapshot.text = resultsText(snapshot.copy);
  return snapshot;
}

std::string resultsText(const ResultsCopy& copy) {
  std::string out = R"({"books":[)";
  bool firstBook = true;
  for (const auto& [code, tasks] : copy) {
    out += firstBook ? R"({"book_ID":")" : R"(,{"book_ID":")";
    firstBook = false;
    out += std::to_string(code);
    out += R"(","task":[)";
    bool firstTask = true;
    for (const auto& [task, entry] : tasks) {
      out += firstTask ? R"({"task_ID":")" : R"(,{"task_ID":")";
      firstTask = false;
      out += std::to_string(task);
      out += '"';
      if (entry.mark) {
        out += R"(,"mark":")";
        out += std::to_string(*entry.mark);
        out += '"';
      }
      if (entry.home) {
        out += R"(,"home":)";
        // dump() adds the quotes and escapes. By default it throws on invalid UTF-8; with replace
        // such bytes become U+FFFD and the rest of the answer survives.
        out += nlohmann::json(*entry.home).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      }
      out += '}';
    }
    out += "]}";
  }
  out += "]}";
  return out;
}

}  // namespace brinzola::service
