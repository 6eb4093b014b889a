#pragma once
// The store a test's service runs on: the SQLite file of its data folder, or, when
// BRINZOLA_TEST_POSTGRESQL_HOST names the socket folder of a test cluster (postgresql-cluster),
// a PostgreSQL database of its own, created for the test and dropped after it.
#include <memory>
#include <string>
#include <vector>

namespace servicetest {

class ScratchDatabase {
 public:
  // None when the tests run on SQLite.
  static std::unique_ptr<ScratchDatabase> createIfConfigured();
  ScratchDatabase(const std::string& host);
  ~ScratchDatabase();
  ScratchDatabase(const ScratchDatabase&) = delete;
  ScratchDatabase& operator=(const ScratchDatabase&) = delete;

  const std::string& url() const { return url_; }

 private:
  std::string host;
  std::string name;
  std::string url_;
};

// The options that put a service or admin command on the test's store: none for SQLite.
std::vector<std::string> storeOptions(const ScratchDatabase* database);

}  // namespace servicetest
