#pragma once
// What a protocol request reads before anything else, in one statement (one snapshot, and on
// PostgreSQL one round trip): the account of the login, the device's record, the catalogue
// version and the results version of the caller (the account, or for a guest the device). One
// statement reads them for many callers at once.
#include "accounts.h"
#include "database.h"
#include "devices.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brinzola::service {

struct CallerKey {
  std::string normalizedLogin;
  std::string deviceKey;
  bool operator==(const CallerKey&) const = default;
};

struct CallerRecords {
  std::optional<Account> account;
  std::optional<DeviceRecord> device;
  std::int64_t catalogueVersion = 0;
  std::int64_t resultsVersion = 0;
};

// The most callers one statement reads; more are read by as many statements as they take, one after
// another.
inline constexpr std::size_t kMostCallersRead = 64;

// The records of each caller, in their order.
std::vector<CallerRecords> readCallerRecords(Database& db, const std::vector<CallerKey>& callers);
// At most kMostCallersRead callers, by one statement of the transaction.
std::vector<CallerRecords> readCallerRecords(Transaction& tx, const std::vector<CallerKey>& callers);

}  // namespace brinzola::service
