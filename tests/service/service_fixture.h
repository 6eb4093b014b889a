#pragma once
// A fresh service with the built-in demo data for each test, on a fresh store (SQLite, or
// PostgreSQL when the test cluster is configured), and the requests the tests send.
#include "database.h"
#include "scratch_database.h"
#include "service_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace servicetest {

inline constexpr const char* kDemoLogin = "demo@brinzola.local";
inline constexpr const char* kDemoPassword = "test-demo-pass";

// {"books": [{"book_ID": code, "task": [{"task_ID": task, "mark": mark}]}]} with text values.
std::string marksText(const std::string& code, const std::vector<std::pair<std::string, std::string>>& tasks);

// Whether the home page that `to` answers for a link with "login" and "pass_hash" greets the account.
bool homePageGreets(const ServiceProcess& to, const std::string& login, const std::string& passHash);

// The account check and the results upload sent to a given service process.
httplib::Result postCheck(const ServiceProcess& to, const std::string& login, const std::string& pass,
                          const std::string& imei, const std::string& text, const std::string& logout = "false");
httplib::Result postUpload(const ServiceProcess& to, const std::string& login, const std::string& pass,
                           const std::string& imei, const std::string& text);

class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // Stops the test's service and starts it again on the same data with `extra` options.
  void restartService(const std::vector<std::string>& extra);
  // Another service process on the same store and data folder.
  std::unique_ptr<ServiceProcess> startPeer(const std::vector<std::string>& extra = {});
  bool onPostgresql() const { return scratch != nullptr; }

  httplib::Result getBooks(const std::string& login, const std::string& pass, const std::string& imei = "dev-1",
                           const std::string& path = "/bookreader/get-books/");
  nlohmann::json catalogue(const std::string& login, const std::string& pass, const std::string& imei = "dev-1");
  // The pass hash the application puts in its links: the MD5 of the catalogue's "SALT" and the password.
  std::string linkPassHash(const std::string& login, const std::string& pass);
  httplib::Result check(const std::string& login, const std::string& pass, const std::string& imei,
                        const std::string& text, const std::string& logout = "false");
  // The answer of a check that must succeed.
  nlohmann::json checkJson(const std::string& login, const std::string& pass, const std::string& imei,
                           const std::string& text = R"({"books": []})");
  httplib::Result upload(const std::string& login, const std::string& pass, const std::string& imei,
                         const std::string& text);
  CommandResult admin(std::vector<std::string> args, const std::string& input = {});
  std::filesystem::path data() const { return tmp.path / "data"; }
  // The test's store, for opening it in the test's own process.
  brinzola::service::StoreLocation store() const { return {{data()}, scratch ? scratch->url() : std::string()}; }

  TempFolder tmp;
  std::unique_ptr<ScratchDatabase> scratch;
  std::unique_ptr<ServiceProcess> service;
};

// The mark the copy holds for a task ("" when none), and its homework value ("" when none).
std::string markIn(const nlohmann::json& copy, const std::string& code, const std::string& task,
                   const char* field = "mark");

}  // namespace servicetest
