/*
 * Holds the rules for logins and passwords and the account statements built on them. Lookups
 * compare the login exactly as given, so callers must pass it through normalizeLogin first. The
 * statements run in the caller's transaction, and committing is left to that caller.
 */
#include "accounts.h"

#include "storable_text.h"

#include <algorithm>
#include <chrono>

namespace brinzola::service {

namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
}  // namespace

std::int64_t nowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string normalizeLogin(std::string_view login) {
  while (!login.empty() && isSpace(login.front())) login.remove_prefix(1);
  while (!login.empty() && isSpace(login.back())) login.remove_suffix(1);
  std::string out(login);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return out;
}

std::string loginProblem(std::string_view login) {
  // The cast keeps UTF-8 bytes of 0x80 and above from turning negative where char is signed, which
  // would make them count as control characters.
  const bool control = std::any_of(login.begin(), login.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == ' '; });
  if (login.size() < kMinLogin || login.size() > kMaxLogin || login.find('@') == std::string_view::npos || control ||
      !isStorableText(login))
    return "Логін має бути адресою електронної пошти (щонайменше 5 знаків, з @, без пробілів). / "
           "The login must be an e-mail address (at least 5 characters, with @, no spaces).";
  return {};
}

std::string passwordProblem(std::string_view password) {
  if (password.size() < kMinPassword || password.size() > kMaxPassword)
    return "Пароль має містити від 6 до 1024 знаків. / The password must have 6 to 1024 characters.";
  // A NUL inside the text is refused even when the length fits.
  if (password.find('\0') != std::string_view::npos)
    return "Пароль містить недопустимий знак. / The password holds a character that is not allowed.";
  return {};
}

std::optional<Account> findAccount(Transaction& tx, std::string_view login) {
  auto st = tx.query("SELECT id, login, salt, password_hash, pass_hash FROM accounts WHERE login = ?", login);
  if (!st->step()) return std::nullopt;
  return Account{st->integer(0), st->text(1), st->text(2), st->text(3), st->text(4)};
}

std::optional<std::int64_t> createAccount(Transaction& tx, std::string_view login, const PasswordRecord& record) {
  // A taken login inserts nothing and returns no row, so the conflict shows as an empty result,
  // not as an error.
  auto st = tx.query(
      "INSERT INTO accounts(login, salt, password_hash, pass_hash, created_at) VALUES(?, ?, ?, ?, ?) "
      "ON CONFLICT(login) DO NOTHING RETURNING id",
      login, record.salt, record.passwordHash, record.sealedPassHash, nowSeconds());
  if (!st->step()) return std::nullopt;
  return st->integer(0);
}

void setAccountPassword(Transaction& tx, std::int64_t accountId, const PasswordRecord& record) {
  // Salt and both hashes change in one statement, since they come from one record and belong
  // together.
  tx.exec("UPDATE accounts SET salt = ?, password_hash = ?, pass_hash = ? WHERE id = ?", record.salt,
          record.passwordHash, record.sealedPassHash, accountId);
}

}  // namespace brinzola::service
