// The parent's progress page over real sockets: the figures of every device of the account
// together, the history behind the 30-day chart (from uploads and from marks kept before it),
// the link check, the languages, and the edge cases of packages that changed or went missing.
#include "credentials.h"
#include "database.h"
#include "demo_seed.h"
#include "service_fixture.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

namespace servicetest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Seconds, as updated_at holds them. The history test moves marks back by multiples of it: 3 *
// kDay is 259200.
constexpr std::int64_t kDay = 24 * 60 * 60;

// The service's calendar day of a time, as the chart names it.
std::string dayOf(std::time_t time) {
  // The day is taken in the local time zone of the test process, so it names the chart's day when
  // the service runs in the same zone. "YYYY-MM-DD" and its terminating zero take 11 of the 16
  // bytes.
  std::tm day{};
  localtime_r(&time, &day);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &day);
  return text;
}

// The text from `start` (which must be there) up to the next `end`.
std::string between(const std::string& page, const std::string& start, const std::string& end) {
  const auto from = page.find(start);
  // A missing start comes back as a readable text instead of an exception, so the comparison that
  // uses it fails and prints what the page lacked.
  if (from == std::string::npos) return "(no " + start + ")";
  const auto begin = from + start.size();
  // Without an end, find gives npos and the count becomes huge; substr then cuts it to the rest of
  // the page.
  return page.substr(begin, page.find(end, begin) - begin);
}

// Cuts twice, first the collection's row and then the cell in it, so that the same cell of another
// collection cannot be taken.
std::string collectionCell(const std::string& page, const std::string& code, const std::string& cell) {
  const std::string row = between(page, "<tr data-code=\"" + code + "\">", "</tr>");
  const std::string tagAndFigure = between(row, "class=\"chyslo " + cell + "\"", "</td>");
  // The cut starts inside the opening tag, so the figure follows the first '>'. If the row or cell
  // is missing there is no '>' in the text: npos + 1 wraps to 0 and the whole "(no ...)" message
  // is returned.
  return tagAndFigure.substr(tagAndFigure.find('>') + 1);
}

// An empty result means that the task is listed without a mark. A task that is not listed gives
// "(no ...)" instead, so a comparison with "" also checks that the task is there.
std::string taskMark(const std::string& page, const std::string& task) {
  return between(page, "<li data-task=\"" + task + "\" data-mark=\"", "\"");
}

// The chart's points of a series, day by day, read back from the inline SVG.
std::map<std::string, int> chartPoints(const std::string& page, const std::string& series) {
  std::map<std::string, int> points;
  // The day comes from the rect's id, and both id and class must carry the series, which keeps
  // tasks and stars apart. The regex needs a name of its own because the iterator keeps a pointer
  // to it during the loop.
  const std::regex point("<rect id=\"" + series + "-([0-9-]+)\" class=\"" + series +
                         "\" data-date=\"[0-9-]+\" data-value=\"([0-9]+)\"");
  for (std::sregex_iterator it(page.begin(), page.end(), point), end; it != end; ++it)
    points[(*it)[1]] = std::stoi((*it)[2]);
  // ISO dates sort as text in time order, so the map's last entry is the newest day. Two points of
  // one day would fall together and show as a wrong size.
  return points;
}

class ProgressPageTest : public ServiceTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, because the pass hash is asked for with its helper and
    // belongs to its demo account.
    ServiceTest::SetUp();
    passHash = linkPassHash(kDemoLogin, kDemoPassword);
  }

  std::string page(httplib::Params extra = {}) {
    // Params is a multimap: emplace adds to what the caller gave and replaces nothing. A test that
    // passes its own login therefore sends two, its own first.
    extra.emplace("login", kDemoLogin);
    extra.emplace("pass_hash", passHash);
    const auto res = service->client().Get("/personal/progress.php", extra, httplib::Headers{});
    // The method returns a value, so ASSERT_TRUE cannot be used here; the exception ends the test
    // before the missing answer is dereferenced.
    if (!res) throw std::runtime_error("no answer");
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store");
    return res->body;
  }

  // Returns void because the ASSERT macros need it. A failed assertion leaves this helper but not
  // the test that called it, which goes on with its next line.
  void uploadOk(const std::string& login, const std::string& pass, const std::string& device, const std::string& text) {
    const auto res = upload(login, pass, device, text);
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
  }

  std::string passHash;
};

