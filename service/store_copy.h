#pragma once
// Copies every record of one store into another that holds none yet (a SQLite data folder into a
// PostgreSQL database, or back): accounts with their ids and password hashes, the catalogue,
// grants, results, homework and devices. Both stores are at the same schema version; the pass
// hashes are opened with the key of the one and sealed anew with the key of the other.
#include "database.h"

#include <cstdint>
#include <string>
#include <vector>

namespace brinzola::service {

struct CopiedTable {
  std::string name;
  std::int64_t rows = 0;
};

// Throws when the target already holds accounts, collections, results or devices; the copy is one
// transaction of the target, so a failure leaves it as it was.
std::vector<CopiedTable> copyStore(Database& from, Database& to);

// Every copied record of the store, one line per row in key order ("table\tvalue\t..."), for
// comparing two stores (pass hashes opened, so stores under different keys compare).
std::vector<std::string> storeRows(Database& database);

}  // namespace brinzola::service
