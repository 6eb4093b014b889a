// The parent's progress page of WebService: the account of the link, its figures and the page.
#include "progress_page.h"
#include "web_service.h"

#include <httplib.h>

#include <charconv>

namespace brinzola::service {

namespace {

std::optional<std::int64_t> collectionParam(const std::string& text) {
  std::int64_t code = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
  if (error != std::errc() || end != text.data() + text.size() || code <= 0) return std::nullopt;
  return code;
}

}  // namespace

void WebService::progress(const httplib::Request& req, httplib::Response& res) {
  const PageLanguage language = req.get_param_value("lang") == "en" ? PageLanguage::English : PageLanguage::Ukrainian;
  // A personal page that no cache keeps.
  res.set_header("Cache-Control", "no-store");
  res.status = 200;
  const auto login = linkLogin(req);
  // The account and its results version come in one read (shared with other requests on a remote
  // store); its results and history are read again only when that version has moved.
  const CallerRecords records = login ? readCaller({*login, ""}) : CallerRecords{};
  if (!linkMatches(records.account, req))
    return res.set_content(progressRefusedPage(language), "text/html; charset=utf-8");
  const std::int64_t accountId = records.account->id;
  const std::string owner = accountOwner(accountId);
  const auto results = ownerResults(owner, accountId, records.resultsVersion);
  const auto history = histories.obtain(owner, records.resultsVersion, [&] {
    Transaction tx(db, Transaction::Kind::SingleRead);
    MarkHistory read = readMarkHistory(tx, owner);
    return std::pair(read.version, std::make_shared<const std::vector<StoredMark>>(std::move(read.rows)));
  });
  std::vector<CollectionRecord> collections;
  {
    Transaction tx(db, Transaction::Kind::SingleRead);
    collections = readCollectionRecords(tx, accountId);
  }
  const Progress progress = progressOf(collections, results->copy, *history,
                                       collectionParam(req.get_param_value("collection")), nowSeconds(),
                                       [this](std::int64_t code) { return packageOutline(code); });
  res.set_content(progressPage(progress, records.account->login, req.get_param_value("pass_hash"), language),
                  "text/html; charset=utf-8");
}

std::shared_ptr<const std::vector<TopicOutline>> WebService::packageOutline(std::int64_t code) {
  const auto file = data.packages() / (std::to_string(code) + ".zip");
  std::error_code error;
  const auto changed = std::filesystem::last_write_time(file, error);
  if (error) return nullptr;
  const std::int64_t version = changed.time_since_epoch().count();
  return outlines.obtain(code, version, [&]() -> decltype(outlines)::Built {
    try {
      return {version, std::make_shared<const std::vector<TopicOutline>>(readPackageOutline(file))};
    } catch (const PackageError&) {
      return {version, nullptr};
    }
  });
}

}  // namespace brinzola::service
