#include "device_writes.h"

namespace brinzola::service {

DeviceWrites::Claim::Claim(DeviceWrites& writes, std::string key) : owner(&writes), key(std::move(key)) {
  std::lock_guard lock(writes.mutex);
  if (!writes.writing.insert(this->key).second) owner = nullptr;
}

DeviceWrites::Claim::~Claim() {
  if (!owner) return;
  std::lock_guard lock(owner->mutex);
  owner->writing.erase(key);
}

DeviceWrites::Claim DeviceWrites::claim(std::string_view deviceKey, std::optional<std::string_view> os,
                                        std::optional<std::int64_t> accountId) {
  // Device keys and systems hold no NUL (they are checked as stored text), so NUL parts the fields.
  std::string key(deviceKey);
  key += '\0';
  key += os ? '=' : '*';
  if (os) key += *os;
  key += '\0';
  key += accountId ? std::to_string(*accountId) : std::string("*");
  return Claim(*this, std::move(key));
}

}  // namespace brinzola::service
