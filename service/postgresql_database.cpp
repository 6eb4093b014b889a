/*
 * Runs the service's database interface on PostgreSQL through libpq. A transaction takes a
 * connection from a pool, prepares statements on it by SQL text and gives it back; each connection
 * remembers what it has prepared, so reuse saves that work. Values travel as text in both
 * directions. The constructor brings the schema up to date before the database can be used, and
 * failures reach the caller as DbError.
 */
#include "postgresql_database.h"

#include "migrations.h"
#include "sql_placeholders.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdio>
#include <unordered_map>

namespace brinzola::service {

namespace {

// Any number held by the service; taken so that only one process migrates at a time.
constexpr std::int64_t kMigrationLock = 0x6272696e7a6f6c61;  // "brinzola"

std::string lastError(pg_conn* connection) {
  std::string message = PQerrorMessage(connection);
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return message;
}

// A result that is cleared however the scope is left.
struct Result {
  explicit Result(PGresult* result) : result(result) {}
  ~Result() { PQclear(result); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  PGresult* result;
};

// Takes no ownership, so the caller clears the result even when this throws. A null result reads
// as a fatal error, and its message then comes from the connection.
void checkResult(pg_conn* connection, PGresult* result, std::string_view what) {
  const auto status = PQresultStatus(result);
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
  std::string message = result ? PQresultErrorMessage(result) : lastError(connection);
  while (!message.empty() && message.back() == '\n') message.pop_back();
  throw DbError(std::string(what) + ": " + message);
}

void execScript(pg_conn* connection, const char* sql) {
  Result result(PQexec(connection, sql));
  checkResult(connection, result.result, "exec");
}

// The whole text must be the number: "12" passes, while "12x" or "1.5" read as an integer throws.
template <class T>
T parseNumber(const char* text, std::size_t size) {
  T value{};
  const auto [end, ec] = std::from_chars(text, text + size, value);
  if (ec != std::errc() || end != text + size) throw DbError("not a number: " + std::string(text, size));
  return value;
}

class PostgresqlConnection;

class PostgresqlStatement : public Statement {
 public:
  PostgresqlStatement(PostgresqlConnection& connection, std::string name) : connection(connection), name(std::move(name)) {}
  ~PostgresqlStatement() override { PQclear(result); }
  PostgresqlStatement(const PostgresqlStatement&) = delete;
  PostgresqlStatement& operator=(const PostgresqlStatement&) = delete;

  using Statement::bind;
  Statement& bind(int index, std::int64_t value) override { return set(index, std::to_string(value)); }
  Statement& bind(int index, double value) override {
    char text[32];
    // Seventeen significant digits bring back the same double: 0.1 travels as 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", value);
    return set(index, text);
  }
  Statement& bind(int index, std::string_view value) override {
    // Texts travel NUL-terminated, and PostgreSQL's text holds no NUL: refused, never cut short.
    if (value.find('\0') != std::string_view::npos) throw DbError("bind: a text holds a NUL character");
    return set(index, std::string(value));
  }
  Statement& bind(int index, std::nullopt_t) override { return set(index, std::nullopt); }

  bool step() override;
  // Drops the bindings along with the rows, so every parameter has to be bound again before the
  // next step.
  void reset() override {
    PQclear(result);
    result = nullptr;
    row = -1;
    params.clear();
  }

  // NULL reads as 0, and migrate relies on this for an empty version table.
  std::int64_t integer(int column) const override {
    return isNull(column) ? 0 : parseNumber<std::int64_t>(value(column), length(column));
  }
  double real(int column) const override {
    return isNull(column) ? 0 : parseNumber<double>(value(column), length(column));
  }
  std::string text(int column) const override { return std::string(value(column), length(column)); }
  bool isNull(int column) const override { return PQgetisnull(result, row, column) != 0; }

 private:
  Statement& set(int index, std::optional<std::string> value) {
    if (index < 1) throw DbError("bind: parameters count from 1");
    // Parameters may be bound in any order. Binding only the third leaves the first two empty, and
    // they are sent as NULL.
    if (params.size() < static_cast<std::size_t>(index)) params.resize(static_cast<std::size_t>(index));
    params[static_cast<std::size_t>(index) - 1] = std::move(value);
    return *this;
  }
  const char* value(int column) const { return PQgetvalue(result, row, column); }
  std::size_t length(int column) const { return static_cast<std::size_t>(PQgetlength(result, row, column)); }

