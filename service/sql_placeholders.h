#pragma once
// SQLite's placeholders ("?" and "?N") as PostgreSQL's ("$N"). A plain "?" takes the number after
// the largest one so far, as in SQLite; text in quotes is left alone.
#include <string>
#include <string_view>

namespace brinzola::service {

std::string numberedPlaceholders(std::string_view sql);

}  // namespace brinzola::service
