#pragma once
// Limits on failed sign-ins. A password check is costly by design (argon2id), so unlimited
// attempts would let anyone keep the service busy and guess passwords at leisure. Failed attempts
// are counted per account and per address over a sliding window; once either count reaches its
// limit, further attempts are refused without a check until old failures leave the window. A
// successful sign-in clears its account's count.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace brinzola::service {

struct SignInLimitSettings {
  int perAccount = 10;
  int perAddress = 50;
  std::chrono::seconds window{15 * 60};
};

class SignInLimits {
 public:
  using Clock = std::chrono::steady_clock;

  explicit SignInLimits(SignInLimitSettings settings = {});

  // Whether an attempt for `login` from `address` may be checked now.
  bool allowed(const std::string& login, const std::string& address);
  void failed(const std::string& login, const std::string& address);
  void succeeded(const std::string& login);

 private:
  using Failures = std::unordered_map<std::string, std::deque<Clock::time_point>>;
  // The failures of `key` still inside the window (older ones are dropped).
  std::size_t recent(Failures& failures, const std::string& key, Clock::time_point now);
  // Drops keys whose failures have all left the window, now and then, so the maps stay small.
  void sweep(Clock::time_point now);
  // Under the mutex, after failures were dropped.
  void noteWhetherAnyLeft();

  SignInLimitSettings settings;
  std::mutex mutex;
  Failures accounts;
  Failures addresses;
  std::size_t sinceSweep = 0;
  // Whether any failure is counted: while none is, requests pass without taking the mutex.
  std::atomic<bool> anyFailures = false;
};

}  // namespace brinzola::service