  // A reference, so a statement must not outlive its connection.
  PostgresqlConnection& connection;
  std::string name;
  std::vector<std::optional<std::string>> params;
  PGresult* result = nullptr;
  int row = -1;
};

class PostgresqlConnection : public Connection {
 public:
  explicit PostgresqlConnection(pg_conn* connection) : connection(connection) {}
  ~PostgresqlConnection() override { PQfinish(connection); }
  PostgresqlConnection(const PostgresqlConnection&) = delete;
  PostgresqlConnection& operator=(const PostgresqlConnection&) = delete;

  // Names run s1, s2 and so on. Only a successful prepare enters the map, so a failed one leaves
  // its name free for the next text. Prepared statements last for the session, across commits and
  // rollbacks, which keeps the map true while the connection lives.
  std::unique_ptr<Statement> prepare(std::string_view sql) override {
    auto found = prepared.find(std::string(sql));
    if (found == prepared.end()) {
      std::string name(1, 's');
      name += std::to_string(prepared.size() + 1);
      Result result(PQprepare(connection, name.c_str(), numberedPlaceholders(sql).c_str(), 0, nullptr));
      checkResult(connection, result.result, "prepare");
      found = prepared.emplace(std::string(sql), std::move(name)).first;
    }
    return std::make_unique<PostgresqlStatement>(*this, found->second);
  }
  void begin(TransactionKind kind) override {
    // Repeatable read gives all queries of a read transaction one snapshot, so they agree with
    // each other while others write.
    execScript(connection, kind == TransactionKind::Read ? "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY" : "BEGIN");
  }
  void commit() override {
    Result result(PQexec(connection, "COMMIT"));
    checkResult(connection, result.result, "commit");
    // A transaction that failed part way answers COMMIT with ROLLBACK.
    if (std::string_view(PQcmdStatus(result.result)) != "COMMIT") throw DbError("commit: the transaction was rolled back");
  }
  void rollback() noexcept override { PQclear(PQexec(connection, "ROLLBACK")); }
  // The count of the last statement run through step on this connection, so read it before running
  // another.
  int changes() const override { return lastChanges; }

  // A connection still inside a transaction does not count as usable, so the pool never hands on
  // an unfinished one.
  bool usable() const { return PQstatus(connection) == CONNECTION_OK && PQtransactionStatus(connection) == PQTRANS_IDLE; }
  pg_conn* handle() const { return connection; }

