// The service as operators run it (scripts/front: nginx in front of three processes on one
// PostgreSQL store) keeps every device served while its processes come and go: eight devices go
// through their daily pattern (catalogue, account check, uploads, now and then a package from the
// front's static folder) while one process is killed with SIGKILL and another is restarted with
// SIGTERM. No request may fail and every acknowledged mark must be kept.
// BRINZOLA_FRONT_SECONDS sets how long the devices go on (15 by default; bench/service runs a minute).
#include "service_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace servicetest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Each device thread has its own HTTPS client and its own list of marks, and reports to one shared
// Outcome under its mutex. Meanwhile the test thread kills and restarts processes, then raises the
// stop flag and joins the devices; only after that does it read Outcome, without the lock. The
// verdict comes from asking for the account's marks as a new device and comparing them with those
// acknowledged.
constexpr int kDevices = 8;
constexpr int kUploadsARound = 3;
constexpr const char* kPassword = "front-demo-pass";

// scripts/front's set-up in a folder of its own, stopped at the end.
class Front {
 public:
  // The process id in the name keeps test runs at the same time out of each other's folder.
  explicit Front(int processes) : folder("/tmp/bff-" + std::to_string(::getpid())) {
    setenv("BRINZOLA_SERVICE", BRINZOLA_SERVICE_BINARY, 1);
    setenv("BRINZOLA_DEMO_PASSWORD", kPassword, 1);
    // Fewer store connections than the default 64 to open at each start: a sanitized build opens
    // them slowly.
    setenv("FRONT_SERVICE_OPTIONS", "--threads 16", 0);
    const auto started = run({"start", folder, std::to_string(processes)});
    if (started.exitCode != 0) throw std::runtime_error("scripts/front start: " + started.err + started.out);
    const std::string url = run({"url", folder}).out;
    // Takes what follows the last colon, so the one after the scheme does no harm: an address
    // ending in ":8443" gives 8443.
    port = std::stoi(url.substr(url.rfind(':') + 1));
  }
  ~Front() { run({"stop", folder}); }

  CommandResult run(const std::vector<std::string>& args) const { return runProgram(BRINZOLA_FRONT_SCRIPT, args); }
  std::unique_ptr<httplib::SSLClient> client() const {
    auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
    // The certificate from the front's own folder serves as the authority, so the server check can
    // stay on.
    c->set_ca_cert_path((folder + "/nginx/cert.pem").c_str());
    c->enable_server_certificate_verification(true);
    c->set_read_timeout(60s);
    return c;
  }

  const std::string folder;
  int port = 0;
};

// A failed request is entered in both milliseconds and failures, so the percentiles include it.
struct Outcome {
  std::mutex mutex;
  std::vector<double> milliseconds;
  std::vector<std::string> failures;
  std::vector<std::pair<std::string, int>> acknowledged;  // task, mark
};

// One device's day, again and again until `stop`: each request timed, each failure told.
void device(const Front& front, int number, const std::atomic<bool>& stop, Outcome& outcome) {
  const auto client = front.client();
  const std::string imei = "front-device-" + std::to_string(number);
  std::vector<std::pair<std::string, std::string>> own;  // this device's marks, sent in each check
  std::string code;
  // Runs the request outside the lock, so devices do not wait for each other and the time is the
  // request's alone. Returns the body of a 200 and an empty string for anything else.
  const auto timed = [&](const std::string& what, const auto& ask) {
    const auto start = Clock::now();
    const httplib::Result res = ask();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::lock_guard lock(outcome.mutex);
    outcome.milliseconds.push_back(ms);
    if (!res || res->status != 200)
      outcome.failures.push_back(what + ": " + (res ? std::to_string(res->status) + " " + res->body.substr(0, 200)
                                                    : httplib::to_string(res.error())));
    return res && res->status == 200 ? res->body : std::string();
  };
  for (int round = 0; !stop; ++round) {
    const std::string catalogue = timed("catalogue", [&] {
      return client->Get("/bookreader/get-books/?login=" + std::string(kDemoLogin) + "&pass=" + kPassword +
                         "&imei=" + imei + "&os=android-14");
    });
    // Looked up until found, then kept. The catalogue also has keys such as PATH, so only a key
    // made of digits counts; with several, the last one stays.
    if (code.empty() && !catalogue.empty()) {
      const auto collections = nlohmann::json::parse(catalogue);
      for (const auto& [key, value] : collections.items())
        if (std::all_of(key.begin(), key.end(), ::isdigit)) code = key;
    }
    // A failed catalogue request is already recorded by timed; the next round asks again.
    if (code.empty()) continue;
    timed("check", [&] {
      return client->Post("/bookreader/check-uncript", httplib::Params{{"login", kDemoLogin}, {"pass", kPassword},
                                                                      {"imei", imei}, {"text", marksText(code, own)},
                                                                      {"logout", "false"}});
    });
    for (int upload = 0; upload < kUploadsARound; ++upload) {
      // Different for each upload, so no later mark can replace an acknowledged one: device 2,
      // round 5, upload 1 gives 2000000 + 15 + 1 = 2000016. This holds while a device stays below
      // a million uploads.
      const std::string task = std::to_string(number * 1000000 + round * kUploadsARound + upload);
      // Cycles through 2, 3 and 4.
      const int mark = 2 + (round + upload) % 3;
      const std::string answer = timed("upload", [&] {
        return client->Post("/bookreader/update-uncript",
                            httplib::Params{{"login", kDemoLogin}, {"pass", kPassword}, {"imei", imei},
                                            {"text", marksText(code, {{task, std::to_string(mark)}})}});
      });
      // Without a 200 it is unknown whether the mark was stored, so it is neither sent again in
      // checks nor looked for at the end.
      if (answer.empty()) continue;
      own.emplace_back(task, std::to_string(mark));
      std::lock_guard lock(outcome.mutex);
      outcome.acknowledged.emplace_back(task, mark);
    }
    if (round % 4 == 0) timed("package", [&] { return client->Get("/packages/" + code + ".zip"); });
    std::this_thread::sleep_for(10ms);
  }
}

