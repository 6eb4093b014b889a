/*
 * Routes HTTP requests to handlers that sign a caller in, answer the catalogue, merge marks,
 * stream files and render pages. A protocol request passes field checks, readCaller and
 * authenticate. The versions read with the caller's records then decide whether a cached
 * catalogue, code set or results snapshot still serves or a transaction rebuilds it. check and
 * upload share readMarksRequest and storeMarks and differ mainly in "logout" and in the answer.
 * The caches, sign-in limits and work gate belong to the WebService object and are shared by the
 * server's threads, while the request's start time is kept per thread. The handlers that install
 * registers hold a pointer to the object, so it must outlive the server's use of them.
 */
#include "web_service.h"

#include "accounts.h"
#include "catalogue.h"
#include "devices.h"
#include "request_arrival.h"
#include "results.h"
#include "storable_text.h"
#include "url_form.h"
#include "web_pages.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <thread>
#include <tuple>

namespace brinzola::service {

namespace {

using Json = nlohmann::ordered_json;

// The refusal texts in install spell out this limit and the two below by hand (1 MiB, 100 headers,
// 32 KiB), so they have to change together.
constexpr std::size_t kMaxBody = 1 << 20;
constexpr std::size_t kMaxHeaders = 100;
constexpr std::size_t kMaxHeaderBytes = 32 << 10;
// Shown to the user as it comes (the catalogue's refusal text).
constexpr const char* kTooManySignIns = "Забагато невдалих спроб входу. Спробуйте ще раз за 15 хвилин.";
// Bytes, not characters: fieldProblem compares string sizes, so 128 bytes hold 64 two-byte
// Cyrillic letters.
constexpr std::size_t kMaxDeviceKey = 128;
constexpr std::size_t kMaxOs = 256;

// Set in the pre-routing handler and read in logRequest. This works because the library answers a
// request from start to end on one thread.
thread_local std::chrono::steady_clock::time_point requestStart;

std::string dumpJson(const Json& body) { return body.dump(-1, ' ', false, Json::error_handler_t::replace); }

void sendJson(httplib::Response& res, int status, const Json& body) {
  res.status = status;
  res.set_content(dumpJson(body), "application/json; charset=utf-8");
}

// The reason goes under the same key that the catalogue uses for its own refusals, but those are
// sent with status 200.
void refuse(httplib::Response& res, int status, const std::string& reason) {
  sendJson(res, status, {{"PRIZNAK", reason}});
}

void sendHtml(httplib::Response& res, int status, const std::string& html) {
  res.status = status;
  res.set_content(html, "text/html; charset=utf-8");
}

// The first of the fields the request lacks, or empty.
std::string missingField(const httplib::Request& req, std::initializer_list<const char*> fields) {
  // Presence is what counts: "login=" with an empty value passes, and that is how a guest signs
  // in.
  for (const char* field : fields)
    if (!req.has_param(field)) return field;
  return {};
}

// Refuses fields that are longer than any honest client sends, and stored fields that are not
// UTF-8 text; empty when all are fine.
std::string fieldProblem(const httplib::Request& req) {
  // The flag marks the fields that must be storable text. "pass" has false because the endpoints
  // calling this only check it against a stored hash.
  const std::tuple<const char*, std::size_t, bool> limits[] = {
      {"login", kMaxLogin, true}, {"pass", kMaxPassword, false}, {"imei", kMaxDeviceKey, true}, {"os", kMaxOs, true}};
  for (const auto& [field, limit, stored] : limits) {
    // An absent field reads as an empty string here, as "os" may on the marks endpoints; whether a
    // field must be present is missingField's question.
    const std::string value = req.get_param_value(field);
    if (value.size() > limit) return std::string("Field too long: ") + field;
    if (stored && !isStorableText(value)) return std::string("Field is not UTF-8 text without NUL: ") + field;
  }
  return {};
}

// The cover route's pattern admits the same five extensions, so a new image type has to be added
// in both places.
std::string contentTypeOf(const std::string& extension) {
  if (extension == "png") return "image/png";
  if (extension == "jpg" || extension == "jpeg") return "image/jpeg";
  if (extension == "webp") return "image/webp";
  if (extension == "svg") return "image/svg+xml";
  return "application/octet-stream";
}

// The path as it may appear in a log: printable, bounded.
std::string loggablePath(const std::string& path) {
  std::string out;
  // The path arrives decoded, so "/a%0Ab" holds a real line break and would split the log line; it
  // is written as "/a?b". Without the cast, bytes from 0x80 up could be negative where char is
  // signed, and Cyrillic paths would turn into question marks.
  for (char c : path.substr(0, 200)) out += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
  return out;
}

}  // namespace

// hardware_concurrency may return 0 when the count is unknown, and the max keeps the gate from
// having no places at all: 2 places then, 16 on 8 cores.
WebService::WebService(Database& db, DataFolder data, std::string publicUrl, std::ostream& log,
                       std::int64_t packageRate, SignInLimitSettings limits, std::vector<std::string> fronts)
    : db(db), data(std::move(data)), publicUrl(std::move(publicUrl)), packageRate(packageRate),
      fronts(std::move(fronts)), signInLimits(limits),
      marksWork(2 * std::max(1u, std::thread::hardware_concurrency())), log(log) {}

void WebService::install(httplib::Server& server) {
  // Wraps a member handler so that an exception ends as a logged error and a 500 answer. The
  // client gets a fixed text; the exception's own words go to the log alone.
  const auto guarded = [this](void (WebService::*handler)(const httplib::Request&, httplib::Response&)) {
    return [this, handler](const httplib::Request& req, httplib::Response& res) {
      try {
        (this->*handler)(req, res);
      } catch (const std::exception& e) {
        log.write("error while answering " + req.method + ' ' + loggablePath(req.path) + ": " + e.what() + '\n');
        refuse(res, 500, "Internal error");
      }
    };
  };
  server.set_payload_max_length(kMaxBody);
  server.set_keep_alive_max_count(1000);
  server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
    // The time runs from the request's recorded arrival when there is one, otherwise from this
    // point, where the headers have already been read.
    requestStart = RequestArrival::current().value_or(std::chrono::steady_clock::now());
    // The library bounds each header line (8 KiB, a longer one is answered 400) and the request
    // line (414), not how many lines come.
    std::size_t headerBytes = 0;
    // The 4 stands for the colon, space and line end of a header line: "Host: a" counts 4 + 1 + 4
    // = 9 bytes.
    for (const auto& [name, value] : req.headers) headerBytes += name.size() + value.size() + 4;
    // Both limits are inclusive: 100 headers go on to routing, 101 get the 431.
    if (req.headers.size() <= kMaxHeaders && headerBytes <= kMaxHeaderBytes)
      return httplib::Server::HandlerResponse::Unhandled;
    refuse(res, 431, "Request headers too large (limit 100 headers, 32 KiB)");
    return httplib::Server::HandlerResponse::Handled;
  });
  server.set_logger([this](const httplib::Request& req, const httplib::Response& res) { logRequest(req, res); });
  server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    // The library also calls this for error answers that a handler has already written; those keep
    // their body. What remains are bare statuses, such as an unmatched path or the 404 that
    // sendFile sets.
    if (!res.body.empty()) return;
    if (res.status == 404) sendHtml(res, 404, notFoundPage());
    else if (res.status == 413) refuse(res, 413, "Request body too large (limit 1 MiB)");
    else if (res.status == 414) refuse(res, 414, "Request line too long (limit 8 KiB)");
    else refuse(res, res.status, "Bad request");
  });

  server.Get(R"(/bookreader/get-books/?)", guarded(&WebService::catalogue));
  // The library parses form bodies itself only up to 8 KiB, far less than an account check with a few
  // hundred results; these endpoints read the body and parse the form here, up to the 1 MiB limit.
  const auto withForm = [](httplib::Server::Handler handler) {
    return [handler](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
      // The request is const, so the body and parsed fields go into a copy, and that copy is what
      // the handler sees.
      httplib::Request withBody = req;
      // The header is only a hint for the reservation: a missing or malformed length reads as 0,
      // and a claim of 10 GB still reserves no more than 1 MiB and a byte.
      withBody.body.reserve(std::min<std::size_t>(std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10),
                                                  kMaxBody + 1));
      // Returning false stops the reading, so a body that is too long is not taken in to its end.
      // The test comes after the append, so the copy may pass the limit by one piece.
      const bool complete = read([&withBody](const char* data, std::size_t size) {
        withBody.body.append(data, size);
        return withBody.body.size() <= kMaxBody;
      });
      if (!complete || withBody.body.size() > kMaxBody)
        return refuse(res, 413, "Request body too large (limit 1 MiB)");
      // A prefix test, so that a type followed by "; charset=utf-8" is still taken as a form.
      if (withBody.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0)
        parseUrlForm(withBody.body, withBody.params);
      handler(withBody, res);
    };
  };
  server.Post(R"(/bookreader/check-uncript/?)", withForm(guarded(&WebService::check)));
  server.Post(R"(/bookreader/update-uncript/?)", withForm(guarded(&WebService::upload)));

  // The pattern allows digits alone, so the file name cannot hold a slash or dots that lead out of
  // the packages folder.
  server.Get(R"(/packages/(\d{1,12})\.zip)", [this](const httplib::Request& req, httplib::Response& res) {
    sendFile((data.packages() / (req.matches[1].str() + ".zip")).string(), "application/zip", res, packageRate);
  });
  server.Get(R"(/covers/(\d{1,12})\.(png|jpg|jpeg|webp|svg))",
             [this](const httplib::Request& req, httplib::Response& res) {
               sendFile((data.covers() / (req.matches[1].str() + "." + req.matches[2].str())).string(),
                        contentTypeOf(req.matches[2].str()), res);
             });

  // Makes a route from a page function. A link that does not check out still gets the page with
  // status 200, just without a visitor.
  const auto personal = [this](std::string (*render)(const std::optional<Visitor>&)) {
    return [this, render](const httplib::Request& req, httplib::Response& res) {
      sendHtml(res, 200, render(visitor(req)));
    };
  };
  server.Get("/", personal(homePage));
  server.Get(R"(/contact/?)", personal(contactPage));
  server.Get("/personal/privacy.php", personal(privacyPage));
  server.Get("/personal/ugoda.php", personal(termsPage));
  server.Get("/personal/progress.php", guarded(&WebService::progress));
  server.Get("/auth/pupil.php", [](const httplib::Request&, httplib::Response& res) {
    sendHtml(res, 200, registrationPage({}, {}));
  });
  // Registration sends just a login and a password typed twice, so the library's own form parsing
  // is enough and withForm is not used.
  server.Post("/auth/pupil.php", guarded(&WebService::registration));
  server.Get("/auth/forgot.php", [](const httplib::Request&, httplib::Response& res) {
    sendHtml(res, 200, forgotPage());
  });
}

