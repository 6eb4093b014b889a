/*
 * Runs the service's store on an SQLite file in WAL mode, through a pool of connections that each
 * keep their compiled statements. Work borrows a connection with acquire() and hands it back with
 * release(). Write transactions first take the database's one writeMutex and keep it until commit
 * or rollback, while reads go on without it. The constructor brings the schema up to date before
 * it starts the optional thread that copies the log into the file.
 */
#include "sqlite_database.h"

#include "migrations.h"

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <string>
#include <unordered_map>

namespace brinzola::service {

namespace {

// SQLite keeps the error text of the latest call on a connection, so this must come before another
// call on it.
[[noreturn]] void fail(sqlite3* db, std::string_view what) {
  throw DbError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

void execScript(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    // The message is SQLite's own allocation: copied first, then given back with sqlite3_free,
    // which accepts null.
    std::string text = message ? message : "unknown error";
    sqlite3_free(message);
    throw DbError(text);
  }
}

// A statement of the connection's cache, borrowed: reset and given back when done with.
struct CachedStatement {
  sqlite3_stmt* stmt = nullptr;
  bool busy = false;
};

class SqliteStatement : public Statement {
 public:
  // A statement of its own, finalized when done with.
  SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : db(db), stmt(stmt) {}
  // Keeps a pointer into the connection's map. Elements of an unordered_map stay in place when it
  // grows, so the pointer holds while the connection lives; the statement must go before its
  // connection does.
  SqliteStatement(sqlite3* db, CachedStatement& cached) : db(db), stmt(cached.stmt), cached(&cached) {
    cached.busy = true;
  }
  ~SqliteStatement() override {
    if (cached) {
      // An unfinished read would otherwise stay open on the connection and keep its snapshot of
      // the database.
      reset();
      cached->busy = false;
    } else {
      sqlite3_finalize(stmt);
    }
  }
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  using Statement::bind;
  Statement& bind(int index, std::int64_t value) override {
    return check(sqlite3_bind_int64(stmt, index, value));
  }
  Statement& bind(int index, double value) override { return check(sqlite3_bind_double(stmt, index, value)); }
  Statement& bind(int index, std::string_view value) override {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's view need not last until
    // step().
    return check(sqlite3_bind_text(stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
  }
  Statement& bind(int index, std::nullopt_t) override { return check(sqlite3_bind_null(stmt, index)); }

  bool step() override {
    switch (sqlite3_step(stmt)) {
      case SQLITE_ROW: return true;
      case SQLITE_DONE: return false;
      default: fail(db, "step");
    }
  }
  // Parameters not bound again are NULL in the next run, not left from the last one. The status of
  // sqlite3_reset is ignored because it repeats the error step() has already thrown.
  void reset() override {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }

  std::int64_t integer(int column) const override { return sqlite3_column_int64(stmt, column); }
  double real(int column) const override { return sqlite3_column_double(stmt, column); }
  bool isNull(int column) const override { return sqlite3_column_type(stmt, column) == SQLITE_NULL; }
  std::string text(int column) const override {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    // The length is asked for after the text, since sqlite3_column_text may convert the value and
    // change its size. NULL comes back as an empty string; isNull() tells the two apart.
    return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
  }

 private:
  Statement& check(int status) {
    if (status != SQLITE_OK) fail(db, "bind");
    return *this;
  }

  sqlite3* db;
  sqlite3_stmt* stmt = nullptr;
  CachedStatement* cached = nullptr;
};

sqlite3_stmt* compile(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* stmt = nullptr;
  // The length is passed along, so the view needs no terminating zero. On failure SQLite leaves
  // stmt null and there is nothing to finalize.
  if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
      SQLITE_OK)
    fail(db, "prepare");
  return stmt;
}

}  // namespace

// Statements are compiled once per connection and kept (the service's SQL is a fixed set); the
// same SQL asked for while its statement is in use gets a statement of its own.
class SqliteConnection : public Connection {
 public:
  SqliteConnection(SqliteDatabase& database, sqlite3* db) : database(database), db(db) {}
  ~SqliteConnection() override {
    // Statements go first: sqlite3_close_v2 puts off the real closing while some are left.
    for (auto& [sql, cached] : statements) sqlite3_finalize(cached.stmt);
    sqlite3_close_v2(db);
  }
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  std::unique_ptr<Statement> prepare(std::string_view sql) override {
    const auto found = statements.find(sql);
    if (found != statements.end() && !found->second.busy)
      return std::make_unique<SqliteStatement>(db, found->second);
    // Reached when the cached statement is in use or the cache holds 64 entries; this one is
    // finalized after use instead of kept.
    if (found != statements.end() || statements.size() >= kMaxStatements)
      return std::make_unique<SqliteStatement>(db, compile(db, sql));
    auto& cached = statements[std::string(sql)];
    cached.stmt = compile(db, sql);
    return std::make_unique<SqliteStatement>(db, cached);
  }
  void begin(TransactionKind kind) override {
    if (kind == TransactionKind::Read) return prepare("BEGIN")->run();
    // Writers of this process queue here and not in SQLite's busy wait. BEGIN IMMEDIATE then takes
    // the file's write lock at once, so the transaction cannot fail later on turning from reader
    // into writer.
    writeLock = std::unique_lock(database.writeMutex);
    try {
      prepare("BEGIN IMMEDIATE")->run();
    } catch (...) {
      writeLock = {};
      throw;
    }
  }
  // When COMMIT throws, the mutex stays held until rollback() lets it go, so a caller must follow
  // a failed commit with a rollback. After a read, writeLock is empty and clearing it does
  // nothing.
  void commit() override {
    prepare("COMMIT")->run();
    writeLock = {};
  }
  void rollback() noexcept override {
    try {
      prepare("ROLLBACK")->run();
    } catch (...) {
      // Nothing was left open (a failed COMMIT or statement may have ended the transaction).
    }
    writeLock = {};
  }
  // SQLite reports the latest finished INSERT, UPDATE or DELETE, so this must be read before the
  // next one runs, as mergeMarks() does.
  int changes() const override { return sqlite3_changes(db); }

