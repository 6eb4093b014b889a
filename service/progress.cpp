#include "progress.h"

#include "results.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <unordered_set>

namespace brinzola::service {

namespace {

struct CollectionRow {
  CollectionProgress figures;
  std::string topicTitles;  // JSON object {"1": title, ...}
};

std::vector<CollectionRow> readCollections(Transaction& tx, std::int64_t accountId, const std::string& owner) {
  auto rows = tx.query(
      "SELECT code, name, task_count, topics FROM collections WHERE free = 1 "
      "OR code IN (SELECT collection_code FROM grants WHERE account_id = ?1) "
      "OR code IN (SELECT collection_code FROM results WHERE owner = ?2) ORDER BY hack, code",
      accountId, owner);
  std::vector<CollectionRow> collections;
  while (rows->step()) {
    CollectionRow& row = collections.emplace_back();
    row.figures.code = rows->integer(0);
    row.figures.name = rows->text(1);
    row.figures.tasksAll = rows->integer(2);
    row.topicTitles = rows->text(3);
  }
  return collections;
}

std::vector<StoredMark> readHistory(Transaction& tx, const std::string& owner) {
  auto rows = tx.query(
      "SELECT collection_code, task_id, mark, stored_at FROM results_history WHERE owner = ? ORDER BY id", owner);
  std::vector<StoredMark> history;
  while (rows->step())
    history.push_back({rows->integer(0), rows->integer(1), static_cast<int>(rows->integer(2)), rows->integer(3)});
  return history;
}

bool homeworkSet(const TaskCopy& task) { return task.home && !task.home->empty() && *task.home != "0"; }

// Counts the collection's figures; with the package's outline, over the tasks the package holds.
void countFigures(CollectionProgress& figures, const std::map<std::int64_t, TaskCopy>* tasks,
                  const std::vector<TopicOutline>* outline) {
  std::unordered_set<std::int64_t> inPackage;
  if (outline) {
    figures.tasksAll = 0;
    for (const TopicOutline& topic : *outline) {
      figures.tasksAll += topic.taskCount;
      inPackage.insert(topic.taskIds.begin(), topic.taskIds.end());
    }
  }
  figures.starsAll = 3 * figures.tasksAll;
  if (!tasks) return;
  for (const auto& [id, task] : *tasks) {
    if (outline && !inPackage.count(id)) continue;
    if (task.mark) {
      ++figures.tasksDone;
      figures.starsEarned += *task.mark - 1;
    }
    if (homeworkSet(task)) {
      ++figures.homeworkSet;
      if (task.mark) ++figures.homeworkDone;
    }
  }
}

const std::map<std::int64_t, TaskCopy>* tasksOf(const ResultsCopy& copy, std::int64_t code) {
  const auto found = copy.find(code);
  return found == copy.end() ? nullptr : &found->second;
}

std::vector<TopicProgress> topicsOf(const std::vector<TopicOutline>& outline, const std::string& topicTitles,
                                    const std::map<std::int64_t, TaskCopy>* tasks) {
  const auto titles = nlohmann::json::parse(topicTitles, nullptr, false);
  std::vector<TopicProgress> topics;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    TopicProgress& topic = topics.emplace_back();
    const std::string key = std::to_string(i + 1);
    if (titles.is_object() && titles.contains(key) && titles[key].is_string())
      topic.title = titles[key].get<std::string>();
    else
      topic.title = outline[i].title;
    for (const std::int64_t id : outline[i].taskIds) {
      TaskProgress& entry = topic.tasks.emplace_back();
      entry.id = id;
      if (!tasks) continue;
      if (const auto found = tasks->find(id); found != tasks->end()) {
        entry.mark = found->second.mark;
        entry.homework = homeworkSet(found->second);
      }
    }
  }
  return topics;
}

std::int64_t marksOutside(const std::vector<TopicOutline>& outline, const std::map<std::int64_t, TaskCopy>* tasks) {
  if (!tasks) return 0;
  std::unordered_set<std::int64_t> inPackage;
  for (const TopicOutline& topic : outline) inPackage.insert(topic.taskIds.begin(), topic.taskIds.end());
  return std::count_if(tasks->begin(), tasks->end(),
                       [&](const auto& task) { return task.second.mark && !inPackage.count(task.first); });
}

}  // namespace

Progress readProgress(Transaction& tx, std::int64_t accountId, std::optional<std::int64_t> wanted, std::int64_t now,
                      const OutlineOf& outlineOf) {
  const std::string owner = accountOwner(accountId);
  const std::vector<CollectionRow> collections = readCollections(tx, accountId, owner);
  const ResultsSnapshot results = readResults(tx, owner, accountId);
  Progress progress;
  progress.days = progressDays(readHistory(tx, owner), now, kProgressDays);

  const CollectionRow* chosen = nullptr;
  const CollectionRow* firstMarked = nullptr;
  for (const CollectionRow& row : collections) {
    CollectionProgress& figures = progress.collections.emplace_back(row.figures);
    countFigures(figures, tasksOf(results.copy, figures.code), outlineOf(figures.code).get());
    if (wanted == figures.code) chosen = &row;
    if (!firstMarked && figures.tasksDone > 0) firstMarked = &row;
  }
  if (!chosen) chosen = firstMarked;
  if (!chosen && !collections.empty()) chosen = &collections.front();
  if (!chosen) return progress;

  progress.chosen = chosen->figures.code;
  const auto* tasks = tasksOf(results.copy, chosen->figures.code);
  const auto outline = outlineOf(chosen->figures.code);
  if (!outline) return progress;
  progress.topicsKnown = true;
  progress.topics = topicsOf(*outline, chosen->topicTitles, tasks);
  progress.marksOutsideTopics = marksOutside(*outline, tasks);
  return progress;
}

}  // namespace brinzola::service
