#pragma once
// The server's worker threads take turns at the processor: only a few of them at a time look for a
// request or answer one, and a worker lends its turn while it waits at a gate (the account checks'
// slots, a free database connection). When the wait ends it takes a turn back before any thread
// that would start new work.
// So the threads ready to run stay about as many as the turns, and the scheduler seldom sets a
// thread aside in the middle of an answer.
// Threads that hold no turn (tests, the admin command, long downloads) run as they are.
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace brinzola::service {

class ProcessorTurns {
 public:
  explicit ProcessorTurns(std::size_t turns);

  // Waits for a turn to look for work; false once stopped.
  bool startLooking();
  // Ends the look: with a request to answer (this thread then holds the turn until `done`), or
  // without one.
  void found();
  void foundNothing();
  void done();
  // Wakes every thread waiting for a turn; they are refused from now on.
  void stop();

 private:
  friend class LentTurn;
  void lend();
  void takeBack();

  std::mutex mutex;
  std::condition_variable free;  // for threads that will look for work
  std::condition_variable back;  // for threads whose work was set aside
  const std::size_t turns;
  std::size_t looking = 0;
  std::size_t working = 0;
  std::size_t waiting = 0;
  std::size_t returning = 0;
  bool stopped = false;
};

// Around a wait: lends this thread's turn, if it holds one, for the wait's length.
class LentTurn {
 public:
  LentTurn();
  ~LentTurn();
  LentTurn(const LentTurn&) = delete;
  LentTurn& operator=(const LentTurn&) = delete;

 private:
  ProcessorTurns* turns;
};

}  // namespace brinzola::service
