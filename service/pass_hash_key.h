#pragma once
// The key that seals the pass hashes in the store. The pass hash (the MD5 of the salt and the
// password) is what the application's links to the web pages carry, so the service keeps it, but
// never in the clear: each value is sealed with XChaCha20-Poly1305 and a random nonce of its own
// under a key in a file of the data folder, which the database does not hold. A copy of the
// database alone tells nothing of any pass hash.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brinzola::service {

class PassHashKey {
 public:
  // What every sealed value starts with; a pass hash in the clear is hexadecimal and never does.
  static constexpr std::string_view kSealedPrefix = "s1:";

  // The key of the file, made (mode 600) when there is none yet. Processes that make it at the
  // same moment all take the one that was made first.
  static PassHashKey inFile(const std::filesystem::path& file);
  ~PassHashKey();
  PassHashKey(const PassHashKey&) = default;
  PassHashKey& operator=(const PassHashKey&) = default;

  std::string seal(std::string_view passHash) const;
  // The pass hash a stored value holds: a sealed value opened with this key, a value still in the
  // clear (written by an older service and not sealed yet) as it is; none when this key cannot
  // open it.
  std::optional<std::string> open(std::string_view stored) const;
  // Whether a stored value holds the pass hash a link presents; compared in constant time.
  bool matches(std::string_view stored, std::string_view presented) const;
  static bool isSealed(std::string_view stored) { return stored.starts_with(kSealedPrefix); }
  // Names the key without telling anything of it: a store keeps it to refuse any other key.
  std::string fingerprint() const;

 private:
  PassHashKey() = default;
  std::array<unsigned char, 32> bytes{};
};

}  // namespace brinzola::service
