// Pieces of the service tested on their own: the placeholders PostgreSQL is sent, the short
// memory of successful password checks, the gate of heavy requests, form bodies, the marks a
// client sends, and statements on both stores.
#include "credentials.h"
#include "database.h"
#include "device_writes.h"
#include "marks_text.h"
#include "pass_hash_key.h"
#include "request_log.h"
#include "service_fixture.h"
#include "sql_placeholders.h"
#include "url_form.h"
#include "versioned_cache.h"
#include "work_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace servicetest {
namespace {

using brinzola::service::DbError;
using brinzola::service::DeviceWrites;
using brinzola::service::numberedPlaceholders;
using brinzola::service::openDatabase;
using brinzola::service::parseMarks;
using brinzola::service::parseUrlForm;
using brinzola::service::PassHashKey;
using brinzola::service::PasswordVerifier;
using brinzola::service::RequestLog;
using brinzola::service::Transaction;
using brinzola::service::VersionedCache;
using brinzola::service::WorkGate;

// A bare `?` takes the number after the highest one used so far, so `?3, ?` becomes `$3, $4`,
// while a repeated `?1` keeps its number. A question mark inside single or double quotes is left
// as it stands, and a doubled quote does not end the quoted text: in `'it''s ?'` the mark is still
// text, and the next bare one becomes `$1`.
TEST(SqlPlaceholders, BecomeNumberedOutsideQuotes) {
  const std::pair<const char*, const char*> cases[] = {
      {"SELECT 1", "SELECT 1"},
      {"WHERE a = ? AND b = ?", "WHERE a = $1 AND b = $2"},
      {"VALUES(?1, ?2, ?1) SET x = ?2", "VALUES($1, $2, $1) SET x = $2"},
      {"VALUES(?3, ?)", "VALUES($3, $4)"},
      {"WHERE a = '?' AND b = ? AND c = \"?x\"", "WHERE a = '?' AND b = $1 AND c = \"?x\""},
      {"WHERE a = 'it''s ?' AND b = ?", "WHERE a = 'it''s ?' AND b = $1"},
  };
  for (const auto& [sqlite, postgresql] : cases) EXPECT_EQ(numberedPlaceholders(sqlite), postgresql) << sqlite;
}

// A key for records made in memory only; its file goes with the folder.
PassHashKey throwawayKey() {
  // The returned key is made before `folder` is destroyed, so the folder still exists while
  // `inFile` works in it; callers then use the key without its file.
  const TempFolder folder;
  return PassHashKey::inFile(folder.path / "key");
}

// `verify` gives the verdict and `remembers` only asks whether a past success is still held. A
// success is found by hash, login and password together, so changing one of the three finds
// nothing.
TEST(PasswordMemory, RemembersSuccessesOnlyUntilForgottenOrTooOld) {
  PasswordVerifier verifier;
  const PassHashKey key = throwawayKey();
  const auto record = verifier.makeRecord("right-password", key);
  // The failed check comes first, while the memory is still empty, so the next line shows that a
  // failure leaves nothing behind.
  EXPECT_FALSE(verifier.verify(record.passwordHash, "a@b.c", "wrong-password"));
  EXPECT_FALSE(verifier.remembers(record.passwordHash, "a@b.c", "wrong-password"));
  EXPECT_TRUE(verifier.verify(record.passwordHash, "a@b.c", "right-password"));
  EXPECT_TRUE(verifier.remembers(record.passwordHash, "a@b.c", "right-password"));
  EXPECT_FALSE(verifier.remembers(record.passwordHash, "a@b.c", "wrong-password"));
  EXPECT_FALSE(verifier.remembers(record.passwordHash, "x@b.c", "right-password"));
  // Another password's hash (the account's new password) finds nothing.
  EXPECT_FALSE(verifier.remembers(verifier.makeRecord("right-password", key).passwordHash, "a@b.c", "right-password"));
  // Forgetting needs the hash alone, with neither login nor password.
  verifier.forget(record.passwordHash);
  EXPECT_FALSE(verifier.remembers(record.passwordHash, "a@b.c", "right-password"));

  // With no time to live, a success is out of date as soon as it is made: the check itself still
  // passes, but nothing is remembered.
  PasswordVerifier forgetful(std::chrono::seconds(0));
  EXPECT_TRUE(forgetful.verify(record.passwordHash, "a@b.c", "right-password"));
  EXPECT_FALSE(forgetful.remembers(record.passwordHash, "a@b.c", "right-password"));
}

// In the last sixth of the time a request passes and has the check renewed behind it; a request
// with another password waits for that renewal and then gets its own full check, which fails.
TEST(PasswordMemory, AnAccountInSteadyUseIsRenewedAndASignOutIsNotUndone) {
  // The verifier reads its time through the lambda below, so the test moves the clock without
  // sleeping. The value is atomic because a renewal running behind a request may read it while the
  // test changes it.
  std::atomic<long long> seconds = 0;
  const auto start = PasswordVerifier::Clock::now();
  PasswordVerifier verifier(std::chrono::seconds(60), [&] { return start + std::chrono::seconds(seconds.load()); });
  const auto hash = verifier.makeRecord("right-password", throwawayKey()).passwordHash;
  ASSERT_TRUE(verifier.verify(hash, "a@b.c", "right-password"));

  // The 60 seconds began at 0, so their last sixth starts at 50 and 55 lies within it.
  seconds = 55;
  EXPECT_TRUE(verifier.verify(hash, "a@b.c", "right-password"));
  // Besides failing, this call waits for the renewal to end. Without that wait the clock could
  // jump to 100 with the renewal still under way, and the next check would depend on timing.
  EXPECT_FALSE(verifier.verify(hash, "a@b.c", "wrong-password"));
  seconds = 100;  // past the first check's time, within the renewed one
  // The first check ran out at 60; the renewal made at 55 lasts until 115.
  EXPECT_TRUE(verifier.remembers(hash, "a@b.c", "right-password"));

  seconds = 106;  // the renewed time's last sixth: renewed again, but signed out meanwhile
  EXPECT_TRUE(verifier.verify(hash, "a@b.c", "right-password"));
  // The renewal started by the line above may still be running here. The wrong password that
  // follows waits for it, so the `remembers` after that sees the final state: a renewal that
  // stored its success in spite of the sign-out would show there.
  verifier.forget(hash);
  EXPECT_FALSE(verifier.verify(hash, "a@b.c", "wrong-password"));
  EXPECT_FALSE(verifier.remembers(hash, "a@b.c", "right-password"));
  // After the sign-out the next request pays for a full check itself.
  EXPECT_TRUE(verifier.verify(hash, "a@b.c", "right-password"));
  EXPECT_TRUE(verifier.remembers(hash, "a@b.c", "right-password"));
}

// Eight workers pass the gate 200 times each, with one slot and then with three. A worker that was
// never let in would keep `join` from returning.
TEST(WorkGate, LetsNoMoreThanItsSlotsInAndEveryoneInTheEnd) {
  for (const std::size_t slots : {std::size_t{1}, std::size_t{3}}) {
    WorkGate gate(slots);
    std::atomic<int> inside = 0;
    std::atomic<int> most = 0;
    std::atomic<int> done = 0;
    std::vector<std::thread> workers;
    for (int i = 0; i < 8; ++i)
      workers.emplace_back([&] {
        for (int round = 0; round < 200; ++round) {
          // The pass holds its slot until the end of the round. It is declared first and so
          // released after `--inside`; otherwise a newcomer could be counted together with a
          // worker that had already left.
          const WorkGate::Pass pass(gate);
          const int now = ++inside;
          // Raises `most` to `now` unless it is that high already. A failed exchange loads the
          // current value into `seen`: with `now` 3 and `seen` 1, another thread's 2 makes the
          // loop try again, and another thread's 3 ends it.
          for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {}
          // Gives the other workers a chance to run while this one holds its slot, so that a gate
          // letting too many in would show.
          std::this_thread::yield();
          --inside;
        }
        ++done;
      });
    for (auto& worker : workers) worker.join();
    // An upper bound only: the scheduler need not ever fill all the slots at once.
    EXPECT_LE(most.load(), static_cast<int>(slots));
    EXPECT_EQ(done.load(), 8);
  }
}

// A kept value answers a request whose version is not above its own; a higher one calls the
// reader, whose result is kept under the version the reader returns.
TEST(VersionedCache, KeepsWhatWasReadUntilTheVersionMovesOn) {
  VersionedCache<std::string, std::string> cache(2);
  int builds = 0;
  // Makes a reader that counts its calls. `version` and `value` are copied because the reader
  // outlives this call's parameters. The "not read" values below would come back only if a reader
  // ran when it should not.
  const auto reading = [&](std::int64_t version, std::string value) {
    return [&builds, version, value] {
      ++builds;
      return std::pair(version, std::make_shared<const std::string>(value));
    };
  };
  EXPECT_EQ(*cache.obtain("a", 1, reading(1, "a1")), "a1");
  EXPECT_EQ(*cache.obtain("a", 1, reading(1, "not read")), "a1");
  // A read may find the store further on than the request's version.
  EXPECT_EQ(*cache.obtain("a", 2, reading(3, "a3")), "a3");
  // The value was asked for at version 2 but kept under 3, so this request finds it; the count
  // stays at two reads, "a1" and "a3".
  EXPECT_EQ(*cache.obtain("a", 3, reading(3, "not read")), "a3");
  EXPECT_EQ(builds, 2);
  // A slower request's older read does not replace a newer one.
  cache.store("a", 2, std::make_shared<const std::string>("a2"));
  // Had "a2" taken the place of "a3", version 2 would be too old for this request and the reader
  // would run.
  EXPECT_EQ(*cache.obtain("a", 3, reading(3, "not read")), "a3");
  // A failed read keeps nothing and leaves the next request to read.
  EXPECT_THROW(cache.obtain("b", 1, [] () -> VersionedCache<std::string, std::string>::Built {
    throw std::runtime_error("store gone");
  }), std::runtime_error);
  EXPECT_EQ(*cache.obtain("b", 1, reading(1, "b1")), "b1");
  EXPECT_EQ(builds, 3);
  // Past its size the cache starts over.
  cache.obtain("c", 1, reading(1, "c1"));
  // The cache has room for two: "a" and "b" filled it and "c" emptied it, so "a" has to be read
  // again though its version has not moved.
  EXPECT_EQ(*cache.obtain("a", 3, reading(3, "a3 again")), "a3 again");
}

TEST(DeviceWrites, OneRequestWritesARecordWhileTheSameIsBeingWritten) {
  DeviceWrites writes;
  {
    // The claim lasts as long as the object returned, so it needs a name to stay held through the
    // block. The claims inside the checks below are temporaries and end with their own statements.
    const auto first = writes.claim("dev-1", "linux", 7);
    EXPECT_TRUE(first);
    EXPECT_FALSE(writes.claim("dev-1", "linux", 7));
    // Another device, system or account is another record to write.
    EXPECT_TRUE(writes.claim("dev-2", "linux", 7));
    EXPECT_TRUE(writes.claim("dev-1", "windows", 7));
    // A missing system or account counts as a value of its own and does not match a record that
    // has one.
    EXPECT_TRUE(writes.claim("dev-1", std::nullopt, 7));
    EXPECT_TRUE(writes.claim("dev-1", "linux", std::nullopt));
  }
  // The claim ended with the block, so the same record can be claimed again: only writes at the
  // same time are held off.
  EXPECT_TRUE(writes.claim("dev-1", "linux", 7));
}

TEST(RequestLog, WritesEveryLineWholeAndInOrder) {
  std::ostringstream out;
  constexpr int kThreads = 4;
  constexpr int kLines = 500;
  {
    // The log's scope ends before `out` is read, so the checks look at finished output that no
    // writer is still adding to.
    RequestLog log(out);
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
      writers.emplace_back([&log, t] {
        // Each line goes in as one string in one call. Lines of different threads may mix in any
        // order; only the order within a thread is checked.
        for (int i = 0; i < kLines; ++i) log.write(std::to_string(t) + ' ' + std::to_string(i) + '\n');
      });
    for (auto& writer : writers) writer.join();
  }
  std::istringstream lines(out.str());
  // The line number expected next from each thread, which after the loop is also the count of its
  // lines.
  std::vector<int> next(kThreads, 0);
  int t = 0;
  int i = 0;
  while (lines >> t >> i) {
    // Must stop the test here, as `t` is used as an index just below; a line torn by another could
    // give any number.
    ASSERT_TRUE(t >= 0 && t < kThreads) << t;
    EXPECT_EQ(i, next[t]++);
  }
  // Tells the end of the text from a piece that is not a number, which would also end the loop.
  EXPECT_TRUE(lines.eof());
  for (int seen : next) EXPECT_EQ(seen, kLines);
}

// The body is split at `&` and at the first `=` before decoding, so `%26` and `%3D` become plain
// characters of a value or a name. A broken escape such as `%zz` stays as written, a name without
// `=` gets an empty value, a piece with an empty name is dropped, and repeated names are all kept.
TEST(UrlForm, DecodesEachPieceOnce) {
  const std::pair<const char*, httplib::Params> cases[] = {
      {"a=1&b=x+y", {{"a", "1"}, {"b", "x y"}}},
      {"text=%7B%22a%22%3A+1%7d&k%3D=v%26w", {{"text", "{\"a\": 1}"}, {"k=", "v&w"}}},
      {"a=b=c&&flag&=lost", {{"a", "b=c"}, {"flag", ""}}},
      {"bad=%zz%4&end=%", {{"bad", "%zz%4"}, {"end", "%"}}},
      {"same=1&same=2", {{"same", "1"}, {"same", "2"}}},
      {"", {}},
  };
  for (const auto& [body, expected] : cases) {
    httplib::Params params;
    parseUrlForm(body, params);
    EXPECT_EQ(params, expected) << body;
  }
}

// Most cases hold several problems, and the one expected is not always the first in the text. A
// book's number is checked before its tasks, so `[1]` is reported although the mark 9 stands ahead
// of it; broken JSON outranks everything. The task number 18446744073709551615 does not fit a
// signed 64-bit integer, and 2.0 is refused as a mark although it equals 2.
TEST(MarksText, ReportsTheFirstProblemInTheOrderOfTheBooks) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"books": [1, {"book_ID": "x"}] )", "\"text\" is not valid JSON"},
      {R"([{"books": []}])", "\"text\" must be an object with a \"books\" list"},
      {R"({"books": [], "books": {}})", "\"text\" must be an object with a \"books\" list"},
      {R"({"books": [{"book_ID": 1, "task": []}, 1, {"book_ID": "x"}]})", "every item of \"books\" must be an object"},
      {R"({"books": [{"task": [{"mark": 9}], "book_ID": [1]}]})", "\"book_ID\" must be a decimal integer"},
      {R"({"books": [{"book_ID": "7", "task": [], "task": null}]})", "\"task\" must be a list in book 7"},
      {R"({"books": [{"book_ID": 7, "task": [{"task_ID": 1, "mark": 2}, 3, {"task_ID": -1}]}]})",
       "every item of \"task\" must be an object"},
      {R"({"books": [{"book_ID": 7, "task": [{"mark": 2, "task_ID": 18446744073709551615}]}]})",
       "\"task_ID\" must be a decimal integer"},
      {R"({"books": [{"book_ID": 7, "task": [{"task_ID": "12", "mark": 2.0}]}]})", "\"mark\" must be 2, 3 or 4 (task 12)"},
  };
  for (const auto& [text, error] : cases) {
    const auto parsed = parseMarks(text);
    EXPECT_EQ(parsed.error, error) << text;
    // An error leaves no marks at all, not even the valid ones read before it, such as task 1 in
    // book 7.
    EXPECT_TRUE(parsed.marks.empty()) << text;
  }
}

