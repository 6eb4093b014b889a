/*
 * Fetches, for many callers at once, the catalogue version, account, device and results version
 * each request needs, using one joined statement per batch. The list overload cuts the callers
 * into batches, and the transaction overload reads one batch. Statement sizes are rounded up to a
 * power of two, and the number n carried through each row ties it to its caller, so row order does
 * not matter.
 */
#include "caller_records.h"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>

namespace brinzola::service {

namespace {

// The statement for `size` callers, numbered from 1 with their login and device key as ?(2n-1) and
// ?(2n). Statements come in sizes of powers of two, so that a connection prepares a few of them.
std::string callerRecordsSql(std::size_t size) {
  // For size 2 the list holds (1, ?1, ?2) and (2, ?3, ?4), each parameter cast to text.
  std::string callers;
  for (std::size_t n = 1; n <= size; ++n) {
    callers.append(n > 1 ? ", (" : "(").append(std::to_string(n));
    callers.append(", CAST(?").append(std::to_string(2 * n - 1)).append(" AS TEXT), CAST(?");
    callers.append(std::to_string(2 * n)).append(" AS TEXT))");
  }
  // The left joins keep callers whose account or device is unknown. Results are looked up under
  // the account when the login matched, otherwise under the device key.
  return "WITH callers(n, login, imei) AS (VALUES " + callers +
         ") SELECT c.n, v.version, a.id, a.login, a.salt, a.password_hash, a.pass_hash, d.imei, d.os, d.account_id, "
         "d.last_seen, r.version FROM callers c JOIN catalogue_version v ON v.id = 1 "
         "LEFT JOIN accounts a ON a.login = c.login LEFT JOIN devices d ON d.imei = c.imei "
         "LEFT JOIN results_version r ON r.owner = CASE WHEN a.id IS NULL THEN 'd:' || c.imei ELSE 'a:' || a.id END";
}

// One statement for each power of two from 1 to the limit; a limit of 8 would give four sizes: 1,
// 2, 4 and 8.
constexpr std::size_t kStatementSizes = std::bit_width(kMostCallersRead);
static_assert(std::has_single_bit(kMostCallersRead));

const std::string& statementFor(std::size_t callers) {
  static const auto statements = [] {
    std::array<std::string, kStatementSizes> sql;
    for (std::size_t i = 0; i < sql.size(); ++i) sql[i] = callerRecordsSql(std::size_t{1} << i);
    return sql;
  }();
  // Five callers round up to 8, whose bit width is 4, so index 3 holds the statement for 8.
  return statements[static_cast<std::size_t>(std::bit_width(std::bit_ceil(callers)) - 1)];
}

}  // namespace

std::vector<CallerRecords> readCallerRecords(Database& db, const std::vector<CallerKey>& callers) {
  std::vector<CallerRecords> records;
  records.reserve(callers.size());
  for (std::size_t first = 0; first < callers.size(); first += kMostCallersRead) {
    const auto end = callers.begin() + static_cast<std::ptrdiff_t>(std::min(callers.size(), first + kMostCallersRead));
    // Each batch has its own transaction, so records from different batches may reflect different
    // moments.
    Transaction tx(db, Transaction::Kind::SingleRead);
    auto part = readCallerRecords(tx, std::vector<CallerKey>(callers.begin() + static_cast<std::ptrdiff_t>(first), end));
    std::move(part.begin(), part.end(), std::back_inserter(records));
  }
  return records;
}

std::vector<CallerRecords> readCallerRecords(Transaction& tx, const std::vector<CallerKey>& callers) {
  // Larger lists would index past the prepared statements; the other overload splits them first.
  if (callers.size() > kMostCallersRead) throw std::invalid_argument("readCallerRecords: too many callers for one statement");
  std::vector<CallerRecords> records(callers.size());
  if (callers.empty()) return records;
  const std::string& sql = statementFor(callers.size());
  auto st = tx.query(sql);
  // The places beyond the callers repeat the last one; their rows are passed over.
  const std::size_t places = std::bit_ceil(callers.size());
  // Three callers use the statement for four, with place 4 bound to the third caller again.
  for (std::size_t n = 0; n < places; ++n) {
    const CallerKey& caller = callers[std::min(n, callers.size() - 1)];
    st->bind(static_cast<int>(2 * n + 1), caller.normalizedLogin);
    st->bind(static_cast<int>(2 * n + 2), caller.deviceKey);
  }
  while (st->step()) {
    const auto n = static_cast<std::size_t>(st->integer(0));
    // Skips the rows of the repeated places, which have no record of their own.
    if (n < 1 || n > callers.size()) continue;
    CallerRecords& found = records[n - 1];
    found.catalogueVersion = st->integer(1);
    if (!st->isNull(2)) found.account = Account{st->integer(2), st->text(3), st->text(4), st->text(5), st->text(6)};
    // The device key from the joined row tells whether a device was found; its account id may be
    // null on its own, for a device tied to no account.
    if (!st->isNull(7))
      found.device = DeviceRecord{st->text(8), st->isNull(9) ? std::nullopt : std::optional(st->integer(9)),
                                  st->integer(10)};
    // No stored version reads as 0.
    found.resultsVersion = st->isNull(11) ? 0 : st->integer(11);
  }
  return records;
}

}  // namespace brinzola::service
