#include "service_fixture.h"

#include <cstdlib>

namespace servicetest {

std::string marksText(const std::string& code, const std::vector<std::pair<std::string, std::string>>& tasks) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& [task, mark] : tasks) list.push_back({{"task_ID", task}, {"mark", mark}});
  return nlohmann::ordered_json{{"books", {{{"book_ID", code}, {"task", list}}}}}.dump();
}

void ServiceTest::SetUp() {
  setenv("BRINZOLA_DEMO_PASSWORD", kDemoPassword, 1);
  service = std::make_unique<ServiceProcess>(
      data(), std::vector<std::string>{"--demo", "--demo-content", (tmp.path / "no-content").string()});
}

httplib::Result ServiceTest::getBooks(const std::string& login, const std::string& pass, const std::string& imei,
                                      const std::string& path) {
  return service->client().Get(
      path, httplib::Params{{"login", login}, {"pass", pass}, {"imei", imei}, {"os", "windows-10"}}, httplib::Headers{});
}

nlohmann::json ServiceTest::catalogue(const std::string& login, const std::string& pass, const std::string& imei) {
  auto res = getBooks(login, pass, imei);
  if (!res) throw std::runtime_error("no answer");
  EXPECT_EQ(res->status, 200);
  return nlohmann::json::parse(res->body);
}

httplib::Result ServiceTest::check(const std::string& login, const std::string& pass, const std::string& imei,
                                   const std::string& text, const std::string& logout) {
  return service->client().Post(
      "/bookreader/check-uncript",
      httplib::Params{{"login", login}, {"pass", pass}, {"imei", imei}, {"text", text}, {"logout", logout}});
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
  return service->client().Post("/bookreader/update-uncript",
                                httplib::Params{{"login", login}, {"pass", pass}, {"imei", imei}, {"text", text}});
}

CommandResult ServiceTest::admin(std::vector<std::string> args, const std::string& input) {
  args.insert(args.begin(), {"admin", "--data", data().string()});
  return runService(args, input);
}

std::string markIn(const nlohmann::json& copy, const std::string& code, const std::string& task, const char* field) {
  for (const auto& book : copy.at("books"))
    if (book.at("book_ID") == code)
      for (const auto& t : book.at("task"))
        if (t.at("task_ID") == task && t.contains(field)) return t.at(field).get<std::string>();
  return {};
}

}  // namespace servicetest
