#pragma once
// What the progress page shows of an account, from the marks, homework and history the service
// keeps for it (all its devices together) and the topics of the collections' packages.
#include "database.h"
#include "package_outline.h"
#include "progress_days.h"
#include "results.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brinzola::service {

struct TaskProgress {
  std::int64_t id = 0;
  std::optional<int> mark;  // 2..4
  bool homework = false;
};

struct TopicProgress {
  std::optional<std::string> title;
  std::vector<TaskProgress> tasks;
};

struct CollectionProgress {
  std::int64_t code = 0;
  std::string name;
  std::int64_t tasksDone = 0, tasksAll = 0;
  std::int64_t starsEarned = 0, starsAll = 0;
  std::int64_t homeworkDone = 0, homeworkSet = 0;
};

struct Progress {
  std::vector<CollectionProgress> collections;  // visible to the account or holding its marks
  std::optional<std::int64_t> chosen;           // the collection whose topics are shown
  bool topicsKnown = false;                     // the chosen collection's package could be read
  std::vector<TopicProgress> topics;            // of the chosen collection
  std::int64_t marksOutsideTopics = 0;          // of the chosen collection: tasks its package no longer has
  std::vector<grafik::Den> days;                // the last 30, oldest first
};

// A collection as the page lists it.
struct CollectionRecord {
  std::int64_t code = 0;
  std::string name;
  std::int64_t taskCount = 0;
  std::string topicTitles;  // JSON object {"1": title, ...}
  bool visible = false;     // free or granted to the account
};

// Every collection on the service, in catalogue order, by one statement.
std::vector<CollectionRecord> readCollectionRecords(Transaction& tx, std::int64_t accountId);

// The owner's history in the order it was stored, with the owner's results version read in the same
// statement (every stored mark moves that version on, so the rows stay the owner's history while it
// stays).
struct MarkHistory {
  std::int64_t version = 0;
  std::vector<StoredMark> rows;
};
MarkHistory readMarkHistory(Transaction& tx, const std::string& owner);

// The outline of a collection's package, or null when it cannot be read.
using OutlineOf = std::function<std::shared_ptr<const std::vector<TopicOutline>>(std::int64_t code)>;

inline constexpr int kProgressDays = 30;

// The collections listed are those visible to the account and those holding its marks. `wanted`
// chooses the collection whose topics are shown; when it is none of those, the first one holding
// marks is chosen (else the first one).
Progress progressOf(const std::vector<CollectionRecord>& collections, const ResultsCopy& results,
                    const std::vector<StoredMark>& history, std::optional<std::int64_t> wanted, std::int64_t now,
                    const OutlineOf& outlineOf);

}  // namespace brinzola::service
