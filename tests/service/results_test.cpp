// The account check and the results upload: best mark kept, homework, guests by device, sign-out,
// malformed input changing nothing, and many clients at once.
#include "database.h"
#include "demo_seed.h"
#include "service_fixture.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

namespace servicetest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Walks one task through both endpoints: 3 is stored by the check, an upload of 2 leaves it, an
// upload of 4 from a second device raises it, and a later check carrying 2 gets 4 back. The
// devices alternate to show that the marks belong to the account and not to the device that sent
// them.
TEST_F(ServiceTest, CheckKeepsTheBestMarkAndReturnsHomework) {
  json copy = checkJson(kDemoLogin, kDemoPassword, "dev-1", marksText("9002", {{"900211", "3"}, {"900212", "1"}}));
  EXPECT_EQ(markIn(copy, "9002", "900211"), "3");
  EXPECT_EQ(markIn(copy, "9002", "900212"), "");  // 1 means "no result yet"
  // This value was not sent by the test. It comes with the demo data, in a collection the sent
  // marks do not mention, so the copy covers more than the books in the request.
  EXPECT_EQ(markIn(copy, "9001", "900111", "home"), "1");

  auto res = upload(kDemoLogin, kDemoPassword, "dev-1",
                    R"({"books": [{"book_ID": "9002", "task": [{"task_ID": "900211", "mark": 2}]}]})");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  // A mark that is too low is no error: the upload succeeds, and "stored" tells that nothing was
  // written.
  EXPECT_EQ(json::parse(res->body), (json{{"status", "ok"}, {"stored", 0}}));
  copy = checkJson(kDemoLogin, kDemoPassword, "dev-2");
  EXPECT_EQ(markIn(copy, "9002", "900211"), "3");

  upload(kDemoLogin, kDemoPassword, "dev-2",
         R"({"books": [{"book_ID": "9002", "task": [{"task_ID": "900211", "mark": 4}]}]})");
  copy = checkJson(kDemoLogin, kDemoPassword, "dev-1", marksText("9002", {{"900211", "2"}}));
  EXPECT_EQ(markIn(copy, "9002", "900211"), "4");
}

TEST_F(ServiceTest, MarksOfUnknownCollectionsAreIgnoredUntilTheCollectionComes) {
  const json copy = checkJson(kDemoLogin, kDemoPassword, "dev-1", marksText("4242", {{"1", "4"}}));
  for (const auto& book : copy.at("books")) EXPECT_NE(book.at("book_ID"), "4242");

  // The description below names 9002.zip as its package, so the built-in collections are written
  // to the same folder before the import.
  const fs::path source = tmp.path / "source";
  fs::create_directories(source);
  brinzola::service::writeBuiltInCollections(source);
  std::ofstream(source / "4242.json") << json{{"code", 4242}, {"NAME", "Нова"},   {"PREDMET_ID", 1},
                                              {"YEAR", {1}},  {"VERSION", 1},     {"HACK", "1"},
                                              {"free", true}, {"package", "9002.zip"}}
                                             .dump();
  const auto imported = admin({"import", (source / "4242.json").string()});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  // The mark is sent again with this check, so the test shows that the collection now accepts
  // marks, not that the one ignored earlier was remembered.
  EXPECT_EQ(markIn(checkJson(kDemoLogin, kDemoPassword, "dev-1", marksText("4242", {{"1", "4"}})), "4242", "1"), "4");
}

// Marks that improve nothing, of known collections or unknown ones, need no write: such a check is
// answered while another writer holds the store.
TEST_F(ServiceTest, ACheckThatImprovesNothingWritesNothing) {
  const std::string marks = R"({"books": [{"book_ID": "9002", "task": [{"task_ID": "900211", "mark": "3"}]},
                                          {"book_ID": "4242", "task": [{"task_ID": "1", "mark": "4"}]}]})";
  // The first check stores the 3. The second one, further down, then has nothing to add: 3 equals
  // the stored mark and 4242 is still unknown.
  EXPECT_EQ(markIn(checkJson(kDemoLogin, kDemoPassword, "dev-1", marks), "9002", "900211"), "3");

  // The lock is taken from the test's own process through a second connection. The transaction
  // stays open until the end of the test, so the check is sent while it is held; a check that
  // tried to write would have to wait for it. The writer is declared after the database and so is
  // destroyed before it.
  const auto db = brinzola::service::openDatabase(store());
  brinzola::service::Transaction writer(*db, brinzola::service::Transaction::Kind::Write);
  // SQLite's write transaction holds the whole store; on PostgreSQL the results table is locked.
  if (onPostgresql()) writer.exec("LOCK TABLE results IN EXCLUSIVE MODE");
  const auto res = check(kDemoLogin, kDemoPassword, "dev-1", marks);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(markIn(json::parse(res->body), "9002", "900211"), "3");
}

