#include "results.h"

#include "accounts.h"

namespace brinzola::service {

namespace {

using Json = nlohmann::json;

// A non-negative decimal integer given as a JSON integer or a text of digits.
std::optional<std::int64_t> readId(const Json& value) {
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<std::int64_t>(v);
    return std::nullopt;
  }
  if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    return v >= 0 ? std::optional(v) : std::nullopt;
  }
  if (!value.is_string()) return std::nullopt;
  const auto& text = value.get_ref<const std::string&>();
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace

ParsedMarks parseMarks(std::string_view text) {
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) return {{}, "\"text\" is not valid JSON"};
  if (!root.is_object() || !root.contains("books") || !root["books"].is_array())
    return {{}, "\"text\" must be an object with a \"books\" list"};
  ParsedMarks parsed;
  for (const auto& book : root["books"]) {
    if (!book.is_object()) return {{}, "every item of \"books\" must be an object"};
    const auto code = book.contains("book_ID") ? readId(book["book_ID"]) : std::nullopt;
    if (!code) return {{}, "\"book_ID\" must be a decimal integer"};
    if (!book.contains("task") || !book["task"].is_array())
      return {{}, "\"task\" must be a list in book " + std::to_string(*code)};
    for (const auto& task : book["task"]) {
      if (!task.is_object()) return {{}, "every item of \"task\" must be an object"};
      const auto taskId = task.contains("task_ID") ? readId(task["task_ID"]) : std::nullopt;
      if (!taskId) return {{}, "\"task_ID\" must be a decimal integer"};
      const auto mark = task.contains("mark") ? readId(task["mark"]) : std::nullopt;
      if (!mark || *mark < 1 || *mark > 4)
        return {{}, "\"mark\" must be 2, 3 or 4 (task " + std::to_string(*taskId) + ")"};
      if (*mark >= 2) parsed.marks.push_back({*code, *taskId, static_cast<int>(*mark)});
    }
  }
  return parsed;
}

std::string accountOwner(std::int64_t accountId) { return "a:" + std::to_string(accountId); }
std::string deviceOwner(std::string_view deviceKey) { return "d:" + std::string(deviceKey); }

int mergeMarks(Transaction& tx, const std::string& owner, const std::vector<Mark>& marks) {
  auto st = tx.query(
      "INSERT INTO results(owner, collection_code, task_id, mark, updated_at) "
      "SELECT CAST(?1 AS TEXT), CAST(?2 AS BIGINT), CAST(?3 AS BIGINT), CAST(?4 AS BIGINT), CAST(?5 AS BIGINT) "
      "WHERE EXISTS(SELECT 1 FROM collections WHERE code = ?2) "
      "ON CONFLICT(owner, collection_code, task_id) DO UPDATE SET mark = excluded.mark, "
      "updated_at = excluded.updated_at WHERE excluded.mark > results.mark");
  const auto now = nowSeconds();
  int stored = 0;
  for (const Mark& m : marks) {
    st->reset();
    st->bind(1, owner).bind(2, m.collection).bind(3, m.task).bind(4, m.mark).bind(5, now);
    st->run();
    stored += tx.changes();
  }
  return stored;
}

ResultsCopy readResults(Transaction& tx, const std::string& owner, std::optional<std::int64_t> accountId) {
  ResultsCopy books;
  auto marks = tx.query("SELECT collection_code, task_id, mark FROM results WHERE owner = ?", owner);
  while (marks->step()) books[marks->integer(0)][marks->integer(1)].mark = static_cast<int>(marks->integer(2));
  if (accountId) {
    auto home = tx.query("SELECT collection_code, task_id, value FROM homework WHERE account_id = ?", *accountId);
    while (home->step()) books[home->integer(0)][home->integer(1)].home = home->text(2);
  }
  return books;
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
        out += Json(*entry.home).dump(-1, ' ', false, Json::error_handler_t::replace);
      }
      out += '}';
    }
    out += "]}";
  }
  out += "]}";
  return out;
}

}  // namespace brinzola::service