// The second "books" replaces the first, so book 1 is gone; 9002 replaces "1" as the book's number
// and 4 replaces "3" as the mark. Task 900212 has mark 1 and is left out without an error, which
// leaves two marks. Whatever stands under unknown keys is not checked.
TEST(MarksText, TakesTheLastValueOfAKeyAndDropsOnes) {
  const auto parsed = parseMarks(
      R"({"books": [{"book_ID": 1, "task": [{"task_ID": 5, "mark": 4}]}],
          "other": {"books": 3, "book_ID": [], "task": {"mark": 9}},
          "books": [{"book_ID": "1", "book_ID": 9002, "ignored": [{"mark": 9}],
                     "task": [{"task_ID": 900211, "mark": "3", "mark": 4, "extra": {"task_ID": "x"}},
                              {"task_ID": "900212", "mark": 1}, {"task_ID": 900213, "mark": "2"}]}]})");
  // Both of these stop the test on failure, since the lines below index the first two marks.
  ASSERT_EQ(parsed.error, "");
  ASSERT_EQ(parsed.marks.size(), 2u);
  EXPECT_EQ(std::tie(parsed.marks[0].collection, parsed.marks[0].task, parsed.marks[0].mark),
            std::make_tuple(std::int64_t{9002}, std::int64_t{900211}, 4));
  EXPECT_EQ(std::tie(parsed.marks[1].collection, parsed.marks[1].task, parsed.marks[1].mark),
            std::make_tuple(std::int64_t{9002}, std::int64_t{900213}, 2));
}

