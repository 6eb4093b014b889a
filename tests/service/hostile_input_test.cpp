// Hostile input: every field the service stores takes quotes, SQL, NUL bytes, long and non-UTF-8
// texts and keeps them byte for byte or refuses them with a clear 400, on either store; requests
// over the header and request-line limits get their own clear answers.
#include "accounts.h"
#include "service_fixture.h"

#include <algorithm>

namespace servicetest {
namespace {

using nlohmann::json;

struct Hostile {
  const char* name;
  std::string value;
  bool text;  // UTF-8 without NUL: kept as it is where it fits, else refused
};

const Hostile kHostile[] = {
    {"quotes", "it's \"quoted\" `x`", true},
    {"sql", "'); DROP TABLE devices; --", true},
    {"unicode", "Зошит ☃ 𝄞", true},
    {"nul", std::string("before\0after", 12), false},
    {"not_utf8", "bad \xff\xfe byte", false},
    {"overlong_utf8", "\xc0\xaf", false},
    {"long", std::string(300, 'x'), true},
};

class HostileInputTest : public ServiceTest, public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileInputTest, DeviceFieldsAreKeptVerbatimOrRefused) {
  const Hostile& hostile = GetParam();
  const auto res = service->client().Get(
      "/bookreader/get-books/",
      httplib::Params{{"login", kDemoLogin}, {"pass", kDemoPassword}, {"imei", hostile.value}, {"os", hostile.value}},
      httplib::Headers{});
  ASSERT_TRUE(res);
  const std::string devices = admin({"devices", kDemoLogin}).out;
  const bool kept = hostile.text && hostile.value.size() <= 128;
  if (kept) {
    EXPECT_EQ(res->status, 200) << res->body;
    EXPECT_NE(devices.find(hostile.value + '\t' + hostile.value + '\t'), std::string::npos) << devices;
  } else {
    EXPECT_EQ(res->status, 400);
    EXPECT_TRUE(json::parse(res->body).contains("PRIZNAK")) << res->body;
    EXPECT_EQ(devices, "");
  }

  // A guest's marks are kept under its device key.
  const auto stored = check("", "", hostile.value, marksText("9001", {{"900112", "3"}}));
  ASSERT_TRUE(stored);
  if (kept) {
    EXPECT_EQ(stored->status, 200) << stored->body;
    EXPECT_EQ(markIn(checkJson("", "", hostile.value), "9001", "900112"), "3");
  } else {
    EXPECT_EQ(stored->status, 400) << stored->body;
  }
  // The tables are all there still.
  EXPECT_EQ(markIn(checkJson(kDemoLogin, kDemoPassword, "dev-1"), "9001", "900111", "home"), "1");
}

TEST_P(HostileInputTest, LoginsAndHomeworkAreKeptVerbatimOrRefused) {
  const Hostile& hostile = GetParam();
  std::string login = "a" + hostile.value + "@b.ua";
  std::replace(login.begin(), login.end(), ' ', '_');
  const auto registered = service->client().Post(
      "/auth/pupil.php", httplib::Params{{"login", login}, {"password", "secret-1"}, {"password2", "secret-1"}});
  ASSERT_TRUE(registered);
  if (hostile.text && login.size() <= 254) {
    EXPECT_EQ(registered->status, 201);
    EXPECT_EQ(catalogue(login, "secret-1").at("CURRENT_USER"), brinzola::service::normalizeLogin(login));
  } else {
    EXPECT_EQ(registered->status, 400);
    const auto refused = getBooks(login, "secret-1");
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->status, 500);
    EXPECT_TRUE(json::parse(refused->body).contains("PRIZNAK")) << refused->body;
  }

  // NUL cannot reach a command line; every other value can.
  if (hostile.value.find('\0') != std::string::npos) return;
  const auto set = admin({"homework", "set", kDemoLogin, "9002", "900211", hostile.value});
  EXPECT_EQ(set.exitCode, hostile.text ? 0 : 2) << set.err;
  const std::string home = markIn(checkJson(kDemoLogin, kDemoPassword, "dev-1"), "9002", "900211", "home");
  EXPECT_EQ(home, hostile.text ? hostile.value : "");
}

INSTANTIATE_TEST_SUITE_P(Values, HostileInputTest, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServiceTest, OversizedRequestsGetClearAnswers) {
  auto cli = service->client();
  httplib::Headers many;
  for (int i = 0; i < 150; ++i) many.emplace("X-Header-" + std::to_string(i), "v");
  auto headers = cli.Get("/contact/", many);
  ASSERT_TRUE(headers);
  EXPECT_EQ(headers->status, 431);
  EXPECT_NE(headers->body.find("headers too large"), std::string::npos) << headers->body;

  auto line = cli.Get("/contact/?q=" + std::string(9000, 'a'));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->status, 414);
  EXPECT_NE(line->body.find("too long"), std::string::npos) << line->body;

  // The service still answers.
  auto page = cli.Get("/contact/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
}

}  // namespace
}  // namespace servicetest