  sqlite3* handle() const { return db; }

 private:
  // Lets find() take a string_view, so looking up a cached statement builds no string.
  struct TransparentHash : std::hash<std::string_view> {
    using is_transparent = void;
  };
  static constexpr std::size_t kMaxStatements = 64;

  SqliteDatabase& database;
  sqlite3* db;
  std::unordered_map<std::string, CachedStatement, TransparentHash, std::equal_to<>> statements;
  std::unique_lock<std::mutex> writeLock;
};

SqliteDatabase::SqliteDatabase(std::filesystem::path file, PassHashKey passHashKey, Checkpoints checkpoints)
    : Database(std::move(passHashKey)), file(std::move(file)), checkpoints(checkpoints) {
  migrate();
  if (checkpoints == Checkpoints::Background)
    checkpointer = std::jthread([this](std::stop_token stop) {
      // The thread has a connection of its own, because handles are opened without SQLite's mutex
      // and must not be used by two threads at once.
      sqlite3* connection = openHandle();
      std::mutex sleepMutex;
      std::condition_variable_any wake;
      while (!stop.stop_requested()) {
        std::unique_lock lock(sleepMutex);
        // The predicate is never true, so this sleeps one second or until a stop is requested.
        // After a stop the checkpoint below still runs once more. Being passive, it does not wait
        // for readers or writers but copies what it can.
        wake.wait_for(lock, stop, std::chrono::seconds(1), [] { return false; });
        sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      }
      sqlite3_close_v2(connection);
    });
}

SqliteDatabase::~SqliteDatabase() {
  // Joins before the members the thread uses are destroyed. Without background checkpoints no
  // thread was started and there is nothing to join.
  if (checkpointer.joinable()) {
    checkpointer.request_stop();
    checkpointer.join();
  }
}

sqlite3* SqliteDatabase::openHandle() {
  // SQLite counts the memory it takes under one mutex of the whole process, which every thread
  // running a statement would wait for; nothing here asks for the counts. (Only before SQLite's
  // first use in the process; later it keeps counting.)
  static const int memoryCounts = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  (void)memoryCounts;
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    // A failed open may still yield a handle, which holds the message and has to be closed.
    std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close_v2(db);
    throw DbError("cannot open " + file.string() + ": " + message);
  }
  sqlite3_busy_timeout(db, 10000);
  try {
    execScript(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;"
               "PRAGMA temp_store=MEMORY; PRAGMA secure_delete=ON;");
    // Commits then no longer stop to copy the log into the file; the background thread does it.
    if (checkpoints == Checkpoints::Background) execScript(db, "PRAGMA wal_autocheckpoint=0;");
  } catch (...) {
    sqlite3_close_v2(db);
    throw;
  }
  return db;
}

void SqliteDatabase::dropOverwrittenCopies() {
  // Pages keep what their rows held before in their free space, and the log the pages before the
  // last copy into the file: VACUUM writes every page anew, and the log is cut to nothing.
  auto connection = acquire();
  sqlite3* db = static_cast<SqliteConnection*>(connection.get())->handle();
  {
    // VACUUM cannot run inside a transaction, so the mutex is taken directly instead of through
    // begin(). A thread that is in a write transaction must not call this: it would wait for
    // itself.
    std::lock_guard lock(writeMutex);
    execScript(db, "VACUUM");
    if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK)
      fail(db, "checkpoint");
  }
  release(std::move(connection));
}

std::unique_ptr<Connection> SqliteDatabase::acquire() {
  {
    std::lock_guard lock(poolMutex);
    // The connection returned last goes out first, with its statements already compiled. When none
    // is idle a new one is opened after the pool's mutex is released, so a slow open holds up no
    // one else; the number of connections has no bound here.
    if (!idle.empty()) {
      auto connection = std::move(idle.back());
      idle.pop_back();
      return connection;
    }
  }
  return std::make_unique<SqliteConnection>(*this, openHandle());
}

void SqliteDatabase::release(std::unique_ptr<Connection> connection) {
  std::lock_guard lock(poolMutex);
  idle.push_back(std::move(connection));
}

void SqliteDatabase::migrate() {
  const auto& steps = sqliteMigrations();
  auto connection = acquire();
  auto* sqlite = static_cast<SqliteConnection*>(connection.get());
  // The version is read inside the write transaction, so of two processes starting together the
  // second waits and then sees the first one's result. A failing step undoes them all, version
  // included.
  connection->begin(TransactionKind::Write);
  try {
    auto version = connection->prepare("PRAGMA user_version");
    version->step();
    const auto current = static_cast<std::size_t>(version->integer(0));
    // Ends the read before the steps run, since SQLite refuses some schema changes while a
    // statement is active.
    version.reset();
    if (current > steps.size())
      throw DbError("the database was written by a newer service (schema " + std::to_string(current) + ")");
    // The version counts the steps already applied: at version 3 of 5, steps[3] and steps[4] run
    // and the version becomes 5.
    for (std::size_t i = current; i < steps.size(); ++i) execScript(sqlite->handle(), steps[i]);
    // PRAGMA takes no bound parameters; the number is ours, not outside input.
    execScript(sqlite->handle(), ("PRAGMA user_version=" + std::to_string(steps.size())).c_str());
    connection->commit();
    createdHere = current == 0;
  } catch (...) {
    connection->rollback();
    throw;
  }
  release(std::move(connection));
}

}  // namespace brinzola::service