// Without a login the device id alone tells guests apart. The same id used with an account does
// not bring the guest's marks into that account, and a guest without any device id is refused with
// 400, as there is nothing to keep the marks under.
TEST_F(ServiceTest, GuestResultsAreKeptPerDevice) {
  checkJson("", "", "guest-1", marksText("9001", {{"900112", "4"}}));
  EXPECT_EQ(markIn(checkJson("", "", "guest-1"), "9001", "900112"), "4");
  EXPECT_EQ(markIn(checkJson("", "", "guest-2"), "9001", "900112"), "");
  EXPECT_EQ(markIn(checkJson(kDemoLogin, kDemoPassword, "guest-1"), "9001", "900112"), "");

  auto res = check("", "", "", marksText("9001", {{"900112", "4"}}));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
}

TEST_F(ServiceTest, LogoutMergesThenDetachesTheDevice) {
  // Asking for the catalogue is what attaches the device. The assertion after it makes sure of
  // that, or the later search for a missing device would pass without proving anything.
  catalogue(kDemoLogin, kDemoPassword, "dev-out");
  ASSERT_NE(admin({"devices", kDemoLogin}).out.find("dev-out"), std::string::npos);

  auto res = check(kDemoLogin, kDemoPassword, "dev-out", marksText("9003", {{"900321", "4"}}), "true");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  // The sign-out answer has an empty book list even though a mark was just merged, so the stored
  // mark is looked up with the admin command instead.
  EXPECT_EQ(json::parse(res->body), (json{{"books", json::array()}}));
  EXPECT_EQ(admin({"devices", kDemoLogin}).out.find("dev-out"), std::string::npos);
  EXPECT_NE(admin({"results", kDemoLogin}).out.find("9003\t900321\tmark=4"), std::string::npos);
}

// One refused request. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct BadCheck {
  const char* name;
  httplib::Params params;
  int status;
};

class MalformedCheckTest : public ServiceTest, public ::testing::WithParamInterface<BadCheck> {};

TEST_P(MalformedCheckTest, GetsAClearErrorAndChangesNothing) {
  // Stores a 2 for the task that the cases try to raise to 4. A request applied by mistake, even
  // in part, would then change the listing compared at the end.
  checkJson(kDemoLogin, kDemoPassword, "dev-1", marksText("9002", {{"900211", "2"}}));
  const std::string before = admin({"results", kDemoLogin}).out;

  // Posts the raw fields instead of using check(), which sends every field and so could not leave
  // one out.
  auto res = service->client().Post("/bookreader/check-uncript", GetParam().params);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, GetParam().status);
  const json answer = json::parse(res->body);
  EXPECT_FALSE(answer.at("PRIZNAK").get<std::string>().empty());
  EXPECT_EQ(admin({"results", kDemoLogin}).out, before);
}

httplib::Params form(const std::string& text, const std::string& pass = kDemoPassword, const std::string& logout = "false") {
  return {{"login", kDemoLogin}, {"pass", pass}, {"imei", "dev-1"}, {"text", text}, {"logout", logout}};
}

// Takes the fields by value, so the caller's set is untouched. Erasing by key removes each entry
// with that name.
httplib::Params without(httplib::Params params, const std::string& field) {
  params.erase(field);
  return params;
}

// Valid text, used where the fault lies in another field. Its 4 beats the stored 2, so it would be
// written if the fault went unnoticed.
const std::string kGoodText = marksText("9002", {{"900211", "4"}});

