// Pieces of the service tested on their own: the placeholders PostgreSQL is sent, and the short
// memory of successful password checks.
#include "credentials.h"
#include "sql_placeholders.h"

#include <gtest/gtest.h>

namespace servicetest {
namespace {

using brinzola::service::numberedPlaceholders;
using brinzola::service::PasswordVerifier;

TEST(SqlPlaceholders, BecomeNumberedOutsideQuotes) {
  const std::pair<const char*, const char*> cases[] = {
      {"SELECT 1", "SELECT 1"},
      {"WHERE a = ? AND b = ?", "WHERE a = $1 AND b = $2"},
      {"VALUES(?1, ?2, ?1) SET x = ?2", "VALUES($1, $2, $1) SET x = $2"},
      {"VALUES(?3, ?)", "VALUES($3, $4)"},
      {"WHERE a = '?' AND b = ? AND c = \"?x\"", "WHERE a = '?' AND b = $1 AND c = \"?x\""},
      {"WHERE a = 'it''s ?' AND b = ?", "WHERE a = 'it''s ?' AND b = $1"},
  };
  for (const auto& [sqlite, postgresql] : cases) EXPECT_EQ(numberedPlaceholders(sqlite), postgresql) << sqlite;
}

TEST(PasswordMemory, RemembersSuccessesOnlyUntilForgottenOrTooOld) {
  PasswordVerifier verifier;
  const auto record = verifier.makeRecord("right-password");
  EXPECT_FALSE(verifier.verify(record.passwordHash, "a@b.c", "wrong-password"));
  EXPECT_FALSE(verifier.remembers(record.passwordHash, "a@b.c", "wrong-password"));
  EXPECT_TRUE(verifier.verify(record.passwordHash, "a@b.c", "right-password"));
  EXPECT_TRUE(verifier.remembers(record.passwordHash, "a@b.c", "right-password"));
  EXPECT_FALSE(verifier.remembers(record.passwordHash, "a@b.c", "wrong-password"));
  EXPECT_FALSE(verifier.remembers(record.passwordHash, "x@b.c", "right-password"));
  // Another password's hash (the account's new password) finds nothing.
  EXPECT_FALSE(verifier.remembers(verifier.makeRecord("right-password").passwordHash, "a@b.c", "right-password"));
  verifier.forget(record.passwordHash);
  EXPECT_FALSE(verifier.remembers(record.passwordHash, "a@b.c", "right-password"));

  PasswordVerifier forgetful(std::chrono::seconds(0));
  EXPECT_TRUE(forgetful.verify(record.passwordHash, "a@b.c", "right-password"));
  EXPECT_FALSE(forgetful.remembers(record.passwordHash, "a@b.c", "right-password"));
}

}  // namespace
}  // namespace servicetest
