/*
 * Lays out a run of calendar days ending today, then walks the history once and credits each row
 * to its day. The local date text is the key that joins the two passes, so both must format it
 * through localDate. Star gains depend on earlier rows of the same task, which is why the history
 * must come in stored order and whole.
 */
#include "progress_days.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

namespace brinzola::service {

namespace {

constexpr std::int64_t kDaySeconds = 24 * 60 * 60;

std::string localDate(const std::tm& day) {
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &day);
  return text;
}

std::string localDate(std::int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm day{};
  localtime_r(&time, &day);
  return localDate(day);
}

// Marks 0 and 1 give no stars, so a task not seen before, which starts at 0 in the map, counts
// from nothing.
int stars(int mark) { return mark > 1 ? mark - 1 : 0; }

}  // namespace

std::vector<grafik::Den> progressDays(const std::vector<StoredMark>& history, std::int64_t now, int count) {
  std::vector<grafik::Den> days(static_cast<std::size_t>(std::max(count, 0)));
  std::unordered_map<std::string, std::size_t> dayIndex;
  const auto today = static_cast<std::time_t>(now);
  std::tm base{};
  localtime_r(&today, &base);
  for (std::size_t i = 0; i < days.size(); ++i) {
    // Noon, so that a day of a clock change is still counted as one day.
    std::tm day = base;
    // The day number may fall to zero or below; mktime carries it into the previous month. With 30
    // days, the first entry goes back 29.
    day.tm_mday -= static_cast<int>(days.size() - 1 - i);
    day.tm_hour = 12, day.tm_min = 0, day.tm_sec = 0, day.tm_isdst = -1;
    std::mktime(&day);
    days[i].data = localDate(day);
    dayIndex[days[i].data] = i;
  }

  // A day's tasks count once however often they improved that day.
  std::vector<std::set<std::pair<std::int64_t, std::int64_t>>> tasksOfDay(days.size());
  std::map<std::pair<std::int64_t, std::int64_t>, int> markBefore;
  // A coarse bound with a day to spare, which saves date conversions; the lookup in dayIndex
  // decides exactly.
  const std::int64_t earliest = now - (count + 1) * kDaySeconds;
  for (const StoredMark& row : history) {
    const std::pair task(row.collection, row.task);
    int& before = markBefore[task];
    const int added = std::max(stars(row.mark) - stars(before), 0);
    // Raised before the range test, so rows older than the chart still set the baseline: a mark of
    // 2 long ago and a 4 today add 3 - 1 = 2 stars today.
    before = std::max(before, row.mark);
    if (row.storedAt < earliest || row.storedAt > now + kDaySeconds) continue;
    const auto found = dayIndex.find(localDate(row.storedAt));
    if (found == dayIndex.end()) continue;
    days[found->second].zirok += added;
    tasksOfDay[found->second].insert(task);
  }
  for (std::size_t i = 0; i < days.size(); ++i) days[i].zavdan = static_cast<int>(tasksOfDay[i].size());
  return days;
}

}  // namespace brinzola::service
