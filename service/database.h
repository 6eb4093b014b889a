#pragma once
// SQLite access for the service: a pool of connections to one WAL database, prepared statements
// with bound parameters only, and one transaction per request. Writers take a process-wide lock so
// that SQLite's own busy waiting never adds latency; readers run side by side on their snapshots.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace brinzola::service {

struct DbError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, int value) { return bind(index, std::int64_t{value}); }
  Statement& bind(int index, double value);
  Statement& bind(int index, std::string_view value);
  Statement& bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
  Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
  Statement& bind(int index, std::nullopt_t);
  template <class T>
  Statement& bind(int index, const std::optional<T>& value) {
    return value ? bind(index, *value) : bind(index, std::nullopt);
  }

  // Advances to the next row; false when the statement is done.
  bool step();
  void run() { while (step()) {} }
  void reset();

  std::int64_t integer(int column) const;
  double real(int column) const;
  std::string text(int column) const;
  bool isNull(int column) const;

 private:
  sqlite3* db;
  sqlite3_stmt* stmt = nullptr;
};

class Database;

class Transaction {
 public:
  enum class Kind { Read, Write };
  Transaction(Database& database, Kind kind);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  template <class... Args>
  std::unique_ptr<Statement> query(std::string_view sql, const Args&... args) {
    auto st = std::make_unique<Statement>(connection, sql);
    int index = 1;
    (st->bind(index++, args), ...);
    return st;
  }
  template <class... Args>
  void exec(std::string_view sql, const Args&... args) {
    query(sql, args...)->run();
  }
  std::int64_t lastInsertId() const;
  int changes() const;
  void commit();

 private:
  friend class Database;
  Database& database;
  sqlite3* connection;
  std::unique_lock<std::mutex> writeLock;
  bool open = true;
};

class Database {
 public:
  enum class Checkpoints {
    Automatic,   // SQLite's own, run by the committing connection (short-lived tools)
    Background,  // a thread of this object copies the log into the database every second, so no
                 // request waits for the copy and its fsync
  };
  // Opens (creating when missing) and brings the schema to the current version.
  explicit Database(std::filesystem::path file, Checkpoints checkpoints = Checkpoints::Automatic);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  int schemaVersion();

 private:
  friend class Transaction;
  sqlite3* acquire();
  void release(sqlite3* connection);
  sqlite3* openConnection();
  void migrate();

  std::filesystem::path file;
  std::mutex poolMutex;
  std::vector<sqlite3*> idle;
  std::mutex writeMutex;
  Checkpoints checkpoints;
  std::jthread checkpointer;
};

}  // namespace brinzola::service
