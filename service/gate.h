#pragma once
// A gate that opens once: threads wait until it opens, and opening wakes them all at once. Unlike a
// condition variable, a woken thread takes no lock, so many woken together don't queue for one; and
// opening a gate nobody waits at costs no system call.
#include <atomic>

namespace brinzola::service {

class Gate {
 public:
  // What the opening thread wrote before `open` is seen by every thread that `wait` lets through.
  void open();
  void wait();

 private:
  enum State : int { Shut, Open, Waited };
  std::atomic<int> state{Shut};
};

}  // namespace brinzola::service
