#include "gate.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>

namespace brinzola::service {

namespace {

int* futexWord(const std::atomic<int>& word) {
  static_assert(sizeof(std::atomic<int>) == sizeof(int));
  return reinterpret_cast<int*>(const_cast<std::atomic<int>*>(&word));
}

}  // namespace

void Gate::open() {
  opened.store(1, std::memory_order_release);
  syscall(SYS_futex, futexWord(opened), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

// The kernel puts a thread to sleep only while the word still reads 0, so an opening between the
// check and the sleep is never missed.
void Gate::wait() const {
  while (opened.load(std::memory_order_acquire) == 0)
    syscall(SYS_futex, futexWord(opened), FUTEX_WAIT_PRIVATE, 0, nullptr, nullptr, 0);
}

}  // namespace brinzola::service