// The transactions are held all at once on purpose: if one ended before the next began, its
// connection could serve again and fewer would be opened.
void WebService::warmUp(Database& db, std::size_t connections) {
  std::vector<std::unique_ptr<Transaction>> held;
  try {
    while (held.size() < connections) held.push_back(std::make_unique<Transaction>(db, Transaction::Kind::Read));
  } catch (const DbError&) {
    // The server takes no more connections now; requests open the rest when they can.
  }
  for (auto& tx : held) {
    // Only a remote store reads callers together, in every size of statement.
    for (std::size_t callers = 1; callers <= (db.remote() ? kMostCallersRead : 1); callers *= 2)
      readCallerRecords(*tx, std::vector<CallerKey>(callers));
    // The results read here and below are dropped; running the statements is the point, so an
    // empty device key and a guest's catalogue will do.
    readResults(*tx, deviceOwner(""), std::nullopt);
    buildCatalogue(*tx, std::nullopt, "");
    tx->commit();
  }
}

// Sorts a sign-in into four outcomes: an empty login is a guest, a blocked one is refused and
// throttled, an unknown login or wrong password is refused, and a match carries the account.
WebService::Caller WebService::authenticate(const std::string& normalizedLogin, const std::optional<Account>& account,
                                            const std::string& password, const std::string& address) {
  if (normalizedLogin.empty()) return {};
  // Asked before the password is verified, so a blocked attempt costs no verification and is not
  // counted as another failure.
  if (!signInLimits.allowed(normalizedLogin, address)) return {true, std::nullopt, true};
  if (!account) {
    // An unknown login returns the same Caller as a wrong password and also counts as a failure,
    // so the answer does not tell whether the login exists.
    verifier.verifyNothing(password);
    signInLimits.failed(normalizedLogin, address);
    return {true, std::nullopt};
  }
  if (!verifier.verify(account->passwordHash, normalizedLogin, password)) {
    signInLimits.failed(normalizedLogin, address);
    return {true, std::nullopt};
  }
  signInLimits.succeeded(normalizedLogin);
  return {false, account};
}

