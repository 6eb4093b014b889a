// Reads that requests take together, against a stand-in store that holds a read until the test
// lets it go: who joins which read, what each request gets, and what a failed read does.
#include "joined_reads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace servicetest {
namespace {

using Keys = std::vector<std::string>;

// Answers "key@round" for each key of a read; the read of round `held` waits until letGo(), and
// the read of round `failing` fails.
class StandInStore {
 public:
  explicit StandInStore(std::size_t held, std::size_t failing = 0) : held(held), failing(failing) {}

  std::vector<std::string> readAll(const Keys& keys) {
    std::unique_lock lock(mutex);
    rounds.push_back(keys);
    const std::size_t round = rounds.size();
    changed.notify_all();
    changed.wait(lock, [&] { return round != held; });
    if (round == failing) throw std::runtime_error("round " + std::to_string(round) + " failed");
    std::vector<std::string> values;
    for (const auto& key : keys) values.push_back(key + "@" + std::to_string(round));
    return values;
  }
  void waitForRounds(std::size_t count) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return rounds.size() >= count; });
  }
  void letGo() {
    std::lock_guard lock(mutex);
    held = 0;
    changed.notify_all();
  }
  std::vector<Keys> roundsRead() {
    std::lock_guard lock(mutex);
    return rounds;
  }

 private:
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Keys> rounds;
  std::size_t held;
  std::size_t failing;
};

struct Outcome {
  std::string value;
  std::string error;
};

Outcome readOf(brinzola::service::JoinedReads<std::string, std::string>& reads, const std::string& key) {
  try {
    return {reads.read(key), {}};
  } catch (const std::runtime_error& e) {
    return {{}, e.what()};
  }
}

// The first request's read is held; `joiners` come while it is in flight and are let go once all
// wait for the next read. Answers in the order of the keys, the first request's first.
std::vector<Outcome> readWhileOneIsHeld(StandInStore& store, const std::string& first, const Keys& joiners) {
  brinzola::service::JoinedReads<std::string, std::string> reads(
      [&store](const Keys& keys) { return store.readAll(keys); });
  std::vector<Outcome> outcomes(joiners.size() + 1);
  std::vector<std::thread> requests;
  requests.emplace_back([&] { outcomes[0] = readOf(reads, first); });
  store.waitForRounds(1);
  for (std::size_t i = 0; i < joiners.size(); ++i)
    requests.emplace_back([&, i] { outcomes[i + 1] = readOf(reads, joiners[i]); });
  while (reads.gathering() < joiners.size()) std::this_thread::yield();
  store.letGo();
  for (auto& request : requests) request.join();
  // Nothing is in flight now: a lone request reads at once, in a round of its own.
  outcomes.push_back(readOf(reads, "lone"));
  return outcomes;
}

TEST(JoinedReads, RequestsThatComeDuringAReadTakeTheNextOneTogetherEachWithItsOwnValue) {
  StandInStore store(1);
  const auto outcomes = readWhileOneIsHeld(store, "a", {"b", "c", "b", "a", "d"});
  // "a" came again after the first read was sent: it gets the next read's value, not the first's.
  const std::vector<std::string> expected = {"a@1", "b@2", "c@2", "b@2", "a@2", "d@2", "lone@3"};
  ASSERT_EQ(outcomes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(outcomes[i].value, expected[i]) << i;
    EXPECT_EQ(outcomes[i].error, "") << i;
  }
  const auto rounds = store.roundsRead();
  ASSERT_EQ(rounds.size(), 3u);
  EXPECT_EQ(rounds[0], Keys{"a"});
  // Each key once, in the order the requests joined (which the threads choose).
  EXPECT_EQ(rounds[1].size(), 4u);
  EXPECT_EQ(std::set<std::string>(rounds[1].begin(), rounds[1].end()), (std::set<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(rounds[2], Keys{"lone"});
}

TEST(JoinedReads, AFailedReadFailsEveryRequestThatJoinedItAndNoOther) {
  struct Case {
    std::size_t failing;
    std::vector<std::string> errors;  // of the first request, the three joiners, the lone request
  };
  const Case cases[] = {
      {1, {"round 1 failed", "", "", "", ""}},
      {2, {"", "round 2 failed", "round 2 failed", "round 2 failed", ""}},
  };
  for (const auto& [failing, errors] : cases) {
    StandInStore store(1, failing);
    const auto outcomes = readWhileOneIsHeld(store, "a", {"b", "c", "b"});
    ASSERT_EQ(outcomes.size(), errors.size());
    for (std::size_t i = 0; i < errors.size(); ++i) {
      EXPECT_EQ(outcomes[i].error, errors[i]) << "failing round " << failing << ", request " << i;
      EXPECT_EQ(outcomes[i].value.empty(), !errors[i].empty()) << "failing round " << failing << ", request " << i;
    }
  }
}

// Threads that each write a key's next version and then read it always read that version or a
// later one, however the reads are joined.
TEST(JoinedReads, EveryRequestSeesWhatWasWrittenBeforeItCame) {
  constexpr int kKeys = 4;
  constexpr int kThreads = 8;
  constexpr int kWrites = 300;
  std::atomic<int> versions[kKeys] = {};
  std::atomic<std::size_t> mostJoined = 0;
  brinzola::service::JoinedReads<int, int> reads([&](const std::vector<int>& keys) {
    for (std::size_t seen = mostJoined.load(); keys.size() > seen && !mostJoined.compare_exchange_weak(seen, keys.size());) {}
    std::vector<int> values;
    for (int key : keys) values.push_back(versions[key].load());
    return values;
  });
  std::atomic<int> stale = 0;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t)
    writers.emplace_back([&, t] {
      for (int i = 0; i < kWrites; ++i) {
        const int key = (t + i) % kKeys;
        const int written = ++versions[key];
        if (reads.read(key) < written) ++stale;
      }
    });
  for (auto& writer : writers) writer.join();
  EXPECT_EQ(stale.load(), 0);
  EXPECT_LE(mostJoined.load(), std::size_t{kKeys});
}

}  // namespace
}  // namespace servicetest
