// The admin command round trip, collection import, and the database it leaves behind.
#include "service_fixture.h"

#include "demo_seed.h"
#include "migrations.h"

#include <sqlite3.h>

#include <fstream>

namespace servicetest {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Changes accounts, grants, homework and collections by running admin commands, then checks the
// result from outside: through the running service's catalogue, check and cover answers, or by
// reading the SQLite file directly. The commands and the service work on the same store, so a
// change has to show in the next answer without a restart. Steps inside a test build on each
// other, since later ones use the account, marks and devices that earlier ones left. Refused
// commands are judged both by their exit code and by what they must leave untouched.
TEST_F(ServiceTest, AdminRoundTrip) {
  // The login is given in mixed case and looked up in lower case afterwards, so it has to be
  // normalised when stored. The password comes through the input, not the arguments.
  auto r = admin({"add-account", "Teacher.Pupil@School.UA"}, "first-pass\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string login = "teacher.pupil@school.ua";
  EXPECT_EQ(catalogue(login, "first-pass").at("CURRENT_USER"), login);

  // Two ways to open a collection are tried side by side: 9003 by a grant to this login, 9002 by
  // making it free to everyone. The guest request below can therefore see 9002.
  EXPECT_EQ(admin({"grant", login, "9003"}).exitCode, 0);
  EXPECT_EQ(admin({"free", "9002", "on"}).exitCode, 0);
  json answer = catalogue(login, "first-pass");
  EXPECT_TRUE(answer.contains("9001") && answer.contains("9002") && answer.contains("9003"));
  EXPECT_TRUE(catalogue("", "").contains("9002"));
  EXPECT_EQ(admin({"revoke", login, "9003"}).exitCode, 0);
  EXPECT_EQ(admin({"free", "9002", "off"}).exitCode, 0);
  // 9002 was never granted to this account, so ending its free state is enough to take it away
  // again.
  answer = catalogue(login, "first-pass");
  EXPECT_FALSE(answer.contains("9002") || answer.contains("9003"));

  // Homework is set on 900121 while the mark goes to 900111, so the results listing must show one
  // row with only a mark and one with only homework.
  EXPECT_EQ(admin({"homework", "set", login, "9001", "900121"}).exitCode, 0);
  checkJson(login, "first-pass", "dev-t", marksText("9001", {{"900111", "3"}}));
  EXPECT_EQ(markIn(checkJson(login, "first-pass", "dev-t"), "9001", "900121", "home"), "1");
  const auto results = admin({"results", login});
  // A value that is not set prints as "-", which keeps the number of tab-separated fields the same
  // in each row.
  EXPECT_EQ(results.out, "9001\t900111\tmark=3\thome=-\n9001\t900121\tmark=-\thome=1\n");
  EXPECT_EQ(admin({"homework", "clear", login, "9001", "900121"}).exitCode, 0);
  EXPECT_EQ(markIn(checkJson(login, "first-pass", "dev-t"), "9001", "900121", "home"), "");
  // No command registered dev-t: it is listed because the check requests above named it.
  EXPECT_NE(admin({"devices", login}).out.find("dev-t\t"), std::string::npos);

  // Read before the password changes, as the old salt is needed for the comparison at the end.
  const std::string oldSalt = catalogue(login, "first-pass").at("SALT");
  const fs::path passwordFile = tmp.path / "password";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the command reads it.
  std::ofstream(passwordFile) << "second-pass\n";
  EXPECT_EQ(admin({"set-password", login, "--password-file", passwordFile.string()}).exitCode, 0);
  // A successful answer has no PRIZNAK, so value() with a default turns an accepted old password
  // into a failed check instead of an exception.
  EXPECT_EQ(catalogue(login, "first-pass").value("PRIZNAK", ""), "1");
  const json renewed = catalogue(login, "second-pass");
  EXPECT_EQ(renewed.at("CURRENT_USER"), login);
  EXPECT_NE(renewed.at("SALT"), oldSalt);
}

TEST_F(ServiceTest, AdminRefusesBadInputAndChangesNothing) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    int exitCode;
  };
  // Exit code 2 goes with a command that is malformed in itself: a password among the arguments, a
  // code like "12x", a word other than on or off, an unknown command. Exit code 1 goes with a
  // well-formed one refused for its values, such as a short password, a taken login or collection
  // 4242.
  const Case cases[] = {
      {{"add-account", "x@y.ua", "password-on-command-line"}, "", 2},
      {{"add-account", "x@y.ua"}, "", 1},
      {{"add-account", "x@y.ua"}, "short\n", 1},
      {{"add-account", "not-an-email"}, "long-enough\n", 1},
      {{"add-account", kDemoLogin}, "long-enough\n", 1},
      {{"set-password", "nobody@y.ua"}, "long-enough\n", 1},
      {{"grant", kDemoLogin, "4242"}, "", 1},
      {{"grant", kDemoLogin, "12x"}, "", 2},
      {{"free", "9002", "maybe"}, "", 2},
      {{"homework", "set", "nobody@y.ua", "9001", "1"}, "", 1},
      {{"frobnicate"}, "", 2},
  };
  for (const Case& c : cases) {
    const auto r = admin(c.args, c.input);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0] << ": " << r.err;
  }
  EXPECT_EQ(catalogue("x@y.ua", "long-enough").value("PRIZNAK", ""), "1");
  // One case tried to add the demo login again with another password; the old password must still
  // open the account.
  EXPECT_EQ(catalogue(kDemoLogin, kDemoPassword).at("CURRENT_USER"), kDemoLogin);
}