// Weeds out links that cannot name an account before the store is asked; the pass hash itself is
// compared later, in linkMatches.
std::optional<std::string> WebService::linkLogin(const httplib::Request& req) {
  const std::string login = normalizeLogin(req.get_param_value("login"));
  if (login.empty() || req.get_param_value("pass_hash").empty() || login.size() > kMaxLogin || !isStorableText(login))
    return std::nullopt;
  return login;
}

// True implies that the account is present, and callers rely on this when they dereference it
// afterwards.
bool WebService::linkMatches(const std::optional<Account>& account, const httplib::Request& req) const {
  return account && db.passHashKey().matches(account->sealedPassHash, req.get_param_value("pass_hash"));
}

std::shared_ptr<const ResultsSnapshot> WebService::ownerResults(const std::string& owner,
                                                                std::optional<std::int64_t> accountId,
                                                                std::int64_t version) {
  // The builder returns the version found in the snapshot, not the one asked for. If the caller
  // read version 7 and a write has made it 8 since, the results are kept as 8.
  return results.obtain(owner, version, [&] {
    Transaction tx(db, Transaction::Kind::SingleRead);
    auto snapshot = std::make_shared<const ResultsSnapshot>(readResults(tx, owner, accountId));
    return std::pair(snapshot->version, snapshot);
  });
}

