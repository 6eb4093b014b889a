/*
 * Starts a service process for each test and turns the tests' calls into form posts, page requests
 * and admin commands against it. SetUp picks the store first, and both the service and the admin
 * commands get their options from it, so they work on the same data. The free functions take the
 * process to talk to, which lets a test address a peer; the fixture's methods pass its own
 * service. Members are destroyed in reverse order, so the service stops before its database is
 * dropped and its folder removed.
 */
#include "service_fixture.h"

#include "credentials.h"

#include <cstdlib>

namespace servicetest {

std::string marksText(const std::string& code, const std::vector<std::pair<std::string, std::string>>& tasks) {
  // Created as an array so that an empty task list is written as [] and not as null. The ordered
  // type keeps book_ID ahead of task in the text.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& [task, mark] : tasks) list.push_back({{"task_ID", task}, {"mark", mark}});
  return nlohmann::ordered_json{{"books", {{{"book_ID", code}, {"task", list}}}}}.dump();
}

void ServiceTest::SetUp() {
  // The password must be in the environment before the process is started, since the child
  // inherits it at that moment. The scratch database must also exist by then, because startPeer
  // reads its address.
  setenv("BRINZOLA_DEMO_PASSWORD", kDemoPassword, 1);
  scratch = ScratchDatabase::createIfConfigured();
  service = startPeer({"--demo", "--demo-content", (tmp.path / "no-content").string()});
}

void ServiceTest::restartService(const std::vector<std::string>& extra) {
  // The old process is stopped before the new one starts; plain assignment would let both run for
  // a while. The options given here replace those of SetUp, so --demo is not repeated.
  service.reset();
  service = startPeer(extra);
}

std::unique_ptr<ServiceProcess> ServiceTest::startPeer(const std::vector<std::string>& extra) {
  std::vector<std::string> options = storeOptions(scratch.get());
  options.insert(options.end(), extra.begin(), extra.end());
  return std::make_unique<ServiceProcess>(data(), options);
}

httplib::Result ServiceTest::getBooks(const std::string& login, const std::string& pass, const std::string& imei,
                                      const std::string& path) {
  return service->client().Get(
      path, httplib::Params{{"login", login}, {"pass", pass}, {"imei", imei}, {"os", "windows-10"}}, httplib::Headers{});
}

nlohmann::json ServiceTest::catalogue(const std::string& login, const std::string& pass, const std::string& imei) {
  auto res = getBooks(login, pass, imei);
  if (!res) throw std::runtime_error("no answer");
  // A wrong status is recorded as a test failure but does not stop here, so the parse below may
  // still throw on a body that is not JSON.
  EXPECT_EQ(res->status, 200);
  return nlohmann::json::parse(res->body);
}

bool homePageGreets(const ServiceProcess& to, const std::string& login, const std::string& passHash) {
  const auto page = to.client().Get("/", httplib::Params{{"login", login}, {"pass_hash", passHash}}, httplib::Headers{});
  if (!page || page->status != 200) throw std::runtime_error("no home page");
  return page->body.find("<b>" + login + "</b>") != std::string::npos;
}

std::string ServiceTest::linkPassHash(const std::string& login, const std::string& pass) {
  // Sends a catalogue request to learn the salt, so the login and password must be accepted by the
  // service.
  return brinzola::service::md5Hex(catalogue(login, pass).at("SALT").get<std::string>() + pass);
}

httplib::Result postCheck(const ServiceProcess& to, const std::string& login, const std::string& pass,
                          const std::string& imei, const std::string& text, const std::string& logout) {
  return to.client().Post(
      "/bookreader/check-uncript",
      httplib::Params{{"login", login}, {"pass", pass}, {"imei", imei}, {"text", text}, {"logout", logout}});
}

httplib::Result postUpload(const ServiceProcess& to, const std::string& login, const std::string& pass,
                           const std::string& imei, const std::string& text) {
  return to.client().Post("/bookreader/update-uncript",
                          httplib::Params{{"login", login}, {"pass", pass}, {"imei", imei}, {"text", text}});
}

httplib::Result ServiceTest::check(const std::string& login, const std::string& pass, const std::string& imei,
                                   const std::string& text, const std::string& logout) {
  return postCheck(*service, login, pass, imei, text, logout);
}

nlohmann::json ServiceTest::checkJson(const std::string& login, const std::string& pass, const std::string& imei,
                                      const std::string& text) {
  auto res = check(login, pass, imei, text);
  if (!res) throw std::runtime_error("no answer");
  EXPECT_EQ(res->status, 200) << res->body;
  return nlohmann::json::parse(res->body);
}

httplib::Result ServiceTest::upload(const std::string& login, const std::string& pass, const std::string& imei,
                                    const std::string& text) {
  return postUpload(*service, login, pass, imei, text);
}

CommandResult ServiceTest::admin(std::vector<std::string> args, const std::string& input) {
  const auto store = storeOptions(scratch.get());
  args.insert(args.begin(), store.begin(), store.end());
  // Inserted last so that it ends up first: admin --data <folder>, then the store options, then
  // the command itself.
  args.insert(args.begin(), {"admin", "--data", data().string()});
  return runService(args, input);
}

// An absent book, task or field gives the same empty string. A field that is present must hold
// text, as a JSON number would throw.
std::string markIn(const nlohmann::json& copy, const std::string& code, const std::string& task, const char* field) {
  for (const auto& book : copy.at("books"))
    if (book.at("book_ID") == code)
      for (const auto& t : book.at("task"))
        if (t.at("task_ID") == task && t.contains(field)) return t.at(field).get<std::string>();
  return {};
}

}  // namespace servicetest
