#include "work_gate.h"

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
  waiter.admitted.wait(lock, [&waiter] { return waiter.slot; });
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