std::optional<Visitor> WebService::visitor(const httplib::Request& req) {
  const auto login = linkLogin(req);
  if (!login) return std::nullopt;
  // The account and both counts are read in this one transaction, and the counts are reached only
  // when the pass hash matches.
  Transaction tx(db, Transaction::Kind::Read);
  const auto account = findAccount(tx, *login);
  if (!linkMatches(account, req)) return std::nullopt;
  Visitor v{account->login, req.get_param_value("pass_hash")};
  // The OR within a single count keeps a collection that is both free and granted from counting
  // twice.
  auto collections = tx.query(
      "SELECT count(*) FROM collections WHERE free = 1 OR code IN "
      "(SELECT collection_code FROM grants WHERE account_id = ?)",
      account->id);
  // A count without GROUP BY yields exactly one row, even when nothing matches, so the step needs
  // no test for an empty result.
  collections->step();
  v.collections = collections->integer(0);
  auto marks = tx.query("SELECT count(*) FROM results WHERE owner = ?", accountOwner(account->id));
  marks->step();
  v.marks = marks->integer(0);
  return v;
}

// A local store gains nothing from waiting for other requests, so it is read directly with a list
// of one key.
CallerRecords WebService::readCaller(const CallerKey& caller) {
  return db.remote() ? callers.read(caller) : readCallerRecords(db, {caller}).front();
}

