/*
 * Works out an account's figures from its catalogue rows, its copy of marks and homework, and its
 * mark history. Two readers run one statement each inside the caller's transaction; progressOf
 * then computes from what it is handed and issues no query itself. It counts figures for each
 * listed collection, settles on one of them and expands only that one into topics and tasks.
 * Package outlines come through a callback that may return null, and both uses of it have a
 * fallback.
 */
#include "progress.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <unordered_set>

namespace brinzola::service {

namespace {

// Homework alone does not bring a hidden collection into the list; at least one of its tasks must
// hold a mark.
bool shown(const CollectionRecord& c, const ResultsCopy& results) {
  if (c.visible) return true;
  const auto found = results.find(c.code);
  return found != results.end() &&
         std::any_of(found->second.begin(), found->second.end(), [](const auto& t) { return t.second.mark.has_value(); });
}

// The homework value is text: absent, empty and "0" all count as none set.
bool homeworkSet(const TaskCopy& task) { return task.home && !task.home->empty() && *task.home != "0"; }

// Counts the collection's figures; with the package's outline, over the tasks the package holds.
void countFigures(CollectionProgress& figures, const std::map<std::int64_t, TaskCopy>* tasks,
                  const std::vector<TopicOutline>* outline) {
  // With an outline, the catalogue's task count that the caller put in tasksAll is replaced by the
  // sum over the topics. Without one it stays, and every task in the copy is counted.
  std::unordered_set<std::int64_t> inPackage;
  if (outline) {
    figures.tasksAll = 0;
    for (const TopicOutline& topic : *outline) {
      figures.tasksAll += topic.taskCount;
      inPackage.insert(topic.taskIds.begin(), topic.taskIds.end());
    }
  }
  // Set before the return below, so a collection without stored results still shows its total: 40
  // tasks give 120 stars.
  figures.starsAll = 3 * figures.tasksAll;
  if (!tasks) return;
  for (const auto& [id, task] : *tasks) {
    // A marked task that left the package would otherwise push the done count above the total.
    if (outline && !inPackage.count(id)) continue;
    if (task.mark) {
      ++figures.tasksDone;
      // Marks 2..4 stand for 1..3 stars, so a mark of 4 earns the full 3 counted per task above.
      figures.starsEarned += *task.mark - 1;
    }
    if (homeworkSet(task)) {
      ++figures.homeworkSet;
      if (task.mark) ++figures.homeworkDone;
    }
  }
}

// The pointer leads into the caller's map, so it is good only while that copy lives; null means
// the collection has no stored results.
const std::map<std::int64_t, TaskCopy>* tasksOf(const ResultsCopy& copy, std::int64_t code) {
  const auto found = copy.find(code);
  return found == copy.end() ? nullptr : &found->second;
}

std::vector<TopicProgress> topicsOf(const std::vector<TopicOutline>& outline, const std::string& topicTitles,
                                    const std::map<std::int64_t, TaskCopy>* tasks) {
  // Exceptions are switched off: malformed JSON gives a discarded value that is no object, so each
  // topic falls back to the outline's title.
  const auto titles = nlohmann::json::parse(topicTitles, nullptr, false);
  std::vector<TopicProgress> topics;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    TopicProgress& topic = topics.emplace_back();
    // Title keys count from 1, so outline[0] looks for "1".
    const std::string key = std::to_string(i + 1);
    if (titles.is_object() && titles.contains(key) && titles[key].is_string())
      topic.title = titles[key].get<std::string>();
    else
      topic.title = outline[i].title;
    for (const std::int64_t id : outline[i].taskIds) {
      TaskProgress& entry = topic.tasks.emplace_back();
      entry.id = id;
      // The entry is already in the list, so a task without results keeps its place and number on
      // the page.
      if (!tasks) continue;
      if (const auto found = tasks->find(id); found != tasks->end()) {
        entry.mark = found->second.mark;
        entry.homework = homeworkSet(found->second);
      }
    }
  }
  return topics;
}

// Uses the same package membership as countFigures, so the two split the marks between them: with
// marks on tasks 1, 2 and 9 and a package holding 1 and 2, countFigures counts two and this one.
std::int64_t marksOutside(const std::vector<TopicOutline>& outline, const std::map<std::int64_t, TaskCopy>* tasks) {
  if (!tasks) return 0;
  std::unordered_set<std::int64_t> inPackage;
  for (const TopicOutline& topic : outline) inPackage.insert(topic.taskIds.begin(), topic.taskIds.end());
  return std::count_if(tasks->begin(), tasks->end(),
                       [&](const auto& task) { return task.second.mark && !inPackage.count(task.first); });
}

}  // namespace