// Empty login and pass stand for a guest, whose marks are held for the device alone.
struct Upload {
  std::string login, pass, device;
  std::vector<std::pair<std::string, std::string>> marks;  // of collection 9001
};

struct Figures {
  const char* name;
  std::vector<Upload> uploads;
  // Shown as "reached з possible". A mark is worth one star less than its number, so four tasks
  // with a best mark of 4 give the 12 of "5 з 12".
  std::string tasksDone, stars, homework;
  std::map<std::string, std::string> marks;  // task -> mark shown ("" for none)
  int tasksToday, starsToday;
};

class ProgressFigures : public ProgressPageTest, public ::testing::WithParamInterface<Figures> {};

TEST_P(ProgressFigures, FollowTheUploadsOfEveryDeviceOfTheAccount) {
  const Figures& expected = GetParam();
  // The order of the list matters: an upload is compared with the marks left by those before it,
  // which is how improvements and worse marks come about.
  for (const Upload& u : expected.uploads) uploadOk(u.login, u.pass, u.device, marksText("9001", u.marks));
  const std::string today = dayOf(std::time(nullptr));
  const std::string html = page({{"collection", "9001"}});

  EXPECT_EQ(collectionCell(html, "9001", "zavdannya"), expected.tasksDone);
  EXPECT_EQ(collectionCell(html, "9001", "zirky-razom"), expected.stars);
  EXPECT_EQ(collectionCell(html, "9001", "domashni"), expected.homework);
  // Marks of 9001 must not leak into the row of another collection.
  EXPECT_EQ(collectionCell(html, "9002", "zavdannya"), "0 з 4");
  for (const auto& [task, mark] : expected.marks) EXPECT_EQ(taskMark(html, task), mark) << task;

  const auto tasks = chartPoints(html, "zavdannya"), stars = chartPoints(html, "zirky");
  // Stops here on a wrong count, since rbegin() of an empty map must not be dereferenced below.
  ASSERT_EQ(tasks.size(), 30u);
  EXPECT_EQ(tasks.rbegin()->first, today) << "the newest day is today";
  for (const auto& [day, value] : tasks) {
    // The store is new for each case, so the 29 earlier days must be present with the value 0 and
    // not be left out.
    EXPECT_EQ(value, day == today ? expected.tasksToday : 0) << day;
    EXPECT_EQ(stars.at(day), day == today ? expected.starsToday : 0) << day;
  }
  const bool anyToday = expected.tasksToday > 0;
  // The table of days, unlike the chart, has a row for today only if something was counted today.
  EXPECT_EQ(html.find("<tr data-date=\"" + today + "\">") != std::string::npos, anyToday);
}

const std::string kPass = kDemoPassword;