void WebService::catalogue(const httplib::Request& req, httplib::Response& res) {
  if (auto missing = missingField(req, {"login", "pass", "imei", "os"}); !missing.empty())
    return refuse(res, 400, "Missing field: " + missing);
  if (auto problem = fieldProblem(req); !problem.empty()) return refuse(res, 400, problem);
  const std::string deviceKey = req.get_param_value("imei");
  const std::string os = req.get_param_value("os");
  const std::string login = normalizeLogin(req.get_param_value("login"));
  // A guest is looked up too, with an empty login, because the device record and the catalogue
  // version are needed either way.
  const CallerRecords records = readCaller({login, deviceKey});
  const Caller caller = authenticate(login, records.account, req.get_param_value("pass"), clientAddress(req));

  // A built catalogue is kept until the version moves on; a new one is read from one snapshot
  // without the write lock, by one request of the account while the others wait for it. The device
  // record, when it is due, is a short write of its own.
  const auto accountId = caller.account ? std::optional(caller.account->id) : std::nullopt;
  std::shared_ptr<const std::string> answer;
  // This test has to come before the next one: a throttled caller is also marked refused and would
  // otherwise get the plain "1" instead of the text about waiting.
  if (caller.throttled) {
    answer = std::make_shared<const std::string>(dumpJson(Json{{"PRIZNAK", kTooManySignIns}}));
  } else if (caller.refused) {
    answer = std::make_shared<const std::string>(R"({"PRIZNAK":"1"})");
  } else {
    // Guests share the entry under 0. The builder reads the version in the same transaction as the
    // catalogue, so the answer is filed under the version it was built from.
    answer = catalogues.obtain(accountId.value_or(0), records.catalogueVersion, [&] {
      Transaction tx(db, Transaction::Kind::Read);
      const std::int64_t version = catalogueVersion(tx);
      return std::pair(version, std::make_shared<const std::string>(dumpJson(buildCatalogue(tx, caller.account, publicUrl))));
    });
  }
  if (!deviceKey.empty() && deviceNeedsRecord(records.device, os, accountId)) {
    // The claim lives until the end of this block, past the commit, so a simultaneous request of
    // the same device skips the write instead of repeating it.
    if (const auto claim = deviceWrites.claim(deviceKey, os, accountId)) {
      Transaction tx(db, Transaction::Kind::Write);
      recordDevice(tx, deviceKey, os, accountId);
      tx.commit();
    }
  }
  res.status = 200;
  // The cached text is shared between requests and stays const; the response takes its own copy.
  res.set_content(*answer, "application/json; charset=utf-8");
}

