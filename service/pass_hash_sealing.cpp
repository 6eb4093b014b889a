#include "pass_hash_sealing.h"

#include <sodium.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace brinzola::service {

void sealPassHashes(Database& db, const std::filesystem::path& keyFile) {
  const PassHashKey& key = db.passHashKey();
  const std::string fingerprint = key.fingerprint();
  int sealed = 0;
  {
    Transaction tx(db, Transaction::Kind::Write);
    // The first process to take the store leaves its key's fingerprint; another process waits here
    // until that one's transaction is over, then finds it.
    tx.exec("INSERT INTO pass_hash_sealing(id, key_fingerprint) VALUES(1, ?) ON CONFLICT(id) DO NOTHING", fingerprint);
    auto kept = tx.query("SELECT key_fingerprint FROM pass_hash_sealing WHERE id = 1");
    if (!kept->step() || kept->text(0) != fingerprint)
      throw DbError("the store's pass hashes are sealed with another key than " + keyFile.string() +
                    ": give the data folder whose key sealed them");
    kept.reset();
    std::vector<std::pair<std::int64_t, std::string>> clear;
    const std::string_view prefix = PassHashKey::kSealedPrefix;
    auto found = tx.query("SELECT id, pass_hash FROM accounts WHERE substr(pass_hash, 1, ?) <> ? ORDER BY id",
                          static_cast<std::int64_t>(prefix.size()), prefix);
    while (found->step()) clear.emplace_back(found->integer(0), found->text(1));
    found.reset();
    // Only a value still as it was read is replaced: of two processes, the second changes nothing.
    for (auto& [id, passHash] : clear) {
      tx.exec("UPDATE accounts SET pass_hash = ? WHERE id = ? AND pass_hash = ?", key.seal(passHash), id, passHash);
      sealed += tx.changes();
      sodium_memzero(passHash.data(), passHash.size());
    }
    tx.commit();
  }
  if (sealed > 0) db.dropOverwrittenCopies();
}

}  // namespace brinzola::service
