/*
 * Upserts one row per device key, tells from a row already read whether that upsert is due, and
 * clears a device's account.
 */
#include "devices.h"

#include "accounts.h"

namespace brinzola::service {

void recordDevice(Transaction& tx, std::string_view deviceKey, std::optional<std::string_view> os,
                  std::optional<std::int64_t> accountId) {
  const auto now = nowSeconds();
  // The conflict branch leaves first_seen alone, so only the insert sets it.
  tx.exec(
      "INSERT INTO devices(imei, os, account_id, first_seen, last_seen) VALUES(?1, coalesce(?2, ''), ?3, ?4, ?4) "
      "ON CONFLICT(imei) DO UPDATE SET os = coalesce(?2, devices.os), "
      "account_id = coalesce(?3, devices.account_id), last_seen = ?4",
      deviceKey, os, accountId, now);
}

bool deviceNeedsRecord(const std::optional<DeviceRecord>& recorded, std::optional<std::string_view> os,
                       std::optional<std::int64_t> accountId) {
  constexpr std::int64_t kLastSeenPrecision = 60;
  if (!recorded) return true;
  if (os && recorded->os != *os) return true;
  // A device with no account recorded differs from any given one, so attaching does not wait for
  // the minute.
  if (accountId && recorded->accountId != accountId) return true;
  // 59 seconds is still fresh; 60 is due.
  return nowSeconds() - recorded->lastSeen >= kLastSeenPrecision;
}

void detachDevice(Transaction& tx, std::string_view deviceKey) {
  tx.exec("UPDATE devices SET account_id = NULL WHERE imei = ?", deviceKey);
}

}  // namespace brinzola::service
