#include "caller_records.h"

namespace brinzola::service {

CallerRecords readCallerRecords(Database& db, std::string_view normalizedLogin, std::string_view deviceKey) {
  Transaction tx(db, Transaction::Kind::SingleRead);
  return readCallerRecords(tx, normalizedLogin, deviceKey);
}

CallerRecords readCallerRecords(Transaction& tx, std::string_view normalizedLogin, std::string_view deviceKey) {
  auto st = tx.query(
      "SELECT v.version, a.id, a.login, a.salt, a.password_hash, a.pass_hash, d.imei, d.os, d.account_id, "
      "d.last_seen, r.version FROM catalogue_version v LEFT JOIN accounts a ON a.login = ?1 "
      "LEFT JOIN devices d ON d.imei = ?2 "
      "LEFT JOIN results_version r ON r.owner = CASE WHEN a.id IS NULL THEN 'd:' || ?2 ELSE 'a:' || a.id END "
      "WHERE v.id = 1",
      normalizedLogin, deviceKey);
  CallerRecords records;
  if (!st->step()) return records;
  records.catalogueVersion = st->integer(0);
  if (!st->isNull(1)) records.account = Account{st->integer(1), st->text(2), st->text(3), st->text(4), st->text(5)};
  if (!st->isNull(6))
    records.device = DeviceRecord{st->text(7), st->isNull(8) ? std::nullopt : std::optional(st->integer(8)),
                                  st->integer(9)};
  records.resultsVersion = st->isNull(10) ? 0 : st->integer(10);
  return records;
}

}  // namespace brinzola::service
