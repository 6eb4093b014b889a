#include "database.h"

#include "migrations.h"

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>

namespace brinzola::service {

namespace {

[[noreturn]] void fail(sqlite3* db, std::string_view what) {
  throw DbError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

void execScript(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : "unknown error";
    sqlite3_free(message);
    throw DbError(text);
  }
}

}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : db(db) {
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
    fail(db, "prepare");
}

Statement::~Statement() { sqlite3_finalize(stmt); }

Statement& Statement::bind(int index, std::int64_t value) {
  if (sqlite3_bind_int64(stmt, index, value) != SQLITE_OK) fail(db, "bind");
  return *this;
}

Statement& Statement::bind(int index, double value) {
  if (sqlite3_bind_double(stmt, index, value) != SQLITE_OK) fail(db, "bind");
  return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
  if (sqlite3_bind_text(stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
      SQLITE_OK)
    fail(db, "bind");
  return *this;
}

Statement& Statement::bind(int index, std::nullopt_t) {
  if (sqlite3_bind_null(stmt, index) != SQLITE_OK) fail(db, "bind");
  return *this;
}

bool Statement::step() {
  switch (sqlite3_step(stmt)) {
    case SQLITE_ROW: return true;
    case SQLITE_DONE: return false;
    default: fail(db, "step");
  }
}

void Statement::reset() {
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(stmt, column); }
double Statement::real(int column) const { return sqlite3_column_double(stmt, column); }
bool Statement::isNull(int column) const { return sqlite3_column_type(stmt, column) == SQLITE_NULL; }

std::string Statement::text(int column) const {
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
              : std::string();
}

Transaction::Transaction(Database& database, Kind kind)
    : database(database), connection(database.acquire()) {
  try {
    if (kind == Kind::Write) {
      writeLock = std::unique_lock(database.writeMutex);
      execScript(connection, "BEGIN IMMEDIATE");
    } else {
      execScript(connection, "BEGIN");
    }
  } catch (...) {
    database.release(connection);
    throw;
  }
}

Transaction::~Transaction() {
  if (open) sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
  database.release(connection);
}

void Transaction::commit() {
  execScript(connection, "COMMIT");
  open = false;
}

std::int64_t Transaction::lastInsertId() const { return sqlite3_last_insert_rowid(connection); }
int Transaction::changes() const { return sqlite3_changes(connection); }

Database::Database(std::filesystem::path file, Checkpoints checkpoints)
    : file(std::move(file)), checkpoints(checkpoints) {
  sqlite3* first = openConnection();
  release(first);
  migrate();
  if (checkpoints == Checkpoints::Background)
    checkpointer = std::jthread([this](std::stop_token stop) {
      sqlite3* connection = openConnection();
      std::mutex sleepMutex;
      std::condition_variable_any wake;
      while (!stop.stop_requested()) {
        std::unique_lock lock(sleepMutex);
        wake.wait_for(lock, stop, std::chrono::seconds(1), [] { return false; });
        sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      }
      sqlite3_close_v2(connection);
    });
}

Database::~Database() {
  if (checkpointer.joinable()) {
    checkpointer.request_stop();
    checkpointer.join();
  }
  for (sqlite3* connection : idle) sqlite3_close_v2(connection);
}

sqlite3* Database::openConnection() {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close_v2(db);
    throw DbError("cannot open " + file.string() + ": " + message);
  }
  sqlite3_busy_timeout(db, 10000);
  try {
    execScript(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;"
               "PRAGMA temp_store=MEMORY;");
    if (checkpoints == Checkpoints::Background) execScript(db, "PRAGMA wal_autocheckpoint=0;");
  } catch (...) {
    sqlite3_close_v2(db);
    throw;
  }
  return db;
}

sqlite3* Database::acquire() {
  {
    std::lock_guard lock(poolMutex);
    if (!idle.empty()) {
      sqlite3* connection = idle.back();
      idle.pop_back();
      return connection;
    }
  }
  return openConnection();
}

void Database::release(sqlite3* connection) {
  std::lock_guard lock(poolMutex);
  idle.push_back(connection);
}

int Database::schemaVersion() {
  Transaction tx(*this, Transaction::Kind::Read);
  auto st = tx.query("PRAGMA user_version");
  st->step();
  return static_cast<int>(st->integer(0));
}

void Database::migrate() {
  const auto& steps = schemaMigrations();
  Transaction tx(*this, Transaction::Kind::Write);
  auto version = tx.query("PRAGMA user_version");
  version->step();
  const auto current = static_cast<std::size_t>(version->integer(0));
  version.reset();
  if (current > steps.size())
    throw DbError("the database was written by a newer service (schema " + std::to_string(current) + ")");
  for (std::size_t i = current; i < steps.size(); ++i) execScript(tx.connection, steps[i]);
  // PRAGMA takes no bound parameters; the number is ours, not outside input.
  execScript(tx.connection, ("PRAGMA user_version=" + std::to_string(steps.size())).c_str());
  tx.commit();
}

}  // namespace brinzola::service
