#pragma once
// The catalogue answer: grades, subjects, package prefix, the account's salt and login, and one
// record per collection the account may use (granted or free; a guest gets the free ones).
#include "accounts.h"
#include "database.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <unordered_set>

namespace brinzola::service {

nlohmann::ordered_json buildCatalogue(Transaction& tx, const std::optional<Account>& account,
                                      const std::string& publicUrl);

// The codes of every collection on the service.
std::unordered_set<std::int64_t> collectionCodes(Transaction& tx);

// Moves on with every change of collections, grants, subjects, grades or an account's login or salt.
std::int64_t catalogueVersion(Transaction& tx);

}  // namespace brinzola::service
