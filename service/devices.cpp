#include "devices.h"

#include "accounts.h"

namespace brinzola::service {

void recordDevice(Transaction& tx, std::string_view deviceKey, std::optional<std::string_view> os,
                  std::optional<std::int64_t> accountId) {
  const auto now = nowSeconds();
  tx.exec(
      "INSERT INTO devices(imei, os, account_id, first_seen, last_seen) VALUES(?1, coalesce(?2, ''), ?3, ?4, ?4) "
      "ON CONFLICT(imei) DO UPDATE SET os = coalesce(?2, devices.os), "
      "account_id = coalesce(?3, devices.account_id), last_seen = ?4",
      deviceKey, os, accountId, now);
}

bool deviceNeedsRecord(Transaction& tx, std::string_view deviceKey, std::optional<std::string_view> os,
                       std::optional<std::int64_t> accountId) {
  constexpr std::int64_t kLastSeenPrecision = 60;
  auto st = tx.query("SELECT os, account_id, last_seen FROM devices WHERE imei = ?", deviceKey);
  if (!st->step()) return true;
  if (os && st->text(0) != *os) return true;
  if (accountId && (st->isNull(1) || st->integer(1) != *accountId)) return true;
  return nowSeconds() - st->integer(2) >= kLastSeenPrecision;
}

void detachDevice(Transaction& tx, std::string_view deviceKey) {
  tx.exec("UPDATE devices SET account_id = NULL WHERE imei = ?", deviceKey);
}

}  // namespace brinzola::service