// Each case breaks one thing in an otherwise acceptable request. MarkFive puts a valid 4 before
// the bad 5: the valid mark must not be stored either, so the text is judged as a whole.
// WrongPassword is well formed and gets 403 instead of 400.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedCheckTest,
    ::testing::Values(
        BadCheck{"NotJson", form("{books"), 400},
        BadCheck{"NoBooks", form(R"({"marks": []})"), 400},
        BadCheck{"BooksNotList", form(R"({"books": {}})"), 400},
        BadCheck{"BookIdNotNumber", form(R"({"books": [{"book_ID": "abc", "task": []}]})"), 400},
        BadCheck{"TaskNotList", form(R"({"books": [{"book_ID": "9002", "task": 4}]})"), 400},
        BadCheck{"MarkFive", form(marksText("9002", {{"900211", "4"}, {"900212", "5"}})), 400},
        BadCheck{"MarkZero", form(marksText("9002", {{"900211", "0"}})), 400},
        BadCheck{"MarkNotInteger", form(R"({"books": [{"book_ID": "9002", "task": [{"task_ID": "900211", "mark": 3.5}]}]})"), 400},
        BadCheck{"MarkMissing", form(R"({"books": [{"book_ID": "9002", "task": [{"task_ID": "900211"}]}]})"), 400},
        BadCheck{"TaskIdNegative", form(R"({"books": [{"book_ID": "9002", "task": [{"task_ID": -3, "mark": 4}]}]})"), 400},
        BadCheck{"LogoutNotTruthValue", form(kGoodText, kDemoPassword, "maybe"), 400},
        BadCheck{"MissingText", without(form(kGoodText), "text"), 400},
        BadCheck{"MissingImei", without(form(kGoodText), "imei"), 400},
        BadCheck{"MissingLogout", without(form(kGoodText), "logout"), 400},
        BadCheck{"WrongPassword", form(kGoodText, "not-the-password"), 403}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServiceTest, AccountCheckWithHundredsOfResultsIsAccepted) {
  std::vector<std::pair<std::string, std::string>> tasks;
  // Marks cycle through 2, 3 and 4. Task 1000 (t = 0) gets 2 and task 1599 (t = 599, 599 % 3 = 2)
  // gets 4, so the two checks below cover both ends of the list.
  for (int t = 0; t < 600; ++t) tasks.emplace_back(std::to_string(1000 + t), std::to_string(2 + t % 3));
  const std::string text = marksText("9002", tasks);
  // Each entry takes about 30 characters, some 18000 in all. The assertion stops the test if a
  // shorter list or format would no longer make the text large.
  ASSERT_GT(text.size(), 16384u);
  const json copy = checkJson(kDemoLogin, kDemoPassword, "dev-1", text);
  EXPECT_EQ(markIn(copy, "9002", "1000"), "2");
  EXPECT_EQ(markIn(copy, "9002", "1599"), "4");
}

TEST_F(ServiceTest, OversizedBodiesAreRefused) {
  // 2 << 20 is 2097152 bytes. The refusal must still reach the client as a JSON answer, not as a
  // dropped connection.
  const std::string huge(2 << 20, 'x');
  auto res = service->client().Post("/bookreader/update-uncript", huge, "application/x-www-form-urlencoded");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 413);
  EXPECT_FALSE(json::parse(res->body).at("PRIZNAK").get<std::string>().empty());
}

TEST_F(ServiceTest, ManyClientsUploadingAtOnceLoseNoMark) {
  constexpr int kClients = 12;
  constexpr int kUploads = 15;
  std::atomic<int> failures{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c)
    clients.emplace_back([&, c] {
      for (int u = 0; u < kUploads; ++u) {
        // Task ids do not overlap between clients, because u stays below 100. Client 3, upload 7
        // sends task 307 with mark 2 + 10 % 3 = 3, and the check at the end computes the same
        // values again.
        const std::string task = std::to_string(c * 100 + u);
        const std::string mark = std::to_string(2 + (c + u) % 3);
        const std::string text = marksText("9002", {{task, mark}});
        // Half the clients are the account, half are guests on their own devices.
        auto res = c % 2 ? upload(kDemoLogin, kDemoPassword, "dev-" + std::to_string(c), text)
                         : upload("", "", "guest-" + std::to_string(c), text);
        if (!res || res->status != 200) ++failures;
      }
    });
  for (auto& t : clients) t.join();
  EXPECT_EQ(failures, 0);

  const json account = checkJson(kDemoLogin, kDemoPassword, "dev-1");
  for (int c = 0; c < kClients; ++c) {
    // Odd clients wrote to one account from six devices, so a single copy must hold all their
    // marks. Each guest's marks can be read only under its own device id.
    const json copy = c % 2 ? account : checkJson("", "", "guest-" + std::to_string(c));
    for (int u = 0; u < kUploads; ++u)
      EXPECT_EQ(markIn(copy, "9002", std::to_string(c * 100 + u)), std::to_string(2 + (c + u) % 3))
          << "client " << c << " upload " << u;
  }
}

}  // namespace
}  // namespace servicetest
