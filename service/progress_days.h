#pragma once
// The day-by-day figures of the progress chart, from the history of an owner's marks.
#include "grafik_dniv.h"

#include <cstdint>
#include <vector>

namespace brinzola::service {

// One row of the history: a mark first set or improved at `storedAt` (seconds since the epoch).
struct StoredMark {
  std::int64_t collection = 0;
  std::int64_t task = 0;
  int mark = 0;
  std::int64_t storedAt = 0;
};

// The `count` days ending with the day of `now`, oldest first, by the service's local calendar: per
// day the tasks whose mark was set or improved, and the stars that added (a mark's stars less those
// of the task's mark stored before it). `history` is in the order it was stored, so a clock set back
// meanwhile moves a row's day but not what it added; rows outside the days count for nothing.
// Minutes played are not known to the service and stay 0.
std::vector<grafik::Den> progressDays(const std::vector<StoredMark>& history, std::int64_t now, int count);

}  // namespace brinzola::service
