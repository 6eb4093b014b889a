#pragma once
// The PostgreSQL store: a bounded pool of libpq connections to one database, which several service
// processes may share. Statements are prepared once per connection; values travel as text. Reads
// run on a repeatable-read snapshot, writes at read committed: every write the service makes is a
// single statement whose outcome does not depend on an earlier read (upserts that keep the better
// value), so concurrent writers from any process need no lock of ours.
#include "database.h"
#include "work_gate.h"

#include <mutex>
#include <string>
#include <vector>

struct pg_conn;

namespace brinzola::service {

class PostgresqlDatabase : public Database {
 public:
  PostgresqlDatabase(std::string url, PassHashKey passHashKey, std::size_t maxConnections);
  ~PostgresqlDatabase() override;
  void continueIdentities(Transaction& tx) override;
  bool remote() const override { return true; }

 protected:
  std::unique_ptr<Connection> acquire() override;
  void release(std::unique_ptr<Connection> connection) override;

 private:
  pg_conn* connect();
  void migrate();

  std::string url;
  std::size_t maxConnections;
  // One slot per connection, open or yet to be opened: a request waits for a slot in order of
  // arrival, so none waits for long while others come and go.
  WorkGate slots;
  std::mutex poolMutex;
  std::vector<std::unique_ptr<Connection>> idle;
};

}  // namespace brinzola::service