// An empty return means that the refusal is already in `res`, so the caller must not write another
// answer. `turn` belongs to the caller so that the place at the gate outlasts this method and
// covers storeMarks as well.
std::optional<WebService::MarksRequest> WebService::readMarksRequest(const httplib::Request& req,
                                                                      httplib::Response& res, bool withLogout,
                                                                      std::optional<WorkGate::Pass>& turn) {
  const auto fail = [&res](int status, const std::string& reason) {
    refuse(res, status, reason);
    return std::nullopt;
  };
  if (auto missing = missingField(req, {"login", "pass", "imei", "text"}); !missing.empty())
    return fail(400, "Missing field: " + missing);
  if (withLogout && !req.has_param("logout")) return fail(400, "Missing field: logout");
  if (auto problem = fieldProblem(req); !problem.empty()) return fail(400, problem);
  MarksRequest request;
  if (withLogout) {
    const std::string logout = req.get_param_value("logout");
    // Strict on purpose: a value such as "1" is refused rather than read as false, which would
    // leave the device attached to the account.
    if (logout != "true" && logout != "false") return fail(400, "\"logout\" must be \"true\" or \"false\"");
    request.logout = logout == "true";
  }
  request.deviceKey = req.get_param_value("imei");
  const std::string login = normalizeLogin(req.get_param_value("login"));
  // The records are read before the request's turn at the gate: a turn is for work on the cores,
  // not for waiting on the store.
  CallerRecords records = readCaller({login, request.deviceKey});
  turn.emplace(marksWork);
  // Parsed before the sign-in, so malformed marks get a 400 whatever the password and do not count
  // as a failed attempt.
  ParsedMarks parsed = parseMarks(req.get_param_value("text"));
  if (!parsed.error.empty()) return fail(400, parsed.error);
  request.marks = std::move(parsed.marks);
  // Only the device is moved out of the records; the account is still needed by authenticate
  // below.
  request.device = std::move(records.device);
  request.resultsVersion = records.resultsVersion;
  request.catalogueVersion = records.catalogueVersion;
  const Caller caller = authenticate(login, records.account, req.get_param_value("pass"), clientAddress(req));
  // As in catalogue, throttled is tested before refused because both are set. Here the refusals
  // carry real status codes, 429 and 403.
  if (caller.throttled) return fail(429, kTooManySignIns);
  if (caller.refused) return fail(403, "1");
  // A guest's marks are filed under the device key, so without one they would have no owner.
  if (!caller.account && request.deviceKey.empty()) return fail(400, "A guest needs a device key (\"imei\")");
  if (caller.account) request.accountId = caller.account->id;
  // A signed-out account's next request pays the full check again.
  if (request.logout && caller.account) verifier.forget(caller.account->passwordHash);
  request.owner = request.accountId ? accountOwner(*request.accountId) : deviceOwner(request.deviceKey);
  return request;
}

// Compares the sent marks with the owner's snapshot, writes what improves in one transaction, and
// returns the results as they stand afterwards with the number stored.
WebService::MarksOutcome WebService::storeMarks(const MarksRequest& request) {
  // Marks never decrease, so the ones a snapshot already beats need no write; when nothing improves
  // and the device record is fresh the request takes no write lock at all.
  MarksOutcome outcome;
  outcome.results = ownerResults(request.owner, request.accountId, request.resultsVersion);
  // A reference into the snapshot that outcome.results holds. It must not be used once `written`
  // has replaced that snapshot at the end.
  const ResultsCopy& copy = outcome.results->copy;
  // Marks of collections the service doesn't have are never stored: a device that still holds
  // results of a removed collection would otherwise try to write them on every check.
  const auto known = collections.obtain(0, request.catalogueVersion, [&] {
    // The version and the codes come from one transaction, so the set is never filed under a
    // version it does not belong to. The cache key is a constant because the set is the same for
    // all callers.
    Transaction tx(db, Transaction::Kind::Read);
    const std::int64_t version = catalogueVersion(tx);
    return std::pair(version, std::make_shared<const std::unordered_set<std::int64_t>>(collectionCodes(tx)));
  });
  // A snapshot that has fallen behind can only make this list longer, since marks never decrease;
  // mergeMarks then works against the stored rows.
  std::vector<Mark> improving;
  for (const Mark& m : request.marks) {
    if (!known->count(m.collection)) continue;
    const auto book = copy.find(m.collection);
    const TaskCopy* task = nullptr;
    if (book != copy.end())
      if (auto found = book->second.find(m.task); found != book->second.end()) task = &found->second;
    // Equal marks are left out: with 70 in the snapshot, a sent 70 or 60 is dropped and 85 is
    // kept. A task without a mark takes whatever was sent.
    if (!task || !task->mark || *task->mark < m.mark) improving.push_back(m);
  }
  const bool recordDue =
      !request.deviceKey.empty() && deviceNeedsRecord(request.device, std::nullopt, request.accountId);
  // The record alone is worth a write unless another request of the device is writing it.
  const auto claim =
      recordDue ? deviceWrites.claim(request.deviceKey, std::nullopt, request.accountId) : DeviceWrites::Claim();
  // Logout goes on even with nothing else to write, because the device still has to be detached.
  if (improving.empty() && !claim && !request.logout) return outcome;
  // Rows are written in one order by every request, so two writers of one account (in two processes
  // on PostgreSQL) never wait for each other in a cycle.
  std::sort(improving.begin(), improving.end(), [](const Mark& a, const Mark& b) {
    return std::pair(a.collection, a.task) < std::pair(b.collection, b.task);
  });

  Transaction tx(db, Transaction::Kind::Write);
  outcome.stored = mergeMarks(tx, request.owner, improving, request.deviceKey);
  // Once a write transaction is open the device is recorded in it, whether or not the record was
  // due or the claim was won.
  if (!request.deviceKey.empty()) recordDevice(tx, request.deviceKey, std::nullopt, request.accountId);
  // Detaching comes last because recordDevice is given the account; in the other order the device
  // could end up attached again.
  if (request.logout && !request.deviceKey.empty()) detachDevice(tx, request.deviceKey);
  std::shared_ptr<const ResultsSnapshot> written;
  // Read inside the write transaction, so the snapshot holds the marks just merged and the version
  // that goes with them.
  if (outcome.stored > 0)
    written = std::make_shared<const ResultsSnapshot>(readResults(tx, request.owner, request.accountId));
  tx.commit();
  // The cache is fed only after the commit: if that throws, no other request sees marks that were
  // not stored.
  if (written) {
    results.store(request.owner, written->version, written);
    outcome.results = std::move(written);
  }
  return outcome;
}