 private:
  friend class PostgresqlStatement;
  pg_conn* connection;
  std::unordered_map<std::string, std::string> prepared;
  int lastChanges = 0;
};

// The first call runs the statement and fetches all its rows; later calls only move to the next
// row. After the last row it keeps returning false and does not run again until reset.
bool PostgresqlStatement::step() {
  if (!result) {
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& param : params) values.push_back(param ? param->c_str() : nullptr);
    result = PQexecPrepared(connection.connection, name.c_str(), static_cast<int>(values.size()), values.data(),
                            nullptr, nullptr, 0);
    try {
      checkResult(connection.connection, result, "step");
    } catch (...) {
      // Cleared and set to null, so the destructor does not clear it twice and a later step runs
      // the statement anew.
      PQclear(result);
      result = nullptr;
      throw;
    }
    const char* changed = PQcmdTuples(result);
    // Commands without a row count give an empty text, taken as 0.
    connection.lastChanges = *changed ? parseNumber<int>(changed, std::char_traits<char>::length(changed)) : 0;
  }
  ++row;
  return row < PQntuples(result);
}

}  // namespace

PostgresqlDatabase::PostgresqlDatabase(std::string url, PassHashKey passHashKey, std::size_t maxConnections)
    : Database(std::move(passHashKey)), url(std::move(url)), maxConnections(maxConnections), slots(maxConnections) {
  migrate();
}

PostgresqlDatabase::~PostgresqlDatabase() = default;

// Rows inserted with explicit ids do not move a table's sequence, so the next generated id could
// collide. With a highest id of 41 the next one is 42, and an empty table starts at 1; the false
// makes the given number itself the next.
void PostgresqlDatabase::continueIdentities(Transaction& tx) {
  for (const char* table : {"accounts", "results_history"})
    tx.exec(std::string("SELECT setval(pg_get_serial_sequence('") + table + "', 'id'), coalesce(max(id), 0) + 1, false) FROM " +
            table);
}

pg_conn* PostgresqlDatabase::connect() {
  pg_conn* connection = PQconnectdb(url.c_str());
  if (PQstatus(connection) != CONNECTION_OK) {
    // The message is copied before PQfinish frees the connection that holds it. libpq returns null
    // only when it has no memory.
    std::string message = connection ? lastError(connection) : "out of memory";
    PQfinish(connection);
    throw DbError("cannot connect to the PostgreSQL database: " + message);
  }
  try {
    // The service's texts are UTF-8 whatever the server's default; notices are not for the log.
    execScript(connection, "SET client_encoding = 'UTF8'; SET client_min_messages = warning");
  } catch (...) {
    PQfinish(connection);
    throw;
  }
  return connection;
}

std::unique_ptr<Connection> PostgresqlDatabase::acquire() {
  // The slot is taken first and held until release, which keeps the number of open connections
  // within the limit. Connecting happens outside the mutex, so a slow server does not hold up
  // threads that return connections.
  slots.enter();
  {
    std::lock_guard lock(poolMutex);
    if (!idle.empty()) {
      auto connection = std::move(idle.back());
      idle.pop_back();
      return connection;
    }
  }
  try {
    return std::make_unique<PostgresqlConnection>(connect());
  } catch (...) {
    // No connection reaches the caller, so release will not run and the slot must be given back
    // here.
    slots.leave();
    throw;
  }
}

void PostgresqlDatabase::release(std::unique_ptr<Connection> connection) {
  // A connection that broke (the server restarted, the network failed) is dropped; the next
  // transaction opens a new one.
  if (static_cast<PostgresqlConnection*>(connection.get())->usable()) {
    std::lock_guard lock(poolMutex);
    idle.push_back(std::move(connection));
  }
  // Closes a connection that was not pooled; this comes before the slot is freed, so that a
  // waiting thread cannot open one beyond the limit.
  connection.reset();
  slots.leave();
}

void PostgresqlDatabase::migrate() {
  const auto& steps = postgresqlMigrations();
  auto connection = acquire();
  auto* postgresql = static_cast<PostgresqlConnection*>(connection.get());
  try {
    connection->begin(TransactionKind::Write);
    auto lock = connection->prepare("SELECT pg_advisory_xact_lock(?)");
    // The lock lasts until the transaction ends. A second process waits here, then reads the
    // version the first has committed and finds nothing left to apply.
    lock->bind(1, kMigrationLock).run();
    execScript(postgresql->handle(), "CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)");
    auto version = connection->prepare("SELECT max(version) FROM schema_version");
    version->step();
    // The stored number is also the index of the next step: 3 of 5 runs the steps at indexes 3 and
    // 4, and an empty table gives 0 and runs them all.
    const auto current = static_cast<std::size_t>(version->integer(0));
    if (current > steps.size())
      throw DbError("the database was written by a newer service (schema " + std::to_string(current) + ")");
    // Steps hold several statements, which a prepared statement cannot, so they run as scripts.
    // PostgreSQL's schema changes are transactional, so a failing step undoes the earlier ones
    // too.
    for (std::size_t i = current; i < steps.size(); ++i) execScript(postgresql->handle(), steps[i]);
    // Replacing the row keeps a single version in the table.
    connection->prepare("DELETE FROM schema_version")->run();
    connection->prepare("INSERT INTO schema_version(version) VALUES(?)")->bind(1, static_cast<std::int64_t>(steps.size())).run();
    connection->commit();
    createdHere = current == 0;
  } catch (...) {
    // Rolled back before release, so that a healthy connection is idle again and can return to the
    // pool.
    connection->rollback();
    release(std::move(connection));
    throw;
  }
  release(std::move(connection));
}

}  // namespace brinzola::service
