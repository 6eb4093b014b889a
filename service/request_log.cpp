#include "request_log.h"

#include <chrono>

namespace brinzola::service {

namespace {
// After writing, the writer lets lines gather for this long, so that a busy service writes a few
// hundred times a second at most and requests seldom have to wake the writer.
constexpr std::chrono::milliseconds kGathering{5};
// While this much waits to be written (the log's reader is stuck), requests wait for the writer.
constexpr std::size_t kMostPending = 4 << 20;
}  // namespace

RequestLog::RequestLog(std::ostream& out) : out(out) {
  writer = std::thread([this] {
    std::string writing;
    std::unique_lock lock(mutex);
    for (;;) {
      arrived.wait(lock, [this] { return stopping || !pending.empty(); });
      if (pending.empty()) return;
      writing.swap(pending);
      lock.unlock();
      taken.notify_all();
      this->out << writing << std::flush;
      writing.clear();
      lock.lock();
      stopped.wait_for(lock, kGathering, [this] { return stopping; });
    }
  });
}

RequestLog::~RequestLog() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  arrived.notify_one();
  stopped.notify_one();
  writer.join();
}

void RequestLog::write(std::string_view lines) {
  bool wake = false;
  {
    std::unique_lock lock(mutex);
    taken.wait(lock, [this] { return pending.size() < kMostPending; });
    wake = pending.empty();
    pending.append(lines);
  }
  if (wake) arrived.notify_one();
}

}  // namespace brinzola::service
