#pragma once
// Accounts: logins are kept trimmed and lower-cased; that form is the catalogue's "CURRENT_USER".
#include "credentials.h"
#include "database.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brinzola::service {

struct Account {
  std::int64_t id = 0;
  std::string login;
  std::string salt;
  std::string passwordHash;
  std::string sealedPassHash;  // as the store holds it (PassHashKey::open)
};

// The bounds of a login (an e-mail address) and a password, for new accounts and for every form
// that carries them.
inline constexpr std::size_t kMinLogin = 5;
inline constexpr std::size_t kMaxLogin = 254;
inline constexpr std::size_t kMinPassword = 6;
inline constexpr std::size_t kMaxPassword = 1024;

std::string normalizeLogin(std::string_view login);

// Empty when the login may be used for a new account, else the reason (Ukrainian, then English).
std::string loginProblem(std::string_view normalizedLogin);
std::string passwordProblem(std::string_view password);

std::optional<Account> findAccount(Transaction& tx, std::string_view normalizedLogin);
// The new account's id, or none when the login is taken (also by a writer that came first).
std::optional<std::int64_t> createAccount(Transaction& tx, std::string_view normalizedLogin,
                                          const PasswordRecord& record);
void setAccountPassword(Transaction& tx, std::int64_t accountId, const PasswordRecord& record);

std::int64_t nowSeconds();

}  // namespace brinzola::service
