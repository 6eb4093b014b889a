#include "work_gate.h"

#include "processor_turns.h"

namespace brinzola::service {

WorkGate::WorkGate(std::size_t slots) : free(slots) {}

WorkGate::Pass::Pass(WorkGate& gate) : gate(gate) { gate.enter(); }
WorkGate::Pass::~Pass() { gate.leave(); }

void WorkGate::enter() {
  std::unique_lock lock(mutex);
  if (free > 0 && waiters.empty()) {
    --free;
    return;
  }
  Waiter waiter;
  waiters.push_back(&waiter);
  const LentTurn lent;
  waiter.admitted.wait(lock, [&waiter] { return waiter.slot; });
  // The turn is taken back (which may wait) only after this gate is let go.
  lock.unlock();
}

void WorkGate::leave() {
  std::lock_guard lock(mutex);
  if (waiters.empty()) {
    ++free;
    return;
  }
  // The slot passes straight to the longest waiter.
  Waiter* next = waiters.front();
  waiters.pop_front();
  next->slot = true;
  next->admitted.notify_one();
}

}  // namespace brinzola::service
