// admin copy-to: every record moves to a new store (SQLite data folder -> PostgreSQL -> SQLite data
// folder) with nothing lost, the copy serves as the original did (a new data folder seals the pass
// hashes with a key of its own), and a store that holds records is never copied into.
#include "file_io.h"
#include "service_fixture.h"
#include "store_copy.h"

namespace servicetest {
namespace {

namespace fs = std::filesystem;
using brinzola::service::openDatabase;
using brinzola::service::readFile;
using brinzola::service::StoreLocation;
using brinzola::service::storeRows;

std::vector<std::string> rowsOf(const StoreLocation& store) { return storeRows(*openDatabase(store)); }

StoreLocation folderStore(const fs::path& folder) { return {{folder}, {}}; }

TEST_F(ServiceTest, CopyToAnotherStoreLosesNothing) {
  checkJson(kDemoLogin, kDemoPassword, "dev-copy", marksText("9002", {{"900211", "3"}, {"900212", "4"}}));
  checkJson("", "", "guest-copy", marksText("9001", {{"900112", "4"}}));
  ASSERT_EQ(admin({"homework", "set", kDemoLogin, "9003", "900321", "до п'ятниці"}).exitCode, 0);
  const std::string passHash = linkPassHash(kDemoLogin, kDemoPassword);
  const auto rows = rowsOf(store());
  ASSERT_GT(rows.size(), 20u);

  // Into a SQLite data folder, which also gets the files.
  const fs::path folder = tmp.path / "copy";
  const auto toFolder = admin({"copy-to", folder.string()});
  ASSERT_EQ(toFolder.exitCode, 0) << toFolder.err;
  EXPECT_NE(toFolder.out.find("copied 1 accounts"), std::string::npos) << toFolder.out;
  EXPECT_EQ(rowsOf(folderStore(folder)), rows);
  EXPECT_TRUE(fs::exists(folder / "packages" / "9001.zip"));
  EXPECT_TRUE(fs::exists(folder / "covers" / "9001.png"));
  EXPECT_NE(readFile(folder / "pass-hash.key"), readFile(data() / "pass-hash.key"));
  EXPECT_TRUE(homePageGreets(ServiceProcess(folder), kDemoLogin, passHash));

  // A store that holds records already is refused, and keeps what it holds.
  const auto again = runService({"admin", "--data", folder.string(), "copy-to", folder.string()});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.err.find("already holds"), std::string::npos) << again.err;
  EXPECT_EQ(rowsOf(folderStore(folder)), rows);

  if (!onPostgresql()) return;
  // That SQLite data folder into a new PostgreSQL database, and from there into another folder.
  ScratchDatabase moved(std::getenv("BRINZOLA_TEST_POSTGRESQL_HOST"));
  const auto toPostgresql = runService({"admin", "--data", folder.string(), "copy-to", moved.url()});
  ASSERT_EQ(toPostgresql.exitCode, 0) << toPostgresql.err;
  EXPECT_EQ(rowsOf({{folder}, moved.url()}), rows);
  const fs::path back = tmp.path / "back";
  const auto toBack =
      runService({"admin", "--data", folder.string(), "--database", moved.url(), "copy-to", back.string()});
  ASSERT_EQ(toBack.exitCode, 0) << toBack.err;
  EXPECT_EQ(rowsOf(folderStore(back)), rows);

  // The moved store serves the account as before, and a new account takes a new id.
  ServiceProcess onMoved(folder, {"--database", moved.url()});
  const auto copy = nlohmann::json::parse(postCheck(onMoved, kDemoLogin, kDemoPassword, "dev-copy", R"({"books": []})")->body);
  EXPECT_EQ(markIn(copy, "9002", "900212"), "4");
  EXPECT_EQ(markIn(copy, "9003", "900321", "home"), "до п'ятниці");
  EXPECT_TRUE(homePageGreets(onMoved, kDemoLogin, passHash));
  EXPECT_TRUE(homePageGreets(ServiceProcess(back), kDemoLogin, passHash));
  const auto registered = onMoved.client().Post(
      "/auth/pupil.php", httplib::Params{{"login", "new@brinzola.local"}, {"password", "new-password"},
                                         {"password2", "new-password"}});
  ASSERT_TRUE(registered);
  EXPECT_EQ(registered->status, 201);
}

}  // namespace
}  // namespace servicetest
