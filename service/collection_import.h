#pragma once
// Imports a collection: its metadata file (format in service/README.md), its package zip and its
// cover picture. The package must hold "materials/tutorialu.json"; topics and task count are taken
// from it when the metadata leaves them out.
#include "data_folder.h"
#include "database.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace brinzola::service {

struct ImportError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ImportedCollection {
  std::int64_t code = 0;
  std::string name;
  bool free = false;
  std::vector<std::int64_t> taskIds;  // in topic order, then task order
};

ImportedCollection importCollection(Database& db, const DataFolder& data, const std::filesystem::path& metadataFile);

// Every "*.json" file of the folder that holds a "code" key, in file-name order.
std::vector<ImportedCollection> importFolder(Database& db, const DataFolder& data, const std::filesystem::path& folder);

}  // namespace brinzola::service
