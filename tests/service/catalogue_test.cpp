// The catalogue request: guest and account answers, refusals, malformed requests, device records.
#include "service_fixture.h"

#include <regex>

namespace servicetest {
namespace {

using nlohmann::json;

// Sends catalogue requests as a guest, as the demo account and with bad input, and checks the JSON
// that comes back. PRIZNAK tells the outcomes apart: it is absent from a full catalogue, "1" for a
// refused sign-in, and a longer message when the sign-in is held back or the request is malformed.
// Collections sit in the answer under all-digit keys beside fields such as SALT and SUBJECTS, so
// the tests filter the keys before comparing them. The sign-in limit tests restart the service
// with low limits, and their requests must keep their order because each failure counts towards
// the next answer.
std::vector<std::string> collectionKeys(const json& answer) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : answer.items())
    if (!key.empty() && std::all_of(key.begin(), key.end(), ::isdigit)) keys.push_back(key);
  return keys;
}

TEST_F(ServiceTest, GuestGetsTheFreeCollectionsWithEveryField) {
  const json answer = catalogue("", "");
  // Stops the test on a refusal, where the fields read below would be missing and at() would
  // throw.
  ASSERT_FALSE(answer.contains("PRIZNAK"));
  EXPECT_EQ(answer.at("SALT"), "");
  EXPECT_EQ(answer.at("CURRENT_USER"), "");
  EXPECT_EQ(answer.at("PATH"), service->url() + "/packages/");
  ASSERT_EQ(collectionKeys(answer), std::vector<std::string>{"9001"});

  const json& record = answer.at("9001");
  EXPECT_TRUE(record.at("NAME").is_string());
  // PREDMET_ID refers to an entry of SUBJECTS, so it has to be a string that exists there as a
  // key.
  EXPECT_TRUE(answer.at("SUBJECTS").contains(record.at("PREDMET_ID").get<std::string>()));
  EXPECT_EQ(record.at("PICTURES"), service->url() + "/covers/9001.png");
  EXPECT_EQ(record.at("LANG"), "українська");
  // The grades are numbers here, while CLASSES uses the same grades as string keys, so 1 is looked
  // up as "1".
  EXPECT_EQ(record.at("YEAR"), json::array({1}));
  EXPECT_TRUE(record.at("VERSION").is_number());
  EXPECT_EQ(record.at("TASK_COUNT"), 4);
  EXPECT_EQ(record.at("HACK"), "9001");
  // The extra parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(record.at("TOPICS"), (json{{"1", "Лічба"}, {"2", "Форми"}}));
  EXPECT_EQ(answer.at("CLASSES").at("1").at("name"), (json{{"en", "1 grade"}, {"uk", "1 клас"}}));
  EXPECT_EQ(answer.at("SUBJECTS").at("1").at("name"), (json{{"en", "Mathematics"}, {"uk", "Математика"}}));
}

TEST_F(ServiceTest, AccountGetsGrantedCollectionsUnderItsStoredLogin) {
  // Spaces around the login and its letter case are ignored, and the answer carries the stored
  // form, not the one that was typed.
  const json answer = catalogue("  Demo@Brinzola.LOCAL ", kDemoPassword);
  ASSERT_FALSE(answer.contains("PRIZNAK")) << answer.dump();
  EXPECT_EQ(answer.at("CURRENT_USER"), kDemoLogin);
  // An account gets a salt of 32 lower-case hex digits; the guest's is empty.
  EXPECT_TRUE(std::regex_match(answer.at("SALT").get<std::string>(), std::regex("[0-9a-f]{32}")));
  EXPECT_EQ(collectionKeys(answer), (std::vector<std::string>{"9001", "9002", "9003"}));
  EXPECT_EQ(answer.at("9003").at("LANG"), "англійська");
  EXPECT_TRUE(answer.at("CLASSES").contains("2"));
  EXPECT_TRUE(answer.at("SUBJECTS").contains("3"));
}

