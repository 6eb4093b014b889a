#pragma once
// The service's store, behind one interface: prepared statements with bound parameters only, and
// one transaction per request. SQL is written once, in the part SQLite and PostgreSQL share, with
// `?` or `?N` placeholders (the PostgreSQL store numbers them its own way). Two stores implement
// it: a SQLite file in the data folder (sqlite_database.h) and a PostgreSQL database that several
// service processes may share (postgresql_database.h). Either store comes with the key of its data
// folder, which seals the pass hashes it holds (pass_hash_key.h).
#include "data_folder.h"
#include "pass_hash_key.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace brinzola::service {

struct DbError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Statement {
 public:
  virtual ~Statement() = default;

  virtual Statement& bind(int index, std::int64_t value) = 0;
  virtual Statement& bind(int index, double value) = 0;
  virtual Statement& bind(int index, std::string_view value) = 0;
  virtual Statement& bind(int index, std::nullopt_t) = 0;
  Statement& bind(int index, int value) { return bind(index, std::int64_t{value}); }
  Statement& bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
  Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
  template <class T>
  Statement& bind(int index, const std::optional<T>& value) {
    return value ? bind(index, *value) : bind(index, std::nullopt);
  }

  // Advances to the next row; false when the statement is done.
  virtual bool step() = 0;
  void run() { while (step()) {} }
  // Ready to run again with new parameters.
  virtual void reset() = 0;

  virtual std::int64_t integer(int column) const = 0;
  virtual double real(int column) const = 0;
  virtual std::string text(int column) const = 0;
  virtual bool isNull(int column) const = 0;
};

// A single read is one statement and no more: it runs without BEGIN and COMMIT, since a statement
// sees one snapshot by itself, which saves PostgreSQL two round trips.
enum class TransactionKind { Read, Write, SingleRead };

// One connection of a store, used by one transaction at a time.
class Connection {
 public:
  virtual ~Connection() = default;
  virtual std::unique_ptr<Statement> prepare(std::string_view sql) = 0;
  virtual void begin(TransactionKind kind) = 0;
  virtual void commit() = 0;
  virtual void rollback() noexcept = 0;
  // Rows changed by the last statement run.
  virtual int changes() const = 0;
};

class Transaction;

class Database {
 public:
  explicit Database(PassHashKey passHashKey) : key(std::move(passHashKey)) {}
  virtual ~Database() = default;
  // Seals and opens the pass hashes of this store.
  const PassHashKey& passHashKey() const { return key; }
  // Whether the store held no schema before this object opened it (a new store).
  bool created() const { return createdHere; }
  // After rows were written with ids of their own (a copy), new rows take ids above them.
  virtual void continueIdentities(Transaction&) {}
  // Whether every statement is a round trip to a server, which requests gain from sharing.
  virtual bool remote() const { return false; }
  // After secrets were overwritten: drops the old copies of pages that the store's own files may
  // still hold, where the store allows it.
  virtual void dropOverwrittenCopies() {}

 protected:
  friend class Transaction;
  virtual std::unique_ptr<Connection> acquire() = 0;
  virtual void release(std::unique_ptr<Connection> connection) = 0;
  bool createdHere = false;

 private:
  PassHashKey key;
};

class Transaction {
 public:
  using Kind = TransactionKind;
  Transaction(Database& database, Kind kind);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  template <class... Args>
  std::unique_ptr<Statement> query(std::string_view sql, const Args&... args) {
    if (kind == Kind::SingleRead && statements++ > 0) throw DbError("a single read runs one statement");
    auto st = connection->prepare(sql);
    int index = 1;
    (st->bind(index++, args), ...);
    return st;
  }
  template <class... Args>
  void exec(std::string_view sql, const Args&... args) {
    query(sql, args...)->run();
  }
  int changes() const { return connection->changes(); }
  void commit();

 private:
  Database& database;
  std::unique_ptr<Connection> connection;
  Kind kind;
  int statements = 0;
  bool open = true;
};

// Where the service keeps its records: `databaseUrl` "postgresql://..." (or "postgres://...") for a
// PostgreSQL database, empty for the SQLite file of the data folder. The data folder holds the
// key of the store's pass hashes either way.
struct StoreLocation {
  DataFolder data;
  std::string databaseUrl;

  bool isPostgresql() const { return !databaseUrl.empty(); }
  // The location as a person reads it (never a password of the URL).
  std::string describe() const;
};

bool isPostgresqlUrl(std::string_view text);

// Who uses the store: the long-running service copies SQLite's log into the database on a thread of
// its own; short-lived tools leave that to SQLite.
enum class StoreUse { Service, Tool };

// Opens (creating when missing), brings the schema to the current version and takes the store
// under the data folder's pass hash key (made when missing; see sealPassHashes). A PostgreSQL
// store keeps up to `connections` connections, one for each thread that may hold a transaction at
// once.
std::unique_ptr<Database> openDatabase(const StoreLocation& location, StoreUse use = StoreUse::Tool,
                                       std::size_t connections = 16);

}  // namespace brinzola::service
