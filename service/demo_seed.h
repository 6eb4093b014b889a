#pragma once
// Demo data for a fresh data folder: the collections of a content folder (or, when it holds none,
// three small built-in ones) and the demo account, granted every collection, with one homework task.
#include "data_folder.h"
#include "database.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

namespace brinzola::service {

inline constexpr const char* kDemoLogin = "demo@brinzola.local";

void seedDemo(Database& db, const DataFolder& data, const std::filesystem::path& contentFolder,
              std::string_view demoPassword, std::ostream& log);

// Writes the built-in demo collections (metadata, package zip) into a folder, for import.
void writeBuiltInCollections(const std::filesystem::path& folder);

}  // namespace brinzola::service
