// The pass hash of the links to the web pages is kept sealed with a key file of the data folder:
// neither the SQLite file nor the PostgreSQL rows hold it in the clear, however the account came
// (demo seed, registration, admin command, new password); a store of an older service, whose pass
// hashes are in the clear, is sealed when processes start on it, even two at once, and its links
// still work; a store under another data folder's key is refused.
#include "credentials.h"
#include "file_io.h"
#include "migrations.h"
#include "service_fixture.h"

#include <libpq-fe.h>
#include <sodium.h>
#include <sqlite3.h>

#include <future>

namespace servicetest {
namespace {

namespace fs = std::filesystem;
using brinzola::service::md5Hex;
using brinzola::service::readFile;

// The schema steps an older service knew, before the pass hashes were sealed.
constexpr std::size_t kStepsBeforeSealing = 3;

struct Credentials {
  std::string login;
  std::string password;
};

// Every row of every table of a PostgreSQL database, as text.
std::string postgresqlRows(const std::string& url) {
  PGconn* connection = PQconnectdb(url.c_str());
  if (PQstatus(connection) != CONNECTION_OK) {
    const std::string message = PQerrorMessage(connection);
    PQfinish(connection);
    throw std::runtime_error(message);
  }
  const auto column = [&](const std::string& sql) {
    PGresult* result = PQexec(connection, sql.c_str());
    std::vector<std::string> values;
    for (int row = 0; row < PQntuples(result); ++row) values.emplace_back(PQgetvalue(result, row, 0));
    PQclear(result);
    return values;
  };
  std::string rows;
  for (const auto& table : column("SELECT table_name FROM information_schema.tables WHERE table_schema = 'public'"))
    for (const auto& row : column("SELECT t::text FROM \"" + table + "\" t")) rows += table + row + '\n';
  PQfinish(connection);
  return rows;
}

// What the store holds: the bytes of the SQLite database and its log, or the PostgreSQL rows.
std::string storeContents(const fs::path& data, const ScratchDatabase* postgresql) {
  if (postgresql) return postgresqlRows(postgresql->url());
  std::string bytes;
  for (const auto& entry : fs::directory_iterator(data))
    if (entry.path().filename().string().starts_with("brinzola.sqlite3")) bytes += readFile(entry.path());
  return bytes;
}

void expectKeyFileApart(const fs::path& data, const std::string& contents) {
  const fs::path key = data / "pass-hash.key";
  ASSERT_TRUE(fs::exists(key));
  EXPECT_EQ(fs::status(key).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(contents.find(readFile(key)), std::string::npos) << "the store holds the key";
}

std::string argon2Hash(const std::string& password) {
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw std::runtime_error("argon2id");
  return hash;
}

std::string saltOf(std::size_t account) { return "0ld5a17" + std::to_string(account); }

std::string removedPassHash(std::size_t account) { return md5Hex("removed account " + std::to_string(account)); }
constexpr std::size_t kRemovedAccounts = 30;

// A store as an older service left it: its schema, accounts whose pass hashes are in the clear, and
// the rows of accounts removed since (more than a page of them), whose pass hashes linger in the
// free pages of the SQLite file (as SQLite leaves them where it is built without secure deletion).
void writeOldStore(const fs::path& data, const ScratchDatabase* postgresql, const std::vector<Credentials>& accounts) {
  const auto& steps = postgresql ? brinzola::service::postgresqlMigrations() : brinzola::service::sqliteMigrations();
  std::string sql = postgresql ? "" : "PRAGMA journal_mode=WAL; PRAGMA secure_delete=OFF;";
  for (std::size_t i = 0; i < kStepsBeforeSealing; ++i) sql += steps[i];
  sql += postgresql ? "CREATE TABLE schema_version(version INTEGER NOT NULL); INSERT INTO schema_version VALUES(3);"
                    : "PRAGMA user_version=3;";
  const std::string insert = "INSERT INTO accounts(login, salt, password_hash, pass_hash, created_at) VALUES('";
  const std::string removedHash = argon2Hash("removed");
  for (std::size_t i = 0; i < kRemovedAccounts; ++i)
    sql += insert + "removed" + std::to_string(i) + "@brinzola.local', 'salt', '" + removedHash + "', '" +
           removedPassHash(i) + "', 0);";
  for (std::size_t i = 0; i < accounts.size(); ++i)
    sql += insert + accounts[i].login + "', '" + saltOf(i) + "', '" + argon2Hash(accounts[i].password) + "', '" +
           md5Hex(saltOf(i) + accounts[i].password) + "', 0);";
  sql += "DELETE FROM accounts WHERE login LIKE 'removed%';";
  if (postgresql) {
    PGconn* connection = PQconnectdb(postgresql->url().c_str());
    PGresult* result = PQexec(connection, sql.c_str());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    const std::string message = PQresultErrorMessage(result);
    PQclear(result);
    PQfinish(connection);
    if (!ok) throw std::runtime_error(message);
    return;
  }
  fs::create_directories(data);
  sqlite3* db = nullptr;
  char* message = nullptr;
  const bool ok = sqlite3_open((data / "brinzola.sqlite3").c_str(), &db) == SQLITE_OK &&
                  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
  const std::string error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  sqlite3_close(db);
  if (!ok) throw std::runtime_error(error);
}

TEST_F(ServiceTest, TheStoreHoldsNoPassHashInTheClearAndNotItsKey) {
  // An account of each way in: the demo seed given a new password, registration, the admin command.
  const std::string replaced = linkPassHash(kDemoLogin, kDemoPassword);
  ASSERT_EQ(admin({"set-password", kDemoLogin}, "renewed-password\n").exitCode, 0);
  const auto registered = service->client().Post(
      "/auth/pupil.php", httplib::Params{{"login", "pupil@brinzola.local"}, {"password", "pupil-password"},
                                         {"password2", "pupil-password"}});
  ASSERT_TRUE(registered && registered->status == 201);
  ASSERT_EQ(admin({"add-account", "teacher@brinzola.local"}, "teacher-password\n").exitCode, 0);

  const Credentials accounts[] = {{kDemoLogin, "renewed-password"},
                                  {"pupil@brinzola.local", "pupil-password"},
                                  {"teacher@brinzola.local", "teacher-password"}};
  const std::string contents = storeContents(data(), scratch.get());
  for (const auto& [login, password] : accounts) {
    const std::string salt = catalogue(login, password).at("SALT");
    const std::string passHash = md5Hex(salt + password);
    EXPECT_TRUE(homePageGreets(*service, login, passHash)) << login;
    EXPECT_NE(contents.find(salt), std::string::npos) << "the account's row is read: " << login;
    EXPECT_EQ(contents.find(passHash), std::string::npos) << login;
  }
  EXPECT_FALSE(homePageGreets(*service, kDemoLogin, replaced)) << "the link of the password replaced";
  EXPECT_EQ(contents.find(replaced), std::string::npos);
  expectKeyFileApart(data(), contents);
}

TEST_F(ServiceTest, AStoreOfClearPassHashesIsSealedByProcessesStartingAtOnceAndItsLinksStillWork) {
  service.reset();
  const fs::path old = tmp.path / "old";
  fs::create_directories(old);
  const auto database = scratch ? std::make_unique<ScratchDatabase>(std::getenv("BRINZOLA_TEST_POSTGRESQL_HOST"))
                                : nullptr;
  const std::vector<Credentials> accounts = {{"first@brinzola.local", "first-password"},
                                             {"second@brinzola.local", "second-password"}};
  writeOldStore(old, database.get(), accounts);
  const auto start = [&] { return std::make_unique<ServiceProcess>(old, storeOptions(database.get())); };

  const auto servesTheLinks = [&](const ServiceProcess& process) {
    for (std::size_t i = 0; i < accounts.size(); ++i) {
      const auto& [login, password] = accounts[i];
      EXPECT_TRUE(homePageGreets(process, login, md5Hex(saltOf(i) + password))) << login;
      EXPECT_FALSE(homePageGreets(process, login, md5Hex(saltOf(i) + "wrong-password"))) << login;
      const auto signIn = process.client().Get(
          "/bookreader/get-books/", httplib::Params{{"login", login}, {"pass", password}, {"imei", "d"}, {"os", "x"}},
          httplib::Headers{});
      ASSERT_TRUE(signIn);
      EXPECT_EQ(nlohmann::json::parse(signIn->body).value("CURRENT_USER", ""), login);
    }
  };
  {
    auto first = std::async(std::launch::async, start);
    auto second = std::async(std::launch::async, start);
    const std::unique_ptr<ServiceProcess> processes[] = {first.get(), second.get()};
    for (const auto& process : processes) servesTheLinks(*process);
  }
  const std::string contents = storeContents(old, database.get());
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    EXPECT_NE(contents.find(saltOf(i)), std::string::npos) << "the account's row is read";
    EXPECT_EQ(contents.find(md5Hex(saltOf(i) + accounts[i].password)), std::string::npos) << accounts[i].login;
  }
  for (std::size_t i = 0; i < kRemovedAccounts; ++i)
    EXPECT_EQ(contents.find(removedPassHash(i)), std::string::npos) << "removed account " << i;
  expectKeyFileApart(old, contents);
  // The next start finds nothing left to seal and opens what the first sealed.
  servesTheLinks(*start());
}

TEST_F(ServiceTest, AStoreIsRefusedUnderAnotherKeyAndServesAgainWithItsOwn) {
  const std::string passHash = linkPassHash(kDemoLogin, kDemoPassword);
  service.reset();
  // The store moved to a data folder without its key (on PostgreSQL: shared with another folder).
  const fs::path elsewhere = tmp.path / "elsewhere";
  fs::create_directories(elsewhere);
  if (!onPostgresql())
    for (const auto& entry : fs::directory_iterator(data()))
      if (entry.path().filename().string().starts_with("brinzola.sqlite3"))
        fs::copy_file(entry.path(), elsewhere / entry.path().filename());
  const std::vector<std::string> store = storeOptions(scratch.get());
  std::vector<std::string> results = {"admin", "--data", elsewhere.string()};
  results.insert(results.end(), store.begin(), store.end());
  results.insert(results.end(), {"results", kDemoLogin});
  const auto refused = runService(results);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("sealed with another key"), std::string::npos) << refused.err;
  try {
    ServiceProcess started(elsewhere, store);
    ADD_FAILURE() << "a service started under another key";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("sealed with another key"), std::string::npos) << e.what();
  }

  fs::copy_file(data() / "pass-hash.key", elsewhere / "pass-hash.key", fs::copy_options::overwrite_existing);
  EXPECT_EQ(runService(results).exitCode, 0);
  EXPECT_TRUE(homePageGreets(ServiceProcess(elsewhere, store), kDemoLogin, passHash));
}

}  // namespace
}  // namespace servicetest