// Texts as the application writes them are read in one pass; anything else (escapes, other
// numbers, non-ASCII bytes, deep nesting, broken texts) by the full parser: both read alike.
TEST(MarksText, ReadsPlainAndOtherTextsAlike) {
  struct Case {
    std::string text;
    std::string error;
    std::vector<std::tuple<std::int64_t, std::int64_t, int>> marks;
  };
  // Forty lists inside one another, properly closed and so valid JSON. They stand under a key the
  // marks do not use, so they must not change the result.
  const std::string deep = std::string(40, '[') + std::string(40, ']');
  const Case cases[] = {
      {R"({"books":[{"book_ID":"9001","task":[{"task_ID":"5","mark":"3"},{"task_ID":6,"mark":4}]}]})", "",
       {{9001, 5, 3}, {9001, 6, 4}}},
      {"\t{ \"books\" :\n[ { \"book_ID\" : 0 , \"task\" : [ { \"task_ID\" : 123456789012345678 , \"mark\" : 2 } ] } ] }\r\n", "",
       {{0, 123456789012345678, 2}}},
      {R"({"books":[{"book_ID":"\u0039001","task":[{"task_ID":"5","mark":"3"}]}]})", "", {{9001, 5, 3}}},
      {R"({"other":)" + deep + R"(,"books":[{"book_ID":1,"task":[{"task_ID":2,"mark":2,"x":[true,false,null]}]}]})",
       "", {{1, 2, 2}}},
      {R"({"books":[{"book_ID":"é","task":[]}]})", "\"book_ID\" must be a decimal integer", {}},
      {R"({"books":[{"book_ID":12345678901234567890,"task":[]}]})", "\"book_ID\" must be a decimal integer", {}},
      {R"({"books":[{"book_ID":1,"task":[{"task_ID":2,"mark":-3}]}]})", "\"mark\" must be 2, 3 or 4 (task 2)", {}},
      {R"({"books":[{"book_ID":1,"task":[{"task_ID":2,"mark":3e0}]}]})", "\"mark\" must be 2, 3 or 4 (task 2)", {}},
      {R"({"books":[{"book_ID":1,"task":[{"task_ID":2,"mark":03}]}]})", "\"text\" is not valid JSON", {}},
      {R"({"books":[{"book_ID":1,"task":[{"task_ID":2,"mark":3}]}],})", "\"text\" is not valid JSON", {}},
      {R"({"books":[]} x)", "\"text\" is not valid JSON", {}},
      {R"({"books":[]})" + std::string(1, '\0') + "x", "", {}},  // the full parser ends the text at a NUL
      {"", "\"text\" is not valid JSON", {}},
  };
  for (const auto& [text, error, marks] : cases) {
    const auto parsed = parseMarks(text);
    EXPECT_EQ(parsed.error, error) << text;
    std::vector<std::tuple<std::int64_t, std::int64_t, int>> got;
    for (const auto& m : parsed.marks) got.emplace_back(m.collection, m.task, m.mark);
    EXPECT_EQ(got, marks) << text;
  }
}

