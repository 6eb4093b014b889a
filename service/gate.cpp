#include "gate.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>

namespace brinzola::service {

namespace {

int* futexWord(std::atomic<int>& word) {
  static_assert(sizeof(std::atomic<int>) == sizeof(int));
  return reinterpret_cast<int*>(&word);
}

}  // namespace

void Gate::open() {
  if (state.exchange(Open, std::memory_order_release) == Waited)
    syscall(SYS_futex, futexWord(state), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

// A waiter first marks the gate as waited at, so that its opening wakes it. The kernel puts a thread
// to sleep only while the word still reads "waited", so an opening between the check and the sleep is
// never missed.
void Gate::wait() {
  int seen = Shut;
  if (!state.compare_exchange_strong(seen, Waited, std::memory_order_acquire) && seen == Open) return;
  while (state.load(std::memory_order_acquire) != Open)
    syscall(SYS_futex, futexWord(state), FUTEX_WAIT_PRIVATE, Waited, nullptr, nullptr, 0);
}

}  // namespace brinzola::service
