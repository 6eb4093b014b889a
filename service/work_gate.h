#pragma once
// Lets a bounded number of requests do their work (or hold a connection) at once, the others waiting
// in order of arrival. A thread that waits here lends its processor turn meanwhile.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

namespace brinzola::service {

class WorkGate {
 public:
  explicit WorkGate(std::size_t slots);
  // Takes a slot, waiting for one in order of arrival; each enter is followed by one leave.
  void enter();
  void leave();

  // Holds a slot from construction to destruction.
  class Pass {
   public:
    explicit Pass(WorkGate& gate);
    ~Pass();
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

   private:
    WorkGate& gate;
  };

 private:
  struct Waiter {
    std::condition_variable admitted;
    bool slot = false;
  };

  std::mutex mutex;
  std::size_t free;
  std::deque<Waiter*> waiters;
};

}  // namespace brinzola::service
