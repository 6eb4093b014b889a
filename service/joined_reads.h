#pragma once
// Reads of the store that requests take together: a request that comes while a read is in flight
// joins the next read, which the first of them sends, for all, as soon as the one in flight is
// done. Each request still gets its answer from a read sent after it came, as if it had read alone
// (so it sees every change committed before it came, by any process), while the store answers one
// statement per round instead of one per request. A request that finds no read in flight reads at
// once; nothing waits on a clock. A failed read fails every request that joined it.
#include "gate.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace brinzola::service {

template <class Key, class Value>
class JoinedReads {
 public:
  // Reads the values of distinct keys, one for each in their order.
  using ReadAll = std::function<std::vector<Value>(const std::vector<Key>&)>;

  explicit JoinedReads(ReadAll readAll) : readAll(std::move(readAll)) {}

  Value read(const Key& key) {
    std::unique_lock lock(mutex);
    if (!next) next = std::make_shared<Round>();
    const std::shared_ptr<Round> round = next;
    const bool leads = round->requests++ == 0;
    // Requests of the same key in one round share its value.
    const auto index = static_cast<std::size_t>(std::find(round->keys.begin(), round->keys.end(), key) - round->keys.begin());
    if (index == round->keys.size()) round->keys.push_back(key);
    if (leads) {
      finished.wait(lock, [this] { return !inFlight; });
      inFlight = true;
      next.reset();
      lock.unlock();
      try {
        round->values = readAll(round->keys);
      } catch (...) {
        round->error = std::current_exception();
      }
      // The waiters read the round without the lock, so they don't queue for it when woken.
      round->done.open();
      lock.lock();
      inFlight = false;
      finished.notify_one();
    } else {
      lock.unlock();
      round->done.wait();
    }
    if (round->error) std::rethrow_exception(round->error);
    return round->values[index];
  }

  // How many requests wait to be sent with the next read.
  std::size_t gathering() {
    std::lock_guard lock(mutex);
    return next ? next->requests : 0;
  }

 private:
  struct Round {
    std::size_t requests = 0;
    std::vector<Key> keys;
    std::vector<Value> values;
    std::exception_ptr error;
    Gate done;
  };

  ReadAll readAll;
  std::mutex mutex;
  // Only the first request of the round that is gathering waits for the read in flight.
  std::condition_variable finished;
  bool inFlight = false;
  // The round that requests join now; none until a request comes.
  std::shared_ptr<Round> next;
};

}  // namespace brinzola::service
