#pragma once
// The PostgreSQL store: a bounded pool of libpq connections to one database, which several service
// processes may share. Statements are prepared once per connection; values travel as text. Reads
// run on a repeatable-read snapshot, writes at read committed: every write the service makes is a
// single statement whose outcome does not depend on an earlier read (upserts that keep the better
// value), so concurrent writers from any process need no lock of ours.
#include "database.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

struct pg_conn;

namespace brinzola::service {

class PostgresqlDatabase : public Database {
 public:
  PostgresqlDatabase(std::string url, std::size_t maxConnections);
  ~PostgresqlDatabase() override;
  void continueIdentities(Transaction& tx) override;

 protected:
  std::unique_ptr<Connection> acquire() override;
  void release(std::unique_ptr<Connection> connection) override;

 private:
  pg_conn* connect();
  // Hands a connection (none when one was dropped or could not be opened) to the longest waiter,
  // else keeps it idle.
  void giveBack(std::unique_ptr<Connection> connection);
  void migrate();

  std::string url;
  std::size_t maxConnections;
  // A request waiting for a connection while all are in use; connections given back go to the one
  // that has waited longest, so none waits for long while others come and go.
  struct Waiter {
    std::condition_variable handed;
    std::unique_ptr<Connection> connection;
    bool mayOpen = false;  // a connection was dropped: the waiter opens a new one
  };
  std::mutex poolMutex;
  std::deque<Waiter*> waiters;
  std::vector<std::unique_ptr<Connection>> idle;
  std::size_t opened = 0;
};

}  // namespace brinzola::service