std::vector<CollectionRecord> readCollectionRecords(Transaction& tx, std::int64_t accountId) {
  // Collections the account cannot see are returned too, with the flag at 0, because progressOf
  // may still list them for their marks.
  auto rows = tx.query(
      "SELECT code, name, task_count, topics, CASE WHEN free = 1 OR code IN "
      "(SELECT collection_code FROM grants WHERE account_id = ?) THEN 1 ELSE 0 END FROM collections "
      "ORDER BY hack, code",
      accountId);
  std::vector<CollectionRecord> collections;
  while (rows->step())
    collections.push_back({rows->integer(0), rows->text(1), rows->integer(2), rows->text(3), rows->integer(4) == 1});
  return collections;
}

MarkHistory readMarkHistory(Transaction& tx, const std::string& owner) {
  // Rows (kind 0) in the order stored, then the version (kind 1).
  auto rows = tx.query(
      "SELECT 0, id, collection_code, task_id, mark, stored_at FROM results_history WHERE owner = ?1 "
      "UNION ALL SELECT 1, version, 0, 0, 0, 0 FROM results_version WHERE owner = ?1 ORDER BY 1, 2",
      owner);
  MarkHistory history;
  while (rows->step()) {
    // Column 1 is the row's id in the first half of the union and the version in the second. An
    // owner without a version row keeps version 0.
    if (rows->integer(0) == 1) {
      history.version = rows->integer(1);
      continue;
    }
    history.rows.push_back({rows->integer(2), rows->integer(3), static_cast<int>(rows->integer(4)), rows->integer(5)});
  }
  return history;
}

Progress progressOf(const std::vector<CollectionRecord>& collections, const ResultsCopy& results,
                    const std::vector<StoredMark>& history, std::optional<std::int64_t> wanted, std::int64_t now,
                    const OutlineOf& outlineOf) {
  Progress progress;
  progress.days = progressDays(history, now, kProgressDays);

  // Three candidates are gathered in one pass, in catalogue order; they point into `collections`,
  // which outlives the call.
  const CollectionRecord* chosen = nullptr;
  const CollectionRecord* firstMarked = nullptr;
  const CollectionRecord* first = nullptr;
  for (const CollectionRecord& c : collections) {
    if (!shown(c, results)) continue;
    CollectionProgress& figures = progress.collections.emplace_back();
    figures.code = c.code;
    figures.name = c.name;
    figures.tasksAll = c.taskCount;
    // The temporary shared pointer lives until the end of this statement, so the raw outline
    // pointer stays good for the whole count.
    countFigures(figures, tasksOf(results, c.code), outlineOf(c.code).get());
    if (!first) first = &c;
    // Reached only by listed collections, so a wanted code outside the list is ignored; an empty
    // `wanted` equals no code.
    if (wanted == c.code) chosen = &c;
    // tasksDone leaves out tasks missing from a known package, so a collection with only such
    // marks does not qualify here.
    if (!firstMarked && figures.tasksDone > 0) firstMarked = &c;
  }
  if (!chosen) chosen = firstMarked ? firstMarked : first;
  if (!chosen) return progress;

  // Set before the outline is tested, so the page can still name the collection when its topics
  // are unknown.
  progress.chosen = chosen->code;
  const auto* tasks = tasksOf(results, chosen->code);
  const auto outline = outlineOf(chosen->code);
  if (!outline) return progress;
  progress.topicsKnown = true;
  progress.topics = topicsOf(*outline, chosen->topicTitles, tasks);
  progress.marksOutsideTopics = marksOutside(*outline, tasks);
  return progress;
}

}  // namespace brinzola::service
