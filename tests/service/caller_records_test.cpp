// The records requests read first, for many callers at once: one statement reads what each caller
// would read alone; requests of many callers at once each get their own answer; and a change
// committed before a request comes is seen by it, through either of two processes, while other
// requests keep reads in flight.
#include "caller_records.h"
#include "service_fixture.h"

#include <atomic>
#include <thread>

namespace servicetest {
namespace {

using brinzola::service::CallerKey;
using brinzola::service::CallerRecords;
using nlohmann::json;

// Compares the records read for a batch of callers with those read for each caller alone, then
// puts the running service under parallel requests and checks each answer against what its caller
// may see. Records are flattened to text, so one string comparison covers their fields and a
// failure prints them. In the threaded tests the client threads only count failures in atomics;
// the main thread joins them and then checks the counts. The last test adds a second service
// process and changes the account with admin commands between requests to both.
std::string describe(const CallerRecords& records) {
  std::string text = "catalogue " + std::to_string(records.catalogueVersion) + ", results " +
                     std::to_string(records.resultsVersion);
  // An absent account adds nothing to the text, so a caller without one can't compare equal to a
  // caller with one.
  if (records.account)
    text += ", account " + std::to_string(records.account->id) + " " + records.account->login + " " +
            records.account->salt + " " + records.account->passwordHash + " " + records.account->sealedPassHash;
  // A device that belongs to no account prints "guest" in place of the id. Its last-seen time is
  // part of the text too, so the comparison needs no request to touch the device between the
  // reads.
  if (records.device)
    text += ", device " + records.device->os + " " +
            (records.device->accountId ? std::to_string(*records.device->accountId) : "guest") + " " +
            std::to_string(records.device->lastSeen);
  return text;
}

// Picks the collection codes out of a catalogue, where they are the keys that start with a digit.
// The keys come in string order, so expected lists must be written in ascending order.
std::vector<std::string> collectionsIn(const json& catalogue) {
  std::vector<std::string> codes;
  for (const auto& [key, value] : catalogue.items())
    if (!key.empty() && std::isdigit(static_cast<unsigned char>(key[0]))) codes.push_back(key);
  return codes;
}

TEST_F(ServiceTest, OneStatementReadsWhatEachCallerReadsAloneInTheirOrder) {
  // These two requests create the records to be read: dev-1 under the demo account, and a guest
  // device with a result of its own.
  ASSERT_EQ(getBooks(kDemoLogin, kDemoPassword, "dev-1")->status, 200);
  ASSERT_EQ(upload("", "", "dev-guest", marksText("9001", {{"900111", "3"}}))->status, 200);
  const auto db = brinzola::service::openDatabase(store());
  // The callers cover the combinations that must not be mixed up: account with device, guest
  // device, unknown login on a device that belongs to someone else, account without a device,
  // neither, and an unknown device.
  const std::vector<CallerKey> callers = {
      {kDemoLogin, "dev-1"}, {"", "dev-guest"}, {"nobody@brinzola.local", "dev-1"},
      {kDemoLogin, ""},      {"", ""},          {"", "dev-unknown"}};
  std::vector<std::string> alone;
  for (const auto& caller : callers) alone.push_back(describe(readCallerRecords(*db, {caller}).at(0)));
  // The single reads are checked for real content first. Otherwise a reader that returned empty
  // records both ways would pass the comparison below.
  const auto demo = readCallerRecords(*db, {callers[0]}).at(0);
  ASSERT_TRUE(demo.account && demo.device);
  EXPECT_EQ(demo.account->login, kDemoLogin);
  EXPECT_EQ(demo.device->accountId, demo.account->id);
  EXPECT_GT(demo.catalogueVersion, 0);
  const auto guest = readCallerRecords(*db, {callers[1]}).at(0);
  EXPECT_FALSE(guest.account);
  ASSERT_TRUE(guest.device);
  EXPECT_GT(guest.resultsVersion, 0);
  const auto unknown = readCallerRecords(*db, {callers[5]}).at(0);
  EXPECT_FALSE(unknown.account || unknown.device);

  // Sizes between those of the statements, their largest, and more than one statement takes.
  for (const std::size_t size : {std::size_t{2}, std::size_t{3}, std::size_t{6}, brinzola::service::kMostCallersRead,
                                 brinzola::service::kMostCallersRead * 2 + 5}) {
    std::vector<CallerKey> batch;
    // Step 5 shares no factor with the six callers, so any six entries in a row hold them all, and
    // the size shifts the start. Size 3 gives callers 3, 2, 1; size 6 gives 0, 5, 4, 3, 2, 1.
    // Larger batches repeat callers, and each repeat must get its full record.
    for (std::size_t i = 0; i < size; ++i) batch.push_back(callers[(i * 5 + size) % callers.size()]);
    const auto read = readCallerRecords(*db, batch);
    // Stops here on a wrong count, since the loop below indexes the result up to size.
    ASSERT_EQ(read.size(), size);
    for (std::size_t i = 0; i < size; ++i)
      EXPECT_EQ(describe(read[i]), alone[(i * 5 + size) % callers.size()]) << "caller " << i << " of " << size;
  }
}

TEST_F(ServiceTest, RequestsOfManyCallersAtOnceEachGetTheirOwnAnswer) {
  ASSERT_EQ(admin({"add-account", "first@brinzola.local"}, "first-password\n").exitCode, 0);
  ASSERT_EQ(admin({"add-account", "second@brinzola.local"}, "second-password\n").exitCode, 0);
  ASSERT_EQ(admin({"grant", "first@brinzola.local", "9002"}).exitCode, 0);
  struct Caller {
    std::string login;
    std::string password;
    std::vector<std::string> collections;  // none when refused
    std::string mark;                       // its mark of task 900111
  };
  // Each caller that is let in differs from the others in login and collections, so an answer
  // delivered to the wrong one is noticed even where the marks agree, as for the first account and
  // the guest. The last entry pairs one account's login with the other's password and must be
  // refused.
  const std::vector<Caller> callers = {
      {kDemoLogin, kDemoPassword, {"9001", "9002", "9003"}, "4"},
      {"first@brinzola.local", "first-password", {"9001", "9002"}, "3"},
      {"second@brinzola.local", "second-password", {"9001"}, "2"},
      {"", "", {"9001"}, "3"},
      {"first@brinzola.local", "second-password", {}, ""},
  };
  // Each account (and the guest, on its own device) holds a mark of its own.
  for (std::size_t c = 0; c + 1 < callers.size(); ++c)
    ASSERT_EQ(upload(callers[c].login, callers[c].password, "dev-" + std::to_string(c),
                     marksText("9001", {{"900111", callers[c].mark}}))
                  ->status,
              200);

  // Sixteen clients over five callers give the demo account four clients (0, 5, 10, 15) and each
  // other caller three, so the refused one makes three attempts on each endpoint.
  constexpr int kClients = 16;
  constexpr int kRounds = 6;
  std::atomic<int> wrong = 0;
  std::vector<std::thread> clients;
  for (int client = 0; client < kClients; ++client)
    clients.emplace_back([&, client] {
      // Clients 1 and 5 become callers 1 and 0 but both use device shared-1, so one device is used
      // by different accounts at the same time.
      const std::size_t c = client % callers.size();
      const Caller& caller = callers[c];
      // Guests are told apart by their device; accounts share a few others.
      const std::string device = c == 3 ? "dev-3" : "shared-" + std::to_string(client % 4);
      // The refused caller comes once from each of its clients: fewer failed sign-ins than allowed.
      for (int round = 0; round < (caller.collections.empty() ? 1 : kRounds); ++round) {
        const auto books = service->client().Get(
            "/bookreader/get-books/",
            httplib::Params{{"login", caller.login}, {"pass", caller.password}, {"imei", device}, {"os", "linux"}},
            httplib::Headers{});
        // An empty list of books uploads nothing and only reads back. Accounts stored their marks
        // from another device, so the mark must follow the account; the guest's follows its
        // device.
        const auto checked = postCheck(*service, caller.login, caller.password, device, R"({"books": []})");
        // A missing reply is counted before either body is parsed.
        if (!books || !checked || books->status != 200) {
          ++wrong;
          continue;
        }
        const json answer = json::parse(books->body);
        if (caller.collections.empty()) {
          // The two endpoints refuse differently: the catalogue answers 200 with only PRIZNAK in
          // the body, the check answers 403.
          if (answer != json{{"PRIZNAK", "1"}} || checked->status != 403) ++wrong;
        } else if (collectionsIn(answer) != caller.collections || answer.at("CURRENT_USER") != caller.login ||
                   checked->status != 200 || markIn(json::parse(checked->body), "9001", "900111") != caller.mark) {
          ++wrong;
        }
      }
    });
  // The threads hold references to locals of this test, so they must end before it returns and
  // before the count is read.
  for (auto& client : clients) client.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST_F(ServiceTest, AChangeCommittedBeforeARequestIsSeenThroughEitherProcessUnderLoad) {
  const auto peer = startPeer();
  // The load signs in with an account of its own, so the demo account's password changes can't
  // make it fail.
  ASSERT_EQ(admin({"add-account", "busy@brinzola.local"}, "busy-password\n").exitCode, 0);
  // Other requests keep reads in flight in both processes meanwhile.
  std::atomic<bool> stop = false;
  std::atomic<int> loadFailures = 0;
  std::vector<std::thread> load;
  for (int client = 0; client < 6; ++client)
    load.emplace_back([&, client] {
      // Odd clients go to the peer and even ones to the first service, three each.
      const ServiceProcess& to = client % 2 ? *peer : *service;
      const std::string device = "busy-" + std::to_string(client);
      while (!stop) {
        const auto res = to.client().Get("/bookreader/get-books/",
                                         httplib::Params{{"login", "busy@brinzola.local"}, {"pass", "busy-password"},
                                                         {"imei", device}, {"os", "linux"}},
                                         httplib::Headers{});
        if (!res || res->status != 200) ++loadFailures;
      }
    });

  // Holds the password that the next change makes invalid.
  std::string password = kDemoPassword;
  const std::string empty = R"({"books": []})";
  // Round 0 revokes 9003 and expects 9001 and 9002; round 1 grants it again and expects all three.
  for (int round = 0; round < 2; ++round) {
    const std::string next = "password-of-round-" + std::to_string(round);
    ASSERT_EQ(admin({"set-password", kDemoLogin}, next + "\n").exitCode, 0);
    ASSERT_EQ(admin({round % 2 ? "grant" : "revoke", kDemoLogin, "9003"}).exitCode, 0);
    const std::vector<std::string> expected =
        round % 2 ? std::vector<std::string>{"9001", "9002", "9003"} : std::vector<std::string>{"9001", "9002"};
    for (const ServiceProcess* process : {service.get(), peer.get()}) {
      // The replaced password is tried first, in both processes: one that still relied on account
      // records read before the change would let it in.
      EXPECT_EQ(postCheck(*process, kDemoLogin, password, "dev-1", empty)->status, 403) << round;
      EXPECT_EQ(postCheck(*process, kDemoLogin, next, "dev-1", empty)->status, 200) << round;
      const auto books = process->client().Get(
          "/bookreader/get-books/",
          httplib::Params{{"login", kDemoLogin}, {"pass", next}, {"imei", "dev-1"}, {"os", "linux"}}, httplib::Headers{});
      ASSERT_TRUE(books);
      EXPECT_EQ(collectionsIn(json::parse(books->body)), expected) << round;
    }
    password = next;
  }
  // The load runs until this flag is set, so it has to come before the joins.
  stop = true;
  for (auto& client : load) client.join();
  EXPECT_EQ(loadFailures.load(), 0);
}

}  // namespace
}  // namespace servicetest