TEST(FrontFaults, DevicesAreServedWhileOneProcessIsKilledAndAnotherRestarted) {
  if (!std::filesystem::exists("/usr/sbin/nginx")) GTEST_SKIP() << "no nginx (scripts/install-deps)";
  const char* configured = std::getenv("BRINZOLA_FRONT_SECONDS");
  const auto length = std::chrono::seconds(configured ? std::atoi(configured) : 15);
  const Front front(3);
  Outcome outcome;
  std::atomic<bool> stop{false};
  std::vector<std::thread> devices;
  const auto start = Clock::now();
  // std::thread copies its arguments, so the wrappers are needed for all devices to share one
  // front, flag and outcome. These must outlive the threads, which the join below ensures.
  for (int i = 0; i < kDevices; ++i) devices.emplace_back(device, std::cref(front), i, std::cref(stop), std::ref(outcome));
  // With 15 seconds the kill comes after 5, the restart 5 seconds after the kill command returns.
  std::this_thread::sleep_for(length / 3);
  const auto killed = front.run({"kill", front.folder, "1"});
  std::this_thread::sleep_for(length / 3);
  const auto restarted = front.run({"restart", front.folder, "2"});
  // If the two commands overran the planned length, the devices stop at once.
  std::this_thread::sleep_until(std::max(Clock::now(), start + length));
  stop = true;
  // No ASSERT may stand between the start of the threads and this point: returning with a thread
  // not joined ends the whole program.
  for (auto& d : devices) d.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_EQ(killed.exitCode, 0) << killed.err;
  EXPECT_EQ(restarted.exitCode, 0) << restarted.err;

  // An unknown device that sends no books of its own, so the marks in the answer come from the
  // store.
  const auto copy = front.client()->Post(
      "/bookreader/check-uncript", httplib::Params{{"login", kDemoLogin}, {"pass", kPassword}, {"imei", "front-verify"},
                                                   {"text", R"({"books": []})"}, {"logout", "false"}});
  ASSERT_TRUE(copy);
  ASSERT_EQ(copy->status, 200) << copy->body;
  const auto books = nlohmann::json::parse(copy->body);
  std::string code;
  for (const auto& book : books.at("books")) code = book.at("book_ID").get<std::string>();
  // A missing mark and one with another value both count as lost.
  int lost = 0;
  for (const auto& [task, mark] : outcome.acknowledged)
    if (markIn(books, code, task) != std::to_string(mark)) ++lost;

  auto& times = outcome.milliseconds;
  std::sort(times.begin(), times.end());
  ASSERT_FALSE(times.empty());
  // Needs the sorted, non-empty list from above. The index is rounded down, so 250 times give 247
  // for 0.99; min keeps a share of 1 inside the list.
  const auto at = [&times](double share) { return times[std::min(times.size() - 1, std::size_t(times.size() * share))]; };
  std::printf("front of 3 processes, one killed and one restarted: %zu requests of %d devices in %.0f s, "
              "p50 %.1f ms, p99 %.1f ms, slowest %.1f ms; %zu marks acknowledged, %d lost, %zu requests failed\n",
              times.size(), kDevices, seconds, at(0.5), at(0.99), times.back(), outcome.acknowledged.size(), lost,
              outcome.failures.size());
  // With nothing acknowledged, the count of lost marks would be 0 and prove nothing.
  EXPECT_FALSE(outcome.acknowledged.empty());
  EXPECT_EQ(lost, 0) << "of " << outcome.acknowledged.size() << " acknowledged marks";
  // The message is built only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(outcome.failures.empty()) << outcome.failures.size() << " failed, the first: " << outcome.failures.front();
}

}  // namespace
}  // namespace servicetest
