// Two service processes on one store (the same PostgreSQL database, or the same SQLite file):
// what one writes the other reads, though both keep what they read, concurrent improvements of one mark keep the best, and a new
// password set by the admin command stops the old one in both at once.
#include "service_fixture.h"

#include <thread>

namespace servicetest {
namespace {

using nlohmann::json;

json answerOf(const httplib::Result& res) {
  if (!res) throw std::runtime_error("no answer");
  EXPECT_EQ(res->status, 200) << res->body;
  return json::parse(res->body);
}

std::vector<std::string> collectionsIn(const json& catalogue) {
  std::vector<std::string> codes;
  for (const auto& [key, value] : catalogue.items())
    if (!key.empty() && std::isdigit(static_cast<unsigned char>(key[0]))) codes.push_back(key);
  return codes;
}

json catalogueThrough(const ServiceProcess& to) {
  return answerOf(to.client().Get("/bookreader/get-books/",
                                  httplib::Params{{"login", kDemoLogin}, {"pass", kDemoPassword}, {"imei", "dev-1"},
                                                  {"os", "linux"}},
                                  httplib::Headers{}));
}

TEST_F(ServiceTest, WhatOneProcessWritesTheOtherReads) {
  const auto peer = startPeer();
  const auto checkThrough = [](const ServiceProcess& to) {
    return answerOf(postCheck(to, kDemoLogin, kDemoPassword, "dev-2", R"({"books": []})"));
  };
  // Both keep the account's results once checked; a mark or homework written through one process
  // or the admin command reaches both at once.
  for (const ServiceProcess* process : {service.get(), peer.get()})
    EXPECT_EQ(markIn(checkThrough(*process), "9002", "900211"), "");
  EXPECT_EQ(answerOf(postUpload(*service, kDemoLogin, kDemoPassword, "dev-1", marksText("9002", {{"900211", "3"}})))
                .at("stored"),
            1);
  for (const ServiceProcess* process : {service.get(), peer.get()})
    EXPECT_EQ(markIn(checkThrough(*process), "9002", "900211"), "3");
  ASSERT_EQ(admin({"homework", "set", kDemoLogin, "9002", "900211", "7"}).exitCode, 0);
  for (const ServiceProcess* process : {service.get(), peer.get()})
    EXPECT_EQ(markIn(checkThrough(*process), "9002", "900211", "home"), "7");
  ASSERT_EQ(admin({"homework", "clear", kDemoLogin, "9002", "900211"}).exitCode, 0);
  for (const ServiceProcess* process : {service.get(), peer.get()})
    EXPECT_EQ(markIn(checkThrough(*process), "9002", "900211", "home"), "");

  // Both keep built catalogues; a grant taken away through the admin command reaches both.
  EXPECT_EQ(collectionsIn(catalogueThrough(*service)), collectionsIn(catalogueThrough(*peer)));
  ASSERT_EQ(admin({"revoke", kDemoLogin, "9003"}).exitCode, 0);
  for (const ServiceProcess* process : {service.get(), peer.get()})
    EXPECT_EQ(collectionsIn(catalogueThrough(*process)), (std::vector<std::string>{"9001", "9002"}));
}

TEST_F(ServiceTest, ConcurrentImprovementsThroughTwoProcessesKeepTheBest) {
  const auto peer = startPeer();
  const std::vector<std::string> tasks = {"900211", "900212", "900221"};
  // Each client sends every task's marks in its own order; one of them sends the 4s.
  std::vector<std::thread> clients;
  for (int client = 0; client < 6; ++client)
    clients.emplace_back([&, client] {
      const ServiceProcess& to = client % 2 ? *peer : *service;
      for (int round = 0; round < 3; ++round) {
        std::vector<std::pair<std::string, std::string>> marks;
        for (const auto& task : tasks) marks.push_back({task, std::to_string(2 + (client + round) % 3)});
        if (client % 3) std::reverse(marks.begin(), marks.end());
        const auto res = postUpload(to, kDemoLogin, kDemoPassword, "dev-" + std::to_string(client),
                                    marksText("9002", marks));
        EXPECT_TRUE(res && res->status == 200) << (res ? res->body : "no answer");
      }
    });
  for (auto& client : clients) client.join();
  for (const ServiceProcess* process : {service.get(), peer.get()}) {
    const json copy = answerOf(postCheck(*process, kDemoLogin, kDemoPassword, "dev-1", marksText("9002", {{"900211", "2"}})));
    for (const auto& task : tasks) EXPECT_EQ(markIn(copy, "9002", task), "4") << task;
  }
}

TEST_F(ServiceTest, NewPasswordStopsTheOldOneInEveryProcessAtOnce) {
  const auto peer = startPeer();
  const std::string empty = R"({"books": []})";
  // Both have checked (and remembered) the old password.
  for (const ServiceProcess* process : {service.get(), peer.get()})
    ASSERT_EQ(postCheck(*process, kDemoLogin, kDemoPassword, "dev-1", empty)->status, 200);
  ASSERT_EQ(admin({"set-password", kDemoLogin}, "a-new-password\n").exitCode, 0);
  for (const ServiceProcess* process : {service.get(), peer.get()}) {
    EXPECT_EQ(postCheck(*process, kDemoLogin, kDemoPassword, "dev-1", empty)->status, 403);
    EXPECT_EQ(postCheck(*process, kDemoLogin, "a-new-password", "dev-1", empty)->status, 200);
  }
}

}  // namespace
}  // namespace servicetest
