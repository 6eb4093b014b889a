#pragma once
// A gate that opens once: threads wait until it opens, and opening wakes them all at once. Unlike a
// condition variable, a woken thread takes no lock, so many woken together don't queue for one.
#include <atomic>

namespace brinzola::service {

class Gate {
 public:
  // What the opening thread wrote before `open` is seen by every thread that `wait` lets through.
  void open();
  void wait() const;

 private:
  std::atomic<int> opened{0};
};

}  // namespace brinzola::service
