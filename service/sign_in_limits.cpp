/*
 * Keeps the times of failed sign-ins in two maps, by login and by address, under one mutex. A
 * caller asks allowed() before checking a password and reports the outcome through failed() or
 * succeeded(). The atomic flag mirrors whether either map has entries, so it is renewed under the
 * mutex after changes.
 */
#include "sign_in_limits.h"

namespace brinzola::service {

namespace {
constexpr std::size_t kSweepEvery = 1024;
}

SignInLimits::SignInLimits(SignInLimitSettings settings) : settings(settings) {}

// Times are appended in order, so dropping from the front can stop at the first one inside the
// window. The count is taken before an emptied entry is erased, which ends the life of times.
std::size_t SignInLimits::recent(Failures& failures, const std::string& key, Clock::time_point now) {
  const auto found = failures.find(key);
  if (found == failures.end()) return 0;
  auto& times = found->second;
  while (!times.empty() && now - times.front() >= settings.window) times.pop_front();
  const std::size_t count = times.size();
  if (times.empty()) failures.erase(found);
  return count;
}

bool SignInLimits::allowed(const std::string& login, const std::string& address) {
  if (!anyFailures.load(std::memory_order_acquire)) return true;
  const auto now = Clock::now();
  std::lock_guard lock(mutex);
  const bool allow = recent(accounts, login, now) < static_cast<std::size_t>(settings.perAccount) &&
                     recent(addresses, address, now) < static_cast<std::size_t>(settings.perAddress);
  noteWhetherAnyLeft();
  return allow;
}

void SignInLimits::failed(const std::string& login, const std::string& address) {
  const auto now = Clock::now();
  std::lock_guard lock(mutex);
  anyFailures.store(true, std::memory_order_release);
  accounts[login].push_back(now);
  addresses[address].push_back(now);
  if (++sinceSweep >= kSweepEvery) sweep(now);
}

void SignInLimits::succeeded(const std::string& login) {
  if (!anyFailures.load(std::memory_order_acquire)) return;
  std::lock_guard lock(mutex);
  accounts.erase(login);
  noteWhetherAnyLeft();
}

// The newest failure decides: while it is inside the window the key stays, with its older times.
void SignInLimits::sweep(Clock::time_point now) {
  sinceSweep = 0;
  for (Failures* failures : {&accounts, &addresses})
    for (auto it = failures->begin(); it != failures->end();)
      it = !it->second.empty() && now - it->second.back() < settings.window ? std::next(it) : failures->erase(it);
  noteWhetherAnyLeft();
}

void SignInLimits::noteWhetherAnyLeft() {
  anyFailures.store(!accounts.empty() || !addresses.empty(), std::memory_order_release);
}

}  // namespace brinzola::service
