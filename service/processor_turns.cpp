#include "processor_turns.h"

namespace brinzola::service {

namespace {
thread_local ProcessorTurns* heldTurn = nullptr;
}

ProcessorTurns::ProcessorTurns(std::size_t turns) : turns(turns > 0 ? turns : 1) {}

bool ProcessorTurns::startLooking() {
  std::unique_lock lock(mutex);
  ++waiting;
  free.wait(lock, [this] { return stopped || (returning == 0 && looking + working < turns); });
  --waiting;
  if (stopped) return false;
  ++looking;
  return true;
}

void ProcessorTurns::found() {
  {
    std::lock_guard lock(mutex);
    --looking;
    ++working;
  }
  heldTurn = this;
}

void ProcessorTurns::foundNothing() {
  std::lock_guard lock(mutex);
  --looking;
}

void ProcessorTurns::done() {
  heldTurn = nullptr;
  std::lock_guard lock(mutex);
  --working;
  // This thread looks for more itself; work set aside comes first.
  if (returning > 0) back.notify_one();
}

void ProcessorTurns::stop() {
  std::lock_guard lock(mutex);
  stopped = true;
  free.notify_all();
  back.notify_all();
}

void ProcessorTurns::lend() {
  std::lock_guard lock(mutex);
  --working;
  // A free turn goes first to work set aside, then to a thread that will look for more.
  if (returning > 0) back.notify_one();
  else if (waiting > 0 && looking + working < turns) free.notify_one();
}

void ProcessorTurns::takeBack() {
  std::unique_lock lock(mutex);
  ++returning;
  back.wait(lock, [this] { return stopped || working < turns; });
  --returning;
  ++working;
}

LentTurn::LentTurn() : turns(heldTurn) {
  if (!turns) return;
  heldTurn = nullptr;
  turns->lend();
}

LentTurn::~LentTurn() {
  if (!turns) return;
  turns->takeBack();
  heldTurn = turns;
}

}  // namespace brinzola::service