TEST_F(ServiceTest, AnswersWithAndWithoutTrailingSlash) {
  for (const char* path : {"/bookreader/get-books", "/bookreader/get-books/"}) {
    auto res = getBooks("", "", "dev-1", path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << path;
    EXPECT_TRUE(json::parse(res->body).contains("CLASSES")) << path;
  }
}

TEST_F(ServiceTest, RefusesUnknownLoginsAndWrongPasswords) {
  // An empty password with a login is a failed sign-in and not a guest request, and passwords are
  // case-sensitive although logins are not.
  const std::pair<const char*, const char*> refused[] = {
      {"nobody@brinzola.local", kDemoPassword},
      {kDemoLogin, "wrong-password"},
      {kDemoLogin, ""},
      {kDemoLogin, "TEST-DEMO-PASS"},
  };
  for (const auto& [login, pass] : refused) {
    auto res = getBooks(login, pass);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // The whole body is compared, so an unknown login and a wrong password look the same and
    // nothing else is given away.
    EXPECT_EQ(json::parse(res->body), (json{{"PRIZNAK", "1"}})) << login << " / " << pass;
  }
}

TEST_F(ServiceTest, RepeatedFailedSignInsAreRefusedUncheckedForAWhile) {
  // The limit is set to 3 so that a few requests reach it.
  restartService({"--sign-in-limit", "3"});
  // All three failures still get the ordinary refusal; the hold begins with the request after
  // them.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(catalogue(kDemoLogin, "wrong-password"), (json{{"PRIZNAK", "1"}}));
  // The account's limit is reached: even its right password waits, on every endpoint.
  const json held = catalogue(kDemoLogin, kDemoPassword);
  ASSERT_TRUE(held.contains("PRIZNAK")) << held.dump();
  // A held sign-in gets a text other than "1", so a client can tell waiting from a wrong password.
  EXPECT_NE(held.at("PRIZNAK"), "1");
  auto checked = check(kDemoLogin, kDemoPassword, "dev-1", R"({"books": []})");
  ASSERT_TRUE(checked);
  // The check endpoint reports the hold as 429, which its clients can tell from the 403 of a wrong
  // password.
  EXPECT_EQ(checked->status, 429);
  EXPECT_TRUE(catalogue("", "").contains("CLASSES")) << "guests are not held";

  // The address's limit (five accounts' worth) holds logins it has not tried before.
  for (int i = 0; i < 12; ++i) catalogue("nobody" + std::to_string(i) + "@brinzola.local", "x");
  // With a limit of 3 the address may fail 5 × 3 = 15 times. The three failures on the demo
  // account and the twelve unknown logins make exactly 15, so a login never tried before is held
  // on its first attempt.
  EXPECT_NE(catalogue("someone-new@brinzola.local", "x"), (json{{"PRIZNAK", "1"}}));
}

// Behind a front every request comes from the front's address: the sign-in limits then count the
// client's address that the front adds to X-Forwarded-For (the last one: a client may send its own),
// and only for requests that come from an address named a front.
TEST_F(ServiceTest, BehindAFrontTheSignInLimitsCountTheClientsAddress) {
  // Asks for the catalogue with a password that fails and the given X-Forwarded-For, as if a front
  // had passed the request on.
  const auto catalogueFrom = [this](const std::string& forwardedFor, const std::string& login) {
    const auto res = service->client().Get(
        "/bookreader/get-books/", {{"login", login}, {"pass", "x"}, {"imei", "dev-1"}, {"os", "w"}},
        {{"X-Forwarded-For", forwardedFor}});
    return res ? json::parse(res->body) : json();
  };
  struct Case {
    std::string front;
    bool othersHeld;  // whether a client the limit did not reach is held with the one it did
    std::string logged;  // the address the log shows for the other client
  };
  // The test connects from the loopback address. In the first case that is the named front, so the
  // header decides who the client is; in the second the front is some other address, so the header
  // is ignored and all requests count as one client.
  for (const auto& [front, othersHeld, logged] :
       {Case{"127.0.0.1", false, "198.51.100.8"}, Case{"192.0.2.1", true, "127.0.0.1"}}) {
    // A limit of 1 gives the address 1 × 5 = 5 failures. The loop below uses a new login each
    // time, so no account's own limit gets in the way.
    restartService({"--sign-in-limit", "1", "--front", front});
    // Five failures (the address's limit) from one client, which names a different address itself.
    for (int i = 0; i < 5; ++i)
      catalogueFrom("203.0.113.9, 198.51.100.7", "nobody" + std::to_string(i) + "@brinzola.local");
    // This request carries only the last address of the earlier header and is held at once, so
    // that entry was counted and not the one the client put in front.
    EXPECT_NE(catalogueFrom("198.51.100.7", "new@brinzola.local"), (json{{"PRIZNAK", "1"}})) << front;
    // The same login from the neighbouring address shows that the hold lies on the address: it is
    // let through to the password check when the header counts, and held when both share the
    // loopback address.
    EXPECT_EQ(catalogueFrom("198.51.100.8", "new@brinzola.local") != (json{{"PRIZNAK", "1"}}), othersHeld) << front;
    // The log must name the same client address that the limits count.
    const std::string line = logged + " GET /bookreader/get-books/ 200";
    EXPECT_NE(service->logOnceItHolds(line).find(line), std::string::npos) << front;
  }
}

TEST_F(ServiceTest, MalformedCatalogueRequestsGetAClearErrorAndRecordNothing) {
  struct Case {
    httplib::Params params;
    std::string reason;
  };
  const std::string longKey(200, 'k');
  // The login and password are present but empty, as in a guest request, so only the absent or
  // overlong field can cause the error. Leaving a field out is different from sending it empty.
  const Case cases[] = {
      {{{"login", ""}, {"pass", ""}, {"imei", "dev-x"}}, "Missing field: os"},
      {{{"login", ""}, {"pass", ""}, {"os", "w"}}, "Missing field: imei"},
      {{{"pass", ""}, {"imei", "dev-x"}, {"os", "w"}}, "Missing field: login"},
      {{{"login", ""}, {"pass", ""}, {"imei", longKey}, {"os", "w"}}, "Field too long: imei"},
  };
  for (const Case& c : cases) {
    auto res = service->client().Get("/bookreader/get-books", c.params, httplib::Headers{});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
    // The reason names the field and comes under the same key that holds "1" for a refused
    // sign-in.
    EXPECT_EQ(json::parse(res->body).at("PRIZNAK"), c.reason);
  }
  // A valid request first, so that the account has a device to list.
  catalogue(kDemoLogin, kDemoPassword, "dev-real");
  const auto devices = admin({"devices", kDemoLogin});
  EXPECT_EQ(devices.out.find("dev-x"), std::string::npos);
  EXPECT_EQ(devices.out.find(longKey), std::string::npos);
}

TEST_F(ServiceTest, RecordsTheDeviceOfEveryRequest) {
  catalogue(kDemoLogin, kDemoPassword, "dev-a");
  catalogue("", "", "dev-guest");
  const auto devices = admin({"devices", kDemoLogin});
  ASSERT_EQ(devices.exitCode, 0) << devices.err;
  // The match stops at "first=" because the time after it changes with each run.
  EXPECT_NE(devices.out.find("dev-a\twindows-10\tfirst="), std::string::npos) << devices.out;
  // A guest's device belongs to no account, so it must not turn up in this account's list.
  EXPECT_EQ(devices.out.find("dev-guest"), std::string::npos);
}

}  // namespace
}  // namespace servicetest
