#pragma once
// Built catalogue answers, per account (0 for guests), kept while the catalogue version stays.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace brinzola::service {

class CatalogueCache {
 public:
  std::shared_ptr<const std::string> find(std::int64_t accountId, std::int64_t version);
  void store(std::int64_t accountId, std::int64_t version, std::shared_ptr<const std::string> answer);

 private:
  struct Entry {
    std::int64_t version;
    std::shared_ptr<const std::string> answer;
  };
  std::mutex mutex;
  std::unordered_map<std::int64_t, Entry> entries;
};

}  // namespace brinzola::service
