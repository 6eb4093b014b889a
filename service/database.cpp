/*
 * Runs transactions over either store and chooses which one to open. A Transaction borrows a
 * connection for its whole life and returns it in the destructor, rolling back unless commit was
 * reached. A SingleRead skips begin, commit and rollback alike.
 */
#include "database.h"

#include "pass_hash_sealing.h"
#include "postgresql_database.h"
#include "sqlite_database.h"

#include <regex>

namespace brinzola::service {

Transaction::Transaction(Database& database, Kind kind)
    : database(database), connection(database.acquire()), kind(kind) {
  if (kind == Kind::SingleRead) return;
  try {
    connection->begin(kind);
  } catch (...) {
    // The destructor does not run when a constructor throws, so the connection is returned here.
    database.release(std::move(connection));
    throw;
  }
}

Transaction::~Transaction() {
  if (open && kind != Kind::SingleRead) connection->rollback();
  database.release(std::move(connection));
}

void Transaction::commit() {
  if (kind != Kind::SingleRead) connection->commit();
  // Reached only if the commit did not throw; after a failed one the destructor still rolls back.
  open = false;
}

bool isPostgresqlUrl(std::string_view text) {
  return text.starts_with("postgresql://") || text.starts_with("postgres://");
}

std::string StoreLocation::describe() const {
  if (!isPostgresql()) return data.database().string();
  // The password of "user:password@" and of "password=..." stays out of logs.
  static const std::regex userPassword(R"(^(postgres(ql)?://[^/@:?]*):[^/@?]*@)");
  static const std::regex passwordParameter(R"(([?&]password=)[^&]*)");
  std::string shown = std::regex_replace(databaseUrl, userPassword, "$1:***@");
  return std::regex_replace(shown, passwordParameter, "$1***");
}

std::unique_ptr<Database> openDatabase(const StoreLocation& location, StoreUse use, std::size_t connections) {
  PassHashKey key = PassHashKey::inFile(location.data.passHashKey());
  std::unique_ptr<Database> database;
  if (location.isPostgresql())
    database = std::make_unique<PostgresqlDatabase>(location.databaseUrl, std::move(key), connections);
  else
    database = std::make_unique<SqliteDatabase>(location.data.database(), std::move(key),
                                                use == StoreUse::Service ? SqliteDatabase::Checkpoints::Background
                                                                         : SqliteDatabase::Checkpoints::Automatic);
  // The key was moved into the database, so its path is passed again; this runs before any caller
  // gets the database.
  sealPassHashes(*database, location.data.passHashKey());
  return database;
}

}  // namespace brinzola::service
