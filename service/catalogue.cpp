/*
 * Builds the catalogue answer by reading the collections first, noting the grades and subjects
 * they use, and then emitting just those grades and subjects. The collection records are gathered
 * apart and appended last, so the fixed keys lead the ordered JSON. All reads go through the
 * caller's transaction. The number from catalogueVersion lets a caller tell whether an answer
 * built earlier still holds.
 */
#include "catalogue.h"

#include <set>

namespace brinzola::service {

namespace {

nlohmann::ordered_json names(const std::string& en, const std::string& uk) {
  return {{"name", {{"en", en}, {"uk", uk}}}};
}

// Parsing runs without exceptions: text that is not JSON comes back as a discarded value and the
// fallback takes its place, so one bad column does not fail the whole answer.
nlohmann::ordered_json parseStored(const std::string& text, nlohmann::ordered_json fallback) {
  auto value = nlohmann::ordered_json::parse(text, nullptr, false);
  return value.is_discarded() ? fallback : value;
}

}  // namespace

nlohmann::ordered_json buildCatalogue(Transaction& tx, const std::optional<Account>& account,
                                      const std::string& publicUrl) {
  static constexpr const char* kColumns =
      "SELECT code, name, subject_code, lang, years, version, task_count, hack, topics, cover_file "
      "FROM collections ";
  // A collection that is both free and granted still comes once, since the grants are a subquery
  // and not a join.
  auto st = account ? tx.query(std::string(kColumns) +
                                   "WHERE free = 1 OR code IN (SELECT collection_code FROM grants "
                                   "WHERE account_id = ?) ORDER BY hack, code",
                               account->id)
                    : tx.query(std::string(kColumns) + "WHERE free = 1 ORDER BY hack, code");

  nlohmann::ordered_json records = nlohmann::ordered_json::object();
  std::set<std::string> subjectCodes;
  std::set<std::int64_t> gradeIds;
  while (st->step()) {
    nlohmann::ordered_json years = parseStored(st->text(4), nlohmann::ordered_json::array());
    // The grades must be noted here, before the array is moved into the record.
    for (const auto& year : years)
      if (year.is_number_integer()) gradeIds.insert(year.get<std::int64_t>());
    subjectCodes.insert(st->text(2));
    records[std::to_string(st->integer(0))] = {
        {"NAME", st->text(1)},
        {"PREDMET_ID", st->text(2)},
        {"PICTURES", publicUrl + "/covers/" + st->text(9)},
        {"LANG", st->text(3)},
        {"YEAR", std::move(years)},
        {"VERSION", st->real(5)},
        {"TASK_COUNT", st->integer(6)},
        {"HACK", std::to_string(st->integer(7))},
        {"TOPICS", parseStored(st->text(8), nlohmann::ordered_json::object())},
    };
  }

  nlohmann::ordered_json classes = nlohmann::ordered_json::object();
  auto grades = tx.query("SELECT id, name_en, name_uk FROM grades ORDER BY id");
  while (grades->step())
    if (gradeIds.count(grades->integer(0)))
      classes[std::to_string(grades->integer(0))] = names(grades->text(1), grades->text(2));

  nlohmann::ordered_json subjects = nlohmann::ordered_json::object();
  // The codes are text, so length sorts first to put numeric ones in order of value: "2" before
  // "10".
  auto subjectRows = tx.query("SELECT code, name_en, name_uk FROM subjects ORDER BY length(code), code");
  while (subjectRows->step())
    if (subjectCodes.count(subjectRows->text(0)))
      subjects[subjectRows->text(0)] = names(subjectRows->text(1), subjectRows->text(2));

  nlohmann::ordered_json answer = {
      {"CLASSES", std::move(classes)},
      {"SUBJECTS", std::move(subjects)},
      {"PATH", publicUrl + "/packages/"},
      {"SALT", account ? account->salt : std::string()},
      {"CURRENT_USER", account ? account->login : std::string()},
  };
  // The records sit at the top level beside CLASSES and SALT, so collection 42 becomes the key
  // "42".
  for (auto& [key, record] : records.items()) answer[key] = std::move(record);
  return answer;
}

std::unordered_set<std::int64_t> collectionCodes(Transaction& tx) {
  std::unordered_set<std::int64_t> codes;
  auto rows = tx.query("SELECT code FROM collections");
  while (rows->step()) codes.insert(rows->integer(0));
  return codes;
}

std::int64_t catalogueVersion(Transaction& tx) {
  auto st = tx.query("SELECT version FROM catalogue_version WHERE id = 1");
  // A store without the row reads as version 0.
  return st->step() ? st->integer(0) : 0;
}

}  // namespace brinzola::service
