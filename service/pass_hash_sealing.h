#pragma once
#include "database.h"

#include <filesystem>

namespace brinzola::service {

// Takes the store under its key (read from `keyFile`). A store that is already under another key
// is refused, since neither key could open what the other sealed: processes sharing a store must
// share the key file. Pass hashes still in the clear (a store of an older service) are sealed, and
// the store then drops the old copies of its pages where it can. Safe when several processes start
// on one store at once: each value is sealed once.
void sealPassHashes(Database& db, const std::filesystem::path& keyFile);

}  // namespace brinzola::service
