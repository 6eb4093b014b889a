#pragma once
// The service's HTTP face: the protocol endpoints, packages and covers, the web pages, and the
// request log (method, path, status, size, time; never query strings or form values).
#include "accounts.h"
#include "caller_records.h"
#include "credentials.h"
#include "data_folder.h"
#include "database.h"
#include "device_writes.h"
#include "joined_reads.h"
#include "package_outline.h"
#include "progress_days.h"
#include "request_log.h"
#include "results.h"
#include "sign_in_limits.h"
#include "versioned_cache.h"
#include "web_pages.h"
#include "work_gate.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_set>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace brinzola::service {

class WebService {
 public:
  // `packageRate` bytes a second at most for package downloads; 0 for no limit.
  // Requests from one of the `fronts` addresses are a front's: their client is the last address of
  // X-Forwarded-For, the one the front itself saw.
  WebService(Database& db, DataFolder data, std::string publicUrl, std::ostream& log, std::int64_t packageRate = 0,
             SignInLimitSettings signInLimits = {}, std::vector<std::string> fronts = {});
  void install(httplib::Server& server);
  // Paths whose answers may stream for minutes (package downloads).
  static std::vector<std::string> longRequestPrefixes() { return {"/packages/"}; }
  // Opens up to `connections` connections of the store ahead (as many as the server allows) and
  // runs the reads of requests once on each, so the first requests neither open a connection nor
  // wait for statements to be prepared and for the server's first look at the tables. Done before
  // the process listens, as a front would otherwise send requests to a process not yet answering.
  static void warmUp(Database& db, std::size_t connections);

 private:
  struct Caller {
    bool refused = false;
    std::optional<Account> account;  // none for a guest
    bool throttled = false;          // refused unchecked: too many failed sign-ins
  };
  struct MarksRequest {
    std::string deviceKey;
    std::optional<DeviceRecord> device;     // as recorded before the request
    std::optional<std::int64_t> accountId;  // none for a guest
    std::string owner;
    std::int64_t resultsVersion = 0;  // the owner's, as read first
    std::int64_t catalogueVersion = 0;  // as read first
    std::vector<Mark> marks;
    bool logout = false;
  };
  struct MarksOutcome {
    std::shared_ptr<const ResultsSnapshot> results;
    int stored = 0;
  };
  // The checked fields, marks and caller of a check or upload; on failure the refusal is answered.
  // Takes the request's `turn` at the gate of heavy work once the caller's records are read.
  std::optional<MarksRequest> readMarksRequest(const httplib::Request& req, httplib::Response& res, bool withLogout,
                                               std::optional<WorkGate::Pass>& turn);
  MarksOutcome storeMarks(const MarksRequest& request);

  // The records a request reads first; on a remote store, read together with those of the requests
  // that come meanwhile.
  CallerRecords readCaller(const CallerKey& caller);
  // The login's account comes from the request's first read.
  Caller authenticate(const std::string& normalizedLogin, const std::optional<Account>& account,
                      const std::string& password, const std::string& address);
  // A personal page's link: the normalized login when "login" and "pass_hash" may name an account,
  // and whether the pass hash is the account's.
  static std::optional<std::string> linkLogin(const httplib::Request& req);
  bool linkMatches(const std::optional<Account>& account, const httplib::Request& req) const;
  // The owner's results, kept while the owner's results version stays at `version`.
  std::shared_ptr<const ResultsSnapshot> ownerResults(const std::string& owner, std::optional<std::int64_t> accountId,
                                                      std::int64_t version);
  std::optional<Visitor> visitor(const httplib::Request& req);
  // The address the sign-in limits count and the log shows.
  std::string clientAddress(const httplib::Request& req) const;

  void catalogue(const httplib::Request& req, httplib::Response& res);
  void check(const httplib::Request& req, httplib::Response& res);
  void upload(const httplib::Request& req, httplib::Response& res);
  void sendFile(const std::string& file, const std::string& contentType, httplib::Response& res,
                std::int64_t rate = 0);
  void registration(const httplib::Request& req, httplib::Response& res);
  // The parent's page of the account's progress (web_service_progress.cpp).
  void progress(const httplib::Request& req, httplib::Response& res);
  // The topics and tasks of a collection's package, or null when it cannot be read.
  std::shared_ptr<const std::vector<TopicOutline>> packageOutline(std::int64_t code);
  void logRequest(const httplib::Request& req, const httplib::Response& res);

  Database& db;
  DataFolder data;
  std::string publicUrl;
  std::int64_t packageRate;
  std::vector<std::string> fronts;
  // The caller records of requests to a remote store.
  JoinedReads<CallerKey, CallerRecords> callers{
      [this](const std::vector<CallerKey>& keys) { return readCallerRecords(db, keys); }};
  PasswordVerifier verifier;
  SignInLimits signInLimits;
  // Built catalogue answers per account (0 for guests), while the catalogue version stays.
  VersionedCache<std::int64_t, std::string> catalogues{20000};
  // The codes of the collections on the service, while the catalogue version stays.
  VersionedCache<int, std::unordered_set<std::int64_t>> collections{1};
  DeviceWrites deviceWrites;
  // Results per owner, while the owner's results version stays.
  VersionedCache<std::string, ResultsSnapshot> results{1000};
  // Checks and uploads read and answer hundreds of marks: two per core at a time (the rest wait
  // their turn at the gate).
  WorkGate marksWork;
  // The history of marks per owner, while the owner's results version stays.
  VersionedCache<std::string, std::vector<StoredMark>> histories{1000};
  // Package outlines per collection, while the package file's time of change stays.
  VersionedCache<std::int64_t, std::vector<TopicOutline>> outlines{1000};
  RequestLog log;
};

}  // namespace brinzola::service
