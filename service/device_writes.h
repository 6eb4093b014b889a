#pragma once
// Requests of one device that find its record due at the same moment (its last-seen minute has
// passed, and every request in flight read that) write it once: the first claims the write and the
// others of the same device, operating system and account in this process pass on, instead of all
// queueing for the write lock (or, on PostgreSQL, for the row) to write the same thing.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace brinzola::service {

class DeviceWrites {
 public:
  // Held by the request that writes the record; the claim ends with it.
  class Claim {
   public:
    Claim() = default;  // claims nothing
    Claim(DeviceWrites& writes, std::string key);
    ~Claim();
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;
    // False when another request of this process is writing the same record.
    explicit operator bool() const { return owner != nullptr; }

   private:
    DeviceWrites* owner = nullptr;
    std::string key;
  };

  // An os or account of nullopt keeps the recorded one, as recordDevice does.
  Claim claim(std::string_view deviceKey, std::optional<std::string_view> os, std::optional<std::int64_t> accountId);

 private:
  std::mutex mutex;
  std::unordered_set<std::string> writing;
};

}  // namespace brinzola::service
