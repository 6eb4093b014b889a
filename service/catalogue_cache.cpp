/*
 * Keeps one answer per account under a mutex; an entry filed under another version counts as a
 * miss until store overwrites it.
 */
#include "catalogue_cache.h"

namespace brinzola::service {

namespace {
constexpr std::size_t kMaxEntries = 20000;
}

std::shared_ptr<const std::string> CatalogueCache::find(std::int64_t accountId, std::int64_t version) {
  std::lock_guard lock(mutex);
  const auto found = entries.find(accountId);
  return found != entries.end() && found->second.version == version ? found->second.answer : nullptr;
}

void CatalogueCache::store(std::int64_t accountId, std::int64_t version, std::shared_ptr<const std::string> answer) {
  std::lock_guard lock(mutex);
  // Emptying the whole map bounds its memory; accounts dropped here simply miss next time.
  if (entries.size() >= kMaxEntries) entries.clear();
  entries[accountId] = {version, std::move(answer)};
}

}  // namespace brinzola::service
