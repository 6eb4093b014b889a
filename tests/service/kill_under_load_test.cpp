// Killed under a load of uploads, the service loses no acknowledged result: clients upload marks
// of distinct tasks at once, the service is killed with SIGKILL at a random moment, and after a
// restart on the same data every upload it answered with 200 is in the account's copy.
// BRINZOLA_SERVICE_KILLS sets the number of kills (5 by default).
#include "service_fixture.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>

namespace servicetest {
namespace {

constexpr const char* kCode = "9002";
constexpr int kClients = 4;
constexpr int kAcknowledgedBeforeAKill = 5;
// Far beyond what a round takes even on a busy machine: a service that acknowledges nothing fails
// the round rather than leaving the test waiting for CTest's time-out.
constexpr auto kRoundDeadline = std::chrono::seconds(90);

TEST(ServiceKill, EveryAcknowledgedUploadSurvivesAKill) {
  setenv("BRINZOLA_DEMO_PASSWORD", kDemoPassword, 1);
  TempFolder tmp;
  const std::filesystem::path data = tmp.path / "data";
  const std::vector<std::string> options = {"--demo", "--demo-content", (tmp.path / "no-content").string()};
  const char* configured = std::getenv("BRINZOLA_SERVICE_KILLS");
  const int kills = configured ? std::atoi(configured) : 5;
  std::mt19937 random(std::random_device{}());
  std::vector<std::pair<int, int>> acknowledged;  // task, mark
  std::atomic<int> nextTask{100000};
  int cutOff = 0;              // no answer: the kill came first
  int refused = 0;
  std::string firstRefusal;
  for (int round = 0; round < kills; ++round) {
    auto service = std::make_unique<ServiceProcess>(data, options);
    std::mutex guard;
    std::condition_variable answered;
    std::atomic<bool> stop{false};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
      clients.emplace_back([&] {
        while (!stop) {
          const int task = nextTask++;
          const int mark = 2 + task % 3;
          const auto res = postUpload(*service, kDemoLogin, kDemoPassword, "kill-" + std::to_string(task % kClients),
                                      marksText(kCode, {{std::to_string(task), std::to_string(mark)}}));
          {
            std::lock_guard lock(guard);
            if (res && res->status == 200)
              acknowledged.emplace_back(task, mark);
            else if (!res)
              ++cutOff;
            else if (refused++ == 0)
              firstRefusal = std::to_string(res->status) + " " + res->body;
          }
          answered.notify_all();
        }
      });
    // The kill lands at a random moment of the load, once some uploads are through.
    const bool through = [&] {
      std::unique_lock lock(guard);
      const std::size_t before = acknowledged.size();
      return answered.wait_for(lock, kRoundDeadline,
                               [&] { return acknowledged.size() >= before + kAcknowledgedBeforeAKill; });
    }();
    if (through) std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution(0, 300)(random)));
    service->killNow();
    stop = true;
    for (auto& client : clients) client.join();
    ASSERT_TRUE(through) << "round " << round << ": fewer than " << kAcknowledgedBeforeAKill
                         << " uploads acknowledged in " << kRoundDeadline.count() << " s; " << refused
                         << " refused" << (refused ? " (first: " + firstRefusal + ")" : "") << ", " << cutOff
                         << " without an answer";
  }

  ServiceProcess restarted(data, options);
  const auto res = postCheck(restarted, kDemoLogin, kDemoPassword, "kill-check", R"({"books": []})");
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200) << res->body;
  const auto copy = nlohmann::json::parse(res->body);
  int lost = 0;
  for (const auto& [task, mark] : acknowledged)
    if (markIn(copy, kCode, std::to_string(task)) != std::to_string(mark)) ++lost;
  EXPECT_EQ(lost, 0) << "of " << acknowledged.size() << " acknowledged uploads";
  EXPECT_EQ(refused, 0) << "first: " << firstRefusal;
  std::printf("%d kills under load: %zu uploads acknowledged, %d lost, %d cut off by a kill\n", kills,
              acknowledged.size(), lost, cutOff);
}

}  // namespace
}  // namespace servicetest
