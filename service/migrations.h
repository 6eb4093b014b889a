#pragma once
#include <vector>

namespace brinzola::service {

// The schema's steps in order; the database's user_version counts the steps applied.
// Append new steps, never edit released ones.
const std::vector<const char*>& schemaMigrations();

}  // namespace brinzola::service
