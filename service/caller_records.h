#pragma once
// What a protocol request reads before anything else, in one statement (one snapshot, and on
// PostgreSQL one round trip): the account of the login, the device's record, the catalogue
// version and the results version of the caller (the account, or for a guest the device).
#include "accounts.h"
#include "database.h"
#include "devices.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace brinzola::service {

struct CallerRecords {
  std::optional<Account> account;
  std::optional<DeviceRecord> device;
  std::int64_t catalogueVersion = 0;
  std::int64_t resultsVersion = 0;
};

CallerRecords readCallerRecords(Database& db, std::string_view normalizedLogin, std::string_view deviceKey);
CallerRecords readCallerRecords(Transaction& tx, std::string_view normalizedLogin, std::string_view deviceKey);

}  // namespace brinzola::service