void WebService::check(const httplib::Request& req, httplib::Response& res) {
  // Declared here so that the place at the gate is kept until the answer is written, and given
  // back on every way out, exceptions included.
  std::optional<WorkGate::Pass> turn;
  const auto request = readMarksRequest(req, res, true, turn);
  if (!request) return;
  const MarksOutcome outcome = storeMarks(*request);
  // After "logout" the device leaves the account and keeps nothing of the account's marks.
  res.status = 200;
  res.set_content(request->logout ? resultsText({}) : outcome.results->text, "application/json; charset=utf-8");
}

void WebService::upload(const httplib::Request& req, httplib::Response& res) {
  std::optional<WorkGate::Pass> turn;
  const auto request = readMarksRequest(req, res, false, turn);
  if (!request) return;
  // "stored" is the count that mergeMarks reports, and 0 when no write was needed.
  sendJson(res, 200, {{"status", "ok"}, {"stored", storeMarks(*request).stored}});
}

void WebService::sendFile(const std::string& file, const std::string& contentType, httplib::Response& res,
                          std::int64_t rate) {
  // Shared with the content provider, which the library calls after this method has returned; a
  // local stream would be gone by then.
  auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
  // The status is left without a body so that the server's error handler fills in the "not found"
  // page.
  if (!*in) {
    res.status = 404;
    return;
  }
  in->seekg(0, std::ios::end);
  const auto size = static_cast<std::size_t>(in->tellg());
  in->seekg(0);
  // A limited rate sends a tenth of a second's worth at a time.
  const std::size_t chunk = rate > 0 ? std::clamp<std::size_t>(static_cast<std::size_t>(rate / 10), 1, 64 * 1024) : 64 * 1024;
  // With a rate of 200000 bytes a second the chunk is 20000 bytes and the pause after reading it
  // 100000 microseconds, a tenth of a second. The clamp gives a rate below 10 a chunk of one byte
  // and keeps a fast one within the 64 KiB buffer. The rate holds for each download, not for all
  // together.
  res.set_content_provider(size, contentType, [in, chunk, rate](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
    char buffer[64 * 1024];
    // The library passes the position it has reached, and a range request may begin in the middle,
    // so the stream's own position is not relied on.
    in->seekg(static_cast<std::streamoff>(offset));
    in->read(buffer, static_cast<std::streamsize>(std::min(length, chunk)));
    const auto got = in->gcount();
    // Returning false breaks off the transfer, for instance when the file has become shorter than
    // the size already announced.
    if (got <= 0) return false;
    if (rate > 0) std::this_thread::sleep_for(std::chrono::microseconds(got * 1000000 / rate));
    sink.write(buffer, static_cast<std::size_t>(got));
    return true;
  });
}