TEST_F(ServiceTest, ImportTakesTopicsFromThePackageAndServesTheCover) {
  const fs::path source = tmp.path / "source";
  brinzola::service::writeBuiltInCollections(source);
  std::ofstream(source / "cover.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="2" height="2"/>)";
  // The metadata gives no topics and no task count, so the values expected below can only come
  // from the package. The cover and package are named relative to the metadata file's folder, and
  // SUBJECT_NAME supplies the names for subject 7.
  std::ofstream(source / "777.json") << json{{"code", 777},
                                             {"NAME", "Природознавство"},
                                             {"PREDMET_ID", 7},
                                             {"SUBJECT_NAME", {{"en", "Nature"}, {"uk", "Природа"}}},
                                             {"YEAR", {3}},
                                             {"VERSION", 2.5},
                                             {"HACK", "5"},
                                             {"free", true},
                                             {"cover", "cover.svg"},
                                             {"package", "9002.zip"}}
                                            .dump();
  const auto r = admin({"import", (source / "777.json").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;

  const json answer = catalogue("", "");
  const json& record = answer.at("777");
  EXPECT_EQ(record.at("TOPICS"), (json{{"1", "Букви"}, {"2", "Склади"}}));
  EXPECT_EQ(record.at("TASK_COUNT"), 4);
  EXPECT_EQ(record.at("VERSION"), 2.5);
  // PREDMET_ID was written as the number 7 but is served as a string, the form in which it serves
  // as a key of SUBJECTS.
  EXPECT_EQ(record.at("PREDMET_ID"), "7");
  EXPECT_EQ(answer.at("SUBJECTS").at("7").at("name").at("uk"), "Природа");
  EXPECT_EQ(answer.at("CLASSES").at("3").at("name").at("en"), "3 grade");
  // The cover is served under the collection's code with the source's extension, so cover.svg
  // becomes 777.svg.
  auto cover = service->client().Get("/covers/777.svg");
  ASSERT_TRUE(cover);
  EXPECT_EQ(cover->get_header_value("Content-Type"), "image/svg+xml");
  // Collections come in "HACK" order: 777 (5) before 9001.
  std::vector<std::string> order;
  for (const auto& [key, value] : answer.items())
    if (std::isdigit(static_cast<unsigned char>(key[0]))) order.push_back(key);
  EXPECT_EQ(order, (std::vector<std::string>{"777", "9001"}));
}

TEST_F(ServiceTest, ImportRefusesBrokenMetadataAndPackages) {
  const fs::path source = tmp.path / "broken";
  fs::create_directories(source);
  std::ofstream(source / "empty.zip") << "not a zip";
  // Each entry spoils one thing: no code, grade 12, a subject 99 without names, a package that is
  // not a zip, no package at all.
  const std::pair<const char*, json> cases[] = {
      {"no-code", json{{"NAME", "x"}, {"PREDMET_ID", "1"}, {"YEAR", {1}}}},
      {"bad-year", json{{"code", 5}, {"NAME", "x"}, {"PREDMET_ID", "1"}, {"YEAR", {12}}}},
      {"unknown-subject", json{{"code", 5}, {"NAME", "x"}, {"PREDMET_ID", "99"}, {"YEAR", {1}}}},
      {"not-a-zip", json{{"code", 5}, {"NAME", "x"}, {"PREDMET_ID", "1"}, {"YEAR", {1}}, {"package", "empty.zip"}}},
      {"no-package", json{{"code", 5}, {"NAME", "x"}, {"PREDMET_ID", "1"}, {"YEAR", {1}}}},
  };
  for (const auto& [name, meta] : cases) {
    std::ofstream(source / (std::string(name) + ".json")) << meta.dump();
    const auto r = admin({"import", (source / (std::string(name) + ".json")).string()});
    EXPECT_EQ(r.exitCode, 1) << name;
    EXPECT_FALSE(r.err.empty()) << name;
  }
  // A refused import must not leave its package behind under code 5, which four of the five cases
  // use.
  EXPECT_FALSE(fs::exists(data() / "packages" / "5.zip"));
  EXPECT_FALSE(catalogue(kDemoLogin, kDemoPassword).contains("5"));
}

TEST_F(ServiceTest, DatabaseIsVersionedAndInWalMode) {
  if (onPostgresql()) GTEST_SKIP() << "the SQLite file's own settings";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((data() / "brinzola.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  // Returns the first column of the first row as text, so the SQL must yield a row whose value is
  // not null. The text belongs to the statement and is copied into the string before the finalize
  // frees it.
  const auto single = [&](const char* sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    sqlite3_step(st);
    std::string value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return value;
  };
  // WAL mode is stored in the database file itself, so this separate read-only connection sees it
  // too.
  EXPECT_EQ(single("PRAGMA journal_mode"), "wal");
  // The schema version equals the number of migrations, so a migration that was not applied would
  // show here.
  EXPECT_EQ(single("PRAGMA user_version"), std::to_string(brinzola::service::sqliteMigrations().size()));
  EXPECT_EQ(single("SELECT count(*) FROM accounts WHERE password_hash LIKE '$argon2id$%'"), "1");
  EXPECT_EQ(single("SELECT count(*) FROM accounts WHERE password_hash LIKE '%test-demo-pass%'"), "0");
  sqlite3_close(db);
}

}  // namespace
}  // namespace servicetest

namespace servicetest {
namespace {

TEST_F(ServiceTest, SecondServiceOnTheSamePortRefusesToStart) {
  // The second service gets a data folder of its own, so the taken port is what stops it and not a
  // clash over the data.
  const auto second = runService({"--listen", "127.0.0.1:" + std::to_string(service->port()), "--data",
                                  (tmp.path / "second").string()});
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_NE(second.err.find("cannot listen"), std::string::npos) << second.err;
}

}  // namespace
}  // namespace servicetest
