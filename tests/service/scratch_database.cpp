#include "scratch_database.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

namespace servicetest {

namespace {

std::string clusterUrl(const std::string& host, const std::string& database) {
  return "postgresql:///" + database + "?host=" + host + "&user=brinzola";
}

// Runs one command on the cluster's maintenance database (CREATE and DROP DATABASE cannot run in
// a transaction, so they go by themselves).
void administer(const std::string& host, const std::string& sql) {
  PGconn* connection = PQconnectdb(clusterUrl(host, "postgres").c_str());
  if (PQstatus(connection) != CONNECTION_OK) {
    std::string message = PQerrorMessage(connection);
    PQfinish(connection);
    throw std::runtime_error("test cluster at " + host + ": " + message);
  }
  PGresult* result = PQexec(connection, sql.c_str());
  const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
  std::string message = ok ? "" : PQresultErrorMessage(result);
  PQclear(result);
  PQfinish(connection);
  if (!ok) throw std::runtime_error(sql + ": " + message);
}

}  // namespace

std::unique_ptr<ScratchDatabase> ScratchDatabase::createIfConfigured() {
  const char* host = std::getenv("BRINZOLA_TEST_POSTGRESQL_HOST");
  if (!host || !*host) return nullptr;
  return std::make_unique<ScratchDatabase>(host);
}

ScratchDatabase::ScratchDatabase(const std::string& host) : host(host) {
  static std::atomic<int> counter{0};
  name = "test_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
  administer(host, "CREATE DATABASE " + name);
  url_ = clusterUrl(host, name);
}

ScratchDatabase::~ScratchDatabase() {
  try {
    administer(host, "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
  } catch (const std::exception&) {
    // The cluster goes away at the end of the run with everything in it.
  }
}

std::vector<std::string> storeOptions(const ScratchDatabase* database) {
  if (!database) return {};
  return {"--database", database->url()};
}

}  // namespace servicetest