void WebService::registration(const httplib::Request& req, httplib::Response& res) {
  const std::string login = normalizeLogin(req.get_param_value("login"));
  const std::string password = req.get_param_value("password");
  std::string problem = loginProblem(login);
  if (problem.empty()) problem = passwordProblem(password);
  // Compared only when the login and password pass their own checks, so the form shows one problem
  // at a time.
  if (problem.empty() && password != req.get_param_value("password2"))
    problem = "Паролі не збігаються. / The passwords differ.";
  if (!problem.empty()) return sendHtml(res, 400, registrationPage(problem, login));

  // The password record is made before the transaction opens, so the write lock is not held during
  // that work.
  const PasswordRecord record = verifier.makeRecord(password, db.passHashKey());
  Transaction tx(db, Transaction::Kind::Write);
  // Whether the login is free is decided inside the write transaction, not by an earlier look. A
  // taken login returns without a commit.
  if (!createAccount(tx, login, record))
    return sendHtml(res, 409, registrationPage("Цей логін уже зайнятий. / This login is taken.", login));
  tx.commit();
  sendHtml(res, 201, registeredPage(login));
}

std::string WebService::clientAddress(const httplib::Request& req) const {
  // A client can write X-Forwarded-For itself, so the header counts only when the connection comes
  // from a listed front.
  if (std::find(fronts.begin(), fronts.end(), req.remote_addr) == fronts.end()) return req.remote_addr;
  // The front appends the address it saw to whatever the client sent: only the last one is known.
  const std::string forwarded = req.get_header_value("X-Forwarded-For");
  // From "a, b" this takes " b", trimmed below to "b"; without a comma the whole value is used. A
  // blank value is trimmed to nothing, fails the address test and falls back to the connection's
  // address.
  const auto start = forwarded.find_last_of(',');
  std::string last = forwarded.substr(start == std::string::npos ? 0 : start + 1);
  last.erase(0, last.find_first_not_of(' '));
  last.erase(last.find_last_not_of(' ') + 1);
  // Sized for IPv6, the larger of the two forms; the bytes are not used, only whether parsing
  // succeeded.
  unsigned char parsed[sizeof(in6_addr)];
  if (inet_pton(AF_INET, last.c_str(), parsed) == 1 || inet_pton(AF_INET6, last.c_str(), parsed) == 1) return last;
  return req.remote_addr;
}

void WebService::logRequest(const httplib::Request& req, const httplib::Response& res) {
  const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - requestStart);
  const std::time_t now = std::time(nullptr);
  // gmtime_r fills this local struct, whereas gmtime would share one buffer between the threads
  // that log at the same time.
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  char millis[32];
  std::snprintf(millis, sizeof millis, "%.2fms", elapsed.count());
  // A streamed file leaves res.body empty, so its size is taken from the Content-Length header;
  // other answers are measured by their body.
  const std::string line = std::string(stamp) + ' ' + clientAddress(req) + ' ' + req.method + ' ' +
                           loggablePath(req.path) + ' ' + std::to_string(res.status) + ' ' +
                           (res.body.empty() && res.has_header("Content-Length") ? res.get_header_value("Content-Length")
                                                                                 : std::to_string(res.body.size())) +
                           ' ' + millis + '\n';
  log.write(line);
}

}  // namespace brinzola::service
