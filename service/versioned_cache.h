#pragma once
// Answers built from the store and kept per key (an account, an owner of results) while a version
// counter of the store stays where it was when they were read. A miss is built by one request at a
// time per key: the others asking for the same key meanwhile wait and take what it built, instead
// of each reading and building the same thing at once.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace brinzola::service {

template <class Key, class Value>
class VersionedCache {
 public:
  // What a build read: the version its snapshot held, and the value.
  using Built = std::pair<std::int64_t, std::shared_ptr<const Value>>;

  // At most `maxEntries` keys are kept; when full, the cache starts over.
  explicit VersionedCache(std::size_t maxEntries) : maxEntries(maxEntries) {}

  // The value kept for `key` read at `version` or later, else the one `build` reads (which is kept).
  std::shared_ptr<const Value> obtain(const Key& key, std::int64_t version, const std::function<Built()>& build) {
    {
      // Hits, by far the most, only read: they pass side by side.
      std::shared_lock read(mutex);
      if (auto kept = keptLocked(key, version)) return kept;
    }
    std::unique_lock lock(mutex);
    for (;;) {
      if (auto kept = keptLocked(key, version)) return kept;
      if (building.insert(key).second) break;
      built.wait(lock);
    }
    lock.unlock();
    Built fresh;
    try {
      fresh = build();
    } catch (...) {
      lock.lock();
      building.erase(key);
      built.notify_all();
      throw;
    }
    lock.lock();
    building.erase(key);
    keepLocked(key, fresh);
    built.notify_all();
    return fresh.second;
  }

  // Keeps a value read at `version` (by a request that wrote it).
  void store(const Key& key, std::int64_t version, std::shared_ptr<const Value> value) {
    std::lock_guard lock(mutex);
    keepLocked(key, {version, std::move(value)});
  }

 private:
  std::shared_ptr<const Value> keptLocked(const Key& key, std::int64_t version) const {
    const auto found = entries.find(key);
    return found != entries.end() && found->second.first >= version ? found->second.second : nullptr;
  }

  void keepLocked(const Key& key, Built value) {
    auto& kept = entries[key];
    // A slower request may bring an older read than one already kept.
    if (kept.second && kept.first > value.first) return;
    if (!kept.second && entries.size() > maxEntries) {
      entries.clear();
      entries[key] = std::move(value);
      return;
    }
    kept = std::move(value);
  }

  std::size_t maxEntries;
  std::shared_mutex mutex;
  std::condition_variable_any built;
  std::unordered_map<Key, Built> entries;
  std::unordered_set<Key> building;
};

}  // namespace brinzola::service