TEST_F(ServiceTest, StatementsOfOneSqlRunSideBySideAndASingleReadRunsOne) {
  const auto db = openDatabase(store());
  constexpr const char* kCodes = "SELECT code FROM collections WHERE code >= ? ORDER BY code";
  // The second round runs the same statements on the same connection, so what the first
  // transaction left behind must not change the rows.
  for (int round = 0; round < 2; ++round) {
    Transaction tx(*db, Transaction::Kind::Read);
    auto outer = tx.query(kCodes, 0);
    std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
    while (outer->step()) {
      // The same SQL starts again while `outer` is halfway through its rows, so each needs its own
      // position and its own bound value. With `outer` at 9002, `inner` gives 9002 and 9003, and
      // `outer` then goes on to 9003.
      auto inner = tx.query(kCodes, outer->integer(0));
      while (inner->step()) pairs.emplace_back(outer->integer(0), inner->integer(0));
    }
    EXPECT_EQ(pairs, (std::vector<std::pair<std::int64_t, std::int64_t>>{
                         {9001, 9001}, {9001, 9002}, {9001, 9003}, {9002, 9002}, {9002, 9003}, {9003, 9003}}));
  }
  // This kind of transaction takes one statement. The second is refused by `query` itself, before
  // any step, while the first still stands on its row.
  Transaction single(*db, Transaction::Kind::SingleRead);
  auto first = single.query(kCodes, 9003);
  ASSERT_TRUE(first->step());
  EXPECT_EQ(first->integer(0), 9003);
  EXPECT_THROW(single.query(kCodes, 0), DbError);
}

}  // namespace
}  // namespace servicetest
