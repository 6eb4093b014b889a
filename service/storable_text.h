#pragma once
// Texts the service keeps must be UTF-8 without NUL characters: both stores then keep them byte for
// byte (PostgreSQL's text refuses the rest, SQLite would keep it), and every answer can carry them.
#include <string_view>

namespace brinzola::service {

bool isStorableText(std::string_view text);

}  // namespace brinzola::service
