#pragma once
// Where the service keeps its files below the data folder.
#include <filesystem>

namespace brinzola::service {

struct DataFolder {
  std::filesystem::path root;

  std::filesystem::path database() const { return root / "brinzola.sqlite3"; }
  std::filesystem::path packages() const { return root / "packages"; }
  std::filesystem::path covers() const { return root / "covers"; }
  // The key that seals the store's pass hashes (pass_hash_key.h), made at the first start.
  std::filesystem::path passHashKey() const { return root / "pass-hash.key"; }
  // Creates the folder and its subfolders when missing.
  void create() const {
    std::filesystem::create_directories(packages());
    std::filesystem::create_directories(covers());
  }
};

}  // namespace brinzola::service
