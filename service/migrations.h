#pragma once
#include <vector>

namespace brinzola::service {

// The schema's steps in order, one list per store with the same tables, columns and meaning.
// SQLite counts the steps applied in user_version, PostgreSQL in the table schema_version.
// Append new steps to both lists, never edit released ones.
const std::vector<const char*>& sqliteMigrations();
const std::vector<const char*>& postgresqlMigrations();

}  // namespace brinzola::service
