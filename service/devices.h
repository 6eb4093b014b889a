#pragma once
// Devices seen by the service: key ("imei"), operating system, current account, first and last seen.
#include "database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brinzola::service {

// What is recorded of a device.
struct DeviceRecord {
  std::string os;
  std::optional<std::int64_t> accountId;
  std::int64_t lastSeen = 0;
};

// Records a request from the device. An account given attaches the device to it; without one the
// device keeps its account. An os of nullopt keeps the one recorded before.
void recordDevice(Transaction& tx, std::string_view deviceKey, std::optional<std::string_view> os,
                  std::optional<std::int64_t> accountId);

// Whether recordDevice would change anything worth a write: a new device (none recorded), another os
// or account, or a last-seen time older than a minute.
bool deviceNeedsRecord(const std::optional<DeviceRecord>& recorded, std::optional<std::string_view> os,
                       std::optional<std::int64_t> accountId);

void detachDevice(Transaction& tx, std::string_view deviceKey);

}  // namespace brinzola::service
