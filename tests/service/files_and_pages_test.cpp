// Packages, covers, the web pages with their link check, registration, and the request log.
#include "service_fixture.h"

#include "credentials.h"

#include <fstream>
#include <sstream>

namespace servicetest {
namespace {

using nlohmann::json;

// Sends requests to the running service through the fixture's client and holds status, headers and
// body against the catalogue answer, the data folder and the service's log. Package and cover
// paths are cut out of the catalogue answer, so the addresses it hands out are tested along with
// the files behind them. Registration is judged by asking for the catalogue afterwards, since a
// status alone does not show that an account works.
std::string fileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(ServiceTest, ServesPackagesAndCoversFromTheCatalogueAddresses) {
  const json answer = catalogue("", "");
  auto cli = service->client();
  // The catalogue gives full addresses but the client takes a path, so the service's url is cut
  // off the front; PATH has to start with it.
  const std::string prefix = answer.at("PATH").get<std::string>().substr(service->url().size());
  auto package = cli.Get(prefix + "9001.zip");
  ASSERT_TRUE(package);
  EXPECT_EQ(package->status, 200);
  EXPECT_EQ(package->get_header_value("Content-Type"), "application/zip");
  EXPECT_EQ(package->body, fileBytes(data() / "packages" / "9001.zip"));
  // ZIP files open with PK. Without this line a missing file would match an empty answer, as
  // fileBytes returns an empty string when it cannot open one.
  EXPECT_EQ(package->body.substr(0, 2), "PK");

  auto cover = cli.Get(answer.at("9001").at("PICTURES").get<std::string>().substr(service->url().size()));
  ASSERT_TRUE(cover);
  EXPECT_EQ(cover->status, 200);
  EXPECT_EQ(cover->get_header_value("Content-Type"), "image/png");
  // In a PNG file the letters follow a first byte of 0x89, hence offset 1.
  EXPECT_EQ(cover->body.substr(1, 3), "PNG");
}

TEST_F(ServiceTest, AnythingElseIsNotFound) {
  auto cli = service->client();
  // Besides missing files and other extensions, these try to climb out of the folder with plain or
  // encoded dots and slashes (%2e, %2F), or double a slash so that the rest reads as an absolute
  // path.
  for (const char* path : {"/packages/4242.zip", "/packages/../brinzola.sqlite3", "/packages/%2e%2e/brinzola.sqlite3",
                           "/covers/9001.gif", "/covers/9001.png.part", "/brinzola.sqlite3", "/bookreader/nothing",
                           "/covers/..%2F..%2Fbrinzola.sqlite3", "/covers/%2e%2e%2fpackages%2f9001.zip",
                           "/covers//etc/passwd", "/covers/%2Fetc%2Fpasswd", "/packages//etc/passwd",
                           "/packages/9001.zip/../../brinzola.sqlite3", "//etc/passwd", "/etc/passwd"}) {
    auto res = cli.Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 404) << path;
    // An SQLite database file begins with that word, so this shows leaked content whatever the
    // status.
    EXPECT_EQ(res->body.find("SQLite"), std::string::npos) << path;
  }
}

TEST_F(ServiceTest, PagesArePersonalOnlyWhenTheLinkChecksOut) {
  const json answer = catalogue(kDemoLogin, kDemoPassword);
  const std::string passHash = brinzola::service::md5Hex(answer.at("SALT").get<std::string>() + kDemoPassword);
  auto cli = service->client();
  for (const char* page : {"/", "/contact/", "/personal/privacy.php", "/personal/ugoda.php"}) {
    auto good = cli.Get(page, httplib::Params{{"login", kDemoLogin}, {"pass_hash", passHash}}, httplib::Headers{});
    ASSERT_TRUE(good);
    EXPECT_EQ(good->status, 200);
    EXPECT_NE(good->body.find(kDemoLogin), std::string::npos) << page;

    // A well-formed hash of the wrong text: the page still answers 200, only without the login.
    auto wrong = cli.Get(page, httplib::Params{{"login", kDemoLogin}, {"pass_hash", brinzola::service::md5Hex("guess")}},
                         httplib::Headers{});
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->status, 200);
    EXPECT_EQ(wrong->body.find(kDemoLogin), std::string::npos) << page;
  }
  for (const char* page : {"/auth/pupil.php", "/auth/forgot.php?forgot_password=yes", "/contact"}) {
    auto res = cli.Get(page);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << page;
    EXPECT_NE(res->get_header_value("Content-Type").find("text/html"), std::string::npos);
  }
}

TEST_F(ServiceTest, RegistrationCreatesAnAccountThatSignsIn) {
  auto cli = service->client();
  const auto signUp = [&](const char* login, const char* password, const char* again) {
    return cli.Post("/auth/pupil.php", httplib::Params{{"login", login}, {"password", password}, {"password2", again}});
  };
  // Registered in mixed case and signed in below in lower case: both have to mean one account.
  auto res = signUp("New.Pupil@School.UA", "pupil-pass", "pupil-pass");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 201);
  const json answer = catalogue("new.pupil@school.ua", "pupil-pass");
  EXPECT_EQ(answer.value("CURRENT_USER", ""), "new.pupil@school.ua") << answer.dump();

  // The first row relies on the registration above, as it repeats that login; in the last the two
  // passwords differ only in their final letter.
  const std::tuple<const char*, const char*, const char*, int> refused[] = {
      {"new.pupil@school.ua", "other-pass", "other-pass", 409},
      {"a@b", "pupil-pass", "pupil-pass", 400},
      {"no-at-sign.example", "pupil-pass", "pupil-pass", 400},
      {"second@school.ua", "abc", "abc", 400},
      {"second@school.ua", "pupil-pass", "pupil-pasz", 400},
  };
  for (const auto& [login, password, again, status] : refused) {
    auto r = signUp(login, password, again);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, status) << login;
  }
  EXPECT_EQ(catalogue("second@school.ua", "pupil-pass").value("PRIZNAK", ""), "1");
  EXPECT_EQ(catalogue("new.pupil@school.ua", "other-pass").value("PRIZNAK", ""), "1");
}

TEST_F(ServiceTest, TheLogHoldsNoQueryStringsOrFormValues) {
  const std::string secret = "Sekr1t-Passw0rd";
  getBooks(kDemoLogin, secret);
  check(kDemoLogin, secret, "dev-1", marksText("9002", {{"900211", "4"}}));
  service->client().Post("/auth/pupil.php",
                         httplib::Params{{"login", "x@log.test"}, {"password", secret}, {"password2", secret}});
  // Only the request lines: the start-up lines name the demo account on purpose.
  // The last request's line is written after its answer was sent.
  std::istringstream all(service->logOnceItHolds("POST /auth/pupil.php "));
  std::string log;
  for (std::string line; std::getline(all, line);)
    if (line.find(" GET ") != std::string::npos || line.find(" POST ") != std::string::npos) log += line + '\n';
  // These two keep the search below from passing on an empty log.
  EXPECT_NE(log.find("GET /bookreader/get-books/ 200"), std::string::npos) << log;
  EXPECT_NE(log.find("POST /auth/pupil.php 201"), std::string::npos) << log;
  // The bare question mark catches a query string whatever it holds.
  for (const std::string& leak : {secret, std::string("dev-1"), std::string("?"), std::string(kDemoLogin),
                                  std::string("x@log.test")})
    EXPECT_EQ(log.find(leak), std::string::npos) << leak;
}

}  // namespace
}  // namespace servicetest