// In TwoDevicesImproveOneTask, mark 2 gives 900111 one star and the later 4 adds two; mark 3 gives
// 900121 two more: 1 + 2 + 2 = 5 stars, but 2 tasks. The seeded homework is 900111, which is why
// AWorseMarkChangesNothing, with a mark for 900122 alone, stays at "0 з 1".
INSTANTIATE_TEST_SUITE_P(
    ProgressPage, ProgressFigures,
    ::testing::Values(
        Figures{"NothingYet", {}, "0 з 4", "0 з 12", "0 з 1", {{"900111", ""}, {"900122", ""}}, 0, 0},
        Figures{"OneDevice",
                {{kDemoLogin, kPass, "dev-1", {{"900111", "4"}, {"900112", "3"}}}},
                "2 з 4", "5 з 12", "1 з 1", {{"900111", "4"}, {"900112", "3"}, {"900121", ""}}, 2, 5},
        // An improvement on another device adds the stars it gains; the task counts once that day.
        Figures{"TwoDevicesImproveOneTask",
                {{kDemoLogin, kPass, "dev-1", {{"900111", "2"}}},
                 {kDemoLogin, kPass, "dev-2", {{"900111", "4"}, {"900121", "3"}}}},
                "2 з 4", "5 з 12", "1 з 1", {{"900111", "4"}, {"900121", "3"}}, 2, 5},
        Figures{"AWorseMarkChangesNothing",
                {{kDemoLogin, kPass, "dev-1", {{"900122", "4"}}}, {kDemoLogin, kPass, "dev-2", {{"900122", "2"}}}},
                "1 з 4", "3 з 12", "0 з 1", {{"900122", "4"}}, 1, 3},
        // A guest's marks are the guest device's, not the account's.
        Figures{"AGuestDeviceIsNotTheAccount",
                {{"", "", "guest-1", {{"900111", "4"}, {"900112", "4"}}}},
                "0 з 4", "0 з 12", "0 з 1", {{"900111", ""}}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// What the page read is kept only until the account's marks or homework change, by any way in.
TEST_F(ProgressPageTest, TheNextVisitShowsWhatChangedMeanwhile) {
  const std::string today = dayOf(std::time(nullptr));
  // This first visit is needed for the test: it lets the service keep what it read, so a later
  // page would show old figures if the upload did not discard them.
  EXPECT_EQ(collectionCell(page(), "9001", "zavdannya"), "0 з 4");
  uploadOk(kDemoLogin, kPass, "dev-1", marksText("9001", {{"900112", "3"}}));
  std::string html = page();
  EXPECT_EQ(collectionCell(html, "9001", "zavdannya"), "1 з 4");
  EXPECT_EQ(chartPoints(html, "zirky").at(today), 2);
  // This change comes in through the admin command and not through a request to the running
  // service, which must notice it all the same. The new homework already has a mark and 900111 has
  // none, hence 1 of 2.
  ASSERT_EQ(admin({"homework", "set", kDemoLogin, "9001", "900112"}).exitCode, 0);
  EXPECT_EQ(collectionCell(page(), "9001", "domashni"), "1 з 2");
  uploadOk(kDemoLogin, kPass, "dev-2", marksText("9001", {{"900112", "4"}}));
  html = page();
  EXPECT_EQ(collectionCell(html, "9001", "zirky-razom"), "3 з 12");
  // Mark 3 gave 2 stars and the improvement to 4 adds 1 on the same day.
  EXPECT_EQ(chartPoints(html, "zirky").at(today), 3);
}

// A link that does not check out shows nothing of any account, as the other personal pages refuse.
TEST_F(ProgressPageTest, AWrongOrMissingPassHashShowsNothingPersonal) {
  // Gives the account something to show, so that the missing texts below mean a refusal and not an
  // empty account.
  uploadOk(kDemoLogin, kPass, "dev-1", marksText("9001", {{"900111", "4"}}));
  // The pairs differ from the right one in one respect each: a wrong, absent or empty hash, no
  // login, an unknown login, one character too many, and a changed first character that keeps the
  // hash's length and hex form.
  const std::vector<httplib::Params> refused = {
      {{"login", kDemoLogin}, {"pass_hash", brinzola::service::md5Hex("guess")}},
      {{"login", kDemoLogin}},
      {{"login", kDemoLogin}, {"pass_hash", ""}},
      {{"pass_hash", passHash}},
      {{"login", "nobody@brinzola.local"}, {"pass_hash", passHash}},
      {{"login", kDemoLogin}, {"pass_hash", passHash + "0"}},
      {{"login", kDemoLogin}, {"pass_hash", std::string(passHash).replace(0, 1, 1, passHash[0] == 'a' ? 'b' : 'a')}},
  };
  for (const httplib::Params& params : refused) {
    const auto res = service->client().Get("/personal/progress.php", params, httplib::Headers{});
    ASSERT_TRUE(res);
    // A refusal is also answered with 200, so the body has to tell it from the account's page.
    EXPECT_EQ(res->status, 200);
    for (const char* personal : {kDemoLogin, "data-code", "<svg", "9001", "Демо"})
      EXPECT_EQ(res->body.find(personal), std::string::npos) << personal << " in " << res->body;
    // Checks that the refusal's own text came, since an empty body would pass the loop above too.
    EXPECT_NE(res->body.find("профілю в застосунку"), std::string::npos);
  }
  // The same link with the login as typed (case, spaces) is the account's.
  EXPECT_NE(page({{"login", "  Demo@Brinzola.Local "}}).find("data-code=\"9001\""), std::string::npos);
}

TEST_F(ProgressPageTest, TheOtherPersonalPagesLinkToItWithTheSameLink) {
  for (const char* path : {"/", "/contact/", "/personal/privacy.php", "/personal/ugoda.php"}) {
    const auto res = service->client().Get(path, httplib::Params{{"login", kDemoLogin}, {"pass_hash", passHash}},
                                           httplib::Headers{});
    ASSERT_TRUE(res);
    // The login is percent-encoded for the URL ('@' as %40), and the '&' between parameters is
    // written as &amp; because the link stands in an HTML attribute.
    EXPECT_NE(res->body.find("href=\"/personal/progress.php?login=demo%40brinzola.local&amp;pass_hash=" + passHash + "\""),
              std::string::npos)
        << path;
    EXPECT_NE(res->body.find("&amp;pass_hash=" + passHash + "&amp;lang=en\""), std::string::npos) << path;
  }
}

struct PageChoice {
  const char* name;
  httplib::Params params;
  std::string htmlLang, heading, topicsOf, otherLanguageLink;
};

class ProgressPageChoice : public ProgressPageTest, public ::testing::WithParamInterface<PageChoice> {};

TEST_P(ProgressPageChoice, ShowsTheLanguageAndCollectionAsked) {
  const PageChoice& c = GetParam();
  // The one mark is in 9002 and not in 9001, so a default that simply took the first collection
  // would show the wrong topics.
  uploadOk(kDemoLogin, kPass, "dev-1", marksText("9002", {{"900211", "3"}}));
  const std::string html = page(c.params);
  EXPECT_NE(html.find("<html lang=\"" + c.htmlLang + "\">"), std::string::npos);
  EXPECT_NE(html.find("<h1>" + c.heading + "</h1>"), std::string::npos);
  EXPECT_NE(html.find("<section id=\"temy\" data-code=\"" + c.topicsOf + "\">"), std::string::npos);
  EXPECT_NE(html.find(c.otherLanguageLink), std::string::npos);
  EXPECT_NE(html.find("@media print{"), std::string::npos);
}

// "9001; DROP TABLE results" must lead to 9002: reading just its leading digits would choose 9001.
// The unknown language "xx" likewise falls back to Ukrainian.
INSTANTIATE_TEST_SUITE_P(
    ProgressPage, ProgressPageChoice,
    ::testing::Values(
        // Without a choice, the first collection holding marks.
        PageChoice{"UkrainianByDefault", {}, "uk", "Поступ дитини", "9002", "&amp;lang=en&amp;collection=9002\" lang=\"en\""},
        PageChoice{"English", {{"lang", "en"}, {"collection", "9003"}}, "en", "Child's progress", "9003",
                   "&amp;collection=9003\" lang=\"uk\""},
        PageChoice{"AnUnknownCollectionFallsBack", {{"collection", "4242"}}, "uk", "Поступ дитини", "9002", "lang=\"en\""},
        PageChoice{"NotANumber", {{"collection", "9001; DROP TABLE results"}, {"lang", "xx"}}, "uk", "Поступ дитини",
                   "9002", "lang=\"en\""}),
    [](const auto& info) { return std::string(info.param.name); });

// A new version of a collection without the marked tasks counts only its own tasks, and says how many
// marks are of tasks it no longer has; a package that is gone leaves the figures and names no topics.
TEST_F(ProgressPageTest, PackagesThatChangedOrWentMissing) {
  uploadOk(kDemoLogin, kPass, "dev-1", marksText("9001", {{"900111", "4"}, {"900121", "3"}}));
  uploadOk(kDemoLogin, kPass, "dev-1", marksText("9002", {{"900211", "4"}}));
  const fs::path source = tmp.path / "source";
  brinzola::service::writeBuiltInCollections(source);
  // Collection 9001 is imported again with the package of 9003, so its tasks become those of 9003
  // and both marked ones are gone from it. The unnamed stream is closed at the end of the
  // statement, before the import reads the file.
  std::ofstream(source / "renewed.json") << json{{"code", 9001},    {"NAME", "Демо: Математика, нова версія"},
                                                 {"PREDMET_ID", "1"}, {"YEAR", {1}},
                                                 {"free", true},     {"package", "9003.zip"}}
                                                .dump();
  const auto imported = admin({"import", (source / "renewed.json").string()});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  // Taken from the data folder while the service runs, after the marks of 9002 were accepted.
  fs::remove(data() / "packages" / "9002.zip");

  const std::string renewed = page({{"collection", "9001"}});
  EXPECT_EQ(collectionCell(renewed, "9001", "zavdannya"), "0 з 4");
  EXPECT_EQ(taskMark(renewed, "900311"), "");
  EXPECT_NE(renewed.find("немає: 2.</p>"), std::string::npos);
  // Marks 4 and 3 of collection 9001 and mark 4 of 9002: the chart adds up all collections,
  // whichever one is chosen, and keeps the stars of tasks that left a package.
  EXPECT_EQ(chartPoints(renewed, "zirky").at(dayOf(std::time(nullptr))), 3 + 2 + 3) << "the history stays";

  const std::string missing = page({{"collection", "9002"}});
  EXPECT_EQ(collectionCell(missing, "9002", "zavdannya"), "1 з 4");
  EXPECT_NE(missing.find("пакет не вдалося прочитати"), std::string::npos);
}

// A store written before the history existed: each kept mark counts on the day it was stored, and
// later improvements add only what they gain over it.
TEST_F(ProgressPageTest, MarksKeptBeforeTheHistoryCountOnTheDayTheyWereStored) {
  uploadOk(kDemoLogin, kPass, "dev-1", marksText("9001", {{"900111", "3"}, {"900112", "4"}}));
  // The service is stopped first, because the test now changes the store directly.
  service.reset();
  const std::int64_t now = std::time(nullptr);
  {
    auto db = brinzola::service::openDatabase(store());
    brinzola::service::Transaction tx(*db, brinzola::service::Transaction::Kind::Write);
    // Without the table and with the version set back to 4, the next start has to run the later
    // schema step, which builds the history from the marks in results.
    tx.exec("DROP TABLE results_history");
    // Three days ago lies within the 30-day chart and 45 days ago outside it, so the two marks
    // test both sides of its edge.
    tx.exec("UPDATE results SET updated_at = ? WHERE task_id = 900111", now - 3 * kDay);
    tx.exec("UPDATE results SET updated_at = ? WHERE task_id = 900112", now - 45 * kDay);
    tx.exec(onPostgresql() ? "UPDATE schema_version SET version = 4" : "PRAGMA user_version = 4");
    tx.commit();
  }
  restartService({});
  uploadOk(kDemoLogin, kPass, "dev-1", marksText("9001", {{"900111", "4"}}));

  const std::string html = page({{"collection", "9001"}});
  const auto tasks = chartPoints(html, "zavdannya"), stars = chartPoints(html, "zirky");
  const std::string threeDaysAgo = dayOf(now - 3 * kDay), today = dayOf(now);
  EXPECT_EQ(tasks.at(threeDaysAgo), 1);
  EXPECT_EQ(stars.at(threeDaysAgo), 2);
  // The task counts again today although it was counted three days ago: it counts once for each
  // day on which its mark improved.
  EXPECT_EQ(tasks.at(today), 1);
  EXPECT_EQ(stars.at(today), 1) << "from 2 stars to 3";
  int allStars = 0;
  for (const auto& [day, value] : stars) allStars += value;
  // 2 stars three days ago and 1 today; the 3 stars of 900112 are too old for the chart.
  EXPECT_EQ(allStars, 3) << "the mark of 45 days ago is outside the chart";
  // The collection's total comes from the marks themselves, whatever their age: two marks of 4
  // give 3 + 3.
  EXPECT_EQ(collectionCell(html, "9001", "zirky-razom"), "6 з 12");
}

// Texts from outside (a login with markup, collection and topic names) stay text.
TEST_F(ProgressPageTest, TextsFromOutsideStayText) {
  // Holds the five characters that HTML escaping must replace: <, >, the double quote, the
  // apostrophe and &.
  const std::string login = "<script>alert(1)</script>\"'&@x.ua";
  const auto registered = service->client().Post(
      "/auth/pupil.php", httplib::Params{{"login", login}, {"password", "pupil-pass"}, {"password2", "pupil-pass"}});
  ASSERT_TRUE(registered);
  ASSERT_EQ(registered->status, 201) << registered->body;
  const fs::path source = tmp.path / "source";
  brinzola::service::writeBuiltInCollections(source);
  // The name mixes raw tags with a line break already written as entities, which the page turns
  // into ". " before it escapes the rest. Code 7 borrows the package of 9001, so task 900111
  // exists in it.
  std::ofstream(source / "hostile.json") << json{{"code", 7},
                                                 {"NAME", "</title><img src=x onerror=alert(1)>&lt;/br&gt;2"},
                                                 {"PREDMET_ID", "1"},
                                                 {"YEAR", {1}},
                                                 {"free", true},
                                                 {"TOPICS", {{"1", "<b>Лічба</b>"}, {"2", "\"quoted\""}}},
                                                 {"package", "9001.zip"}}
                                                .dump();
  ASSERT_EQ(admin({"import", (source / "hostile.json").string()}).exitCode, 0);
  uploadOk(login, "pupil-pass", "dev-9", marksText("7", {{"900111", "4"}}));

  // The page() helper would add the demo account's login and hash, so the request is made here.
  // Without a collection parameter the page shows 7, the one collection in which this account has
  // a mark.
  const auto res = service->client().Get(
      "/personal/progress.php", httplib::Params{{"login", login}, {"pass_hash", linkPassHash(login, "pupil-pass")}},
      httplib::Headers{});
  ASSERT_TRUE(res);
  const std::string& html = res->body;
  EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;&quot;&#39;&amp;@x.ua"), std::string::npos);
  EXPECT_NE(html.find("&lt;/title&gt;&lt;img src=x onerror=alert(1)&gt;. 2"), std::string::npos);
  EXPECT_NE(html.find("Тема 1. &lt;b&gt;Лічба&lt;/b&gt;"), std::string::npos);
  // The same login in a link is percent-encoded and not HTML-escaped, so '<' is %3C here and &lt;
  // in the text above.
  EXPECT_NE(html.find("login=%3Cscript%3Ealert%281%29%3C%2Fscript%3E%22%27%26%40x.ua&amp;"), std::string::npos);
  // The last entry ends in a raw '>': the escaped name rightly contains "onerror=alert(1)"
  // followed by &gt;.
  for (const char* markup : {"<script", "<img", "<b>Лічба", "onerror=alert(1)>"})
    EXPECT_EQ(html.find(markup), std::string::npos) << markup;
  // Shows that the account's real page was checked, as a refusal would also be free of the markup.
  EXPECT_EQ(taskMark(html, "900111"), "4");
}

}  // namespace
}  // namespace servicetest
