/*
 * Loads a 32-byte key from a file, making the file when needed, and uses it to encrypt, open and
 * compare stored pass hashes. A sealed value is the prefix followed by the base64 of nonce,
 * ciphertext and tag; seal and open must agree on that layout. The constructor is private and
 * inFile starts libsodium first, so the other methods can rely on it.
 */
#include "pass_hash_key.h"

#include "credentials.h"
#include "file_io.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace brinzola::service {

namespace {

constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr int kBase64 = sodium_base64_VARIANT_ORIGINAL_NO_PADDING;
// The header writes the length of the key array as a plain 32; this ties it to what the cipher
// expects.
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == 32);

const unsigned char* bytesOf(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

}  // namespace

PassHashKey PassHashKey::inFile(const std::filesystem::path& file) {
  // A repeated call returns 1, not an error, so several keys may be loaded in one process.
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
  PassHashKey key;
  if (!std::filesystem::exists(file)) {
    crypto_aead_xchacha20poly1305_ietf_keygen(key.bytes.data());
    createPrivateFile(file, {reinterpret_cast<const char*>(key.bytes.data()), key.bytes.size()});
  }
  // Read back in every case: when another process made the file first, its key is the one.
  std::string stored = readFile(file);
  const bool whole = stored.size() == key.bytes.size();
  if (whole) std::copy(stored.begin(), stored.end(), key.bytes.begin());
  // Wiped before the length is judged, so the throw below leaves no key bytes in this buffer
  // either.
  sodium_memzero(stored.data(), stored.size());
  if (!whole)
    throw std::runtime_error("the pass hash key " + file.string() + " holds " + std::to_string(stored.size()) +
                             " bytes, not " + std::to_string(key.bytes.size()) + ": it is damaged");
  return key;
}

// Each copy of a key wipes its own bytes.
PassHashKey::~PassHashKey() { sodium_memzero(bytes.data(), bytes.size()); }

std::string PassHashKey::seal(std::string_view passHash) const {
  // A hash of 32 characters takes 24 + 32 + 16 = 72 bytes, which become 96 characters of base64
  // and 99 with the prefix.
  std::vector<unsigned char> sealed(kNonceBytes + passHash.size() + kTagBytes);
  randombytes_buf(sealed.data(), kNonceBytes);
  crypto_aead_xchacha20poly1305_ietf_encrypt(sealed.data() + kNonceBytes, nullptr, bytesOf(passHash), passHash.size(),
                                             nullptr, 0, nullptr, sealed.data(), bytes.data());
  std::string text(sodium_base64_ENCODED_LEN(sealed.size(), kBase64), '\0');
  sodium_bin2base64(text.data(), text.size(), sealed.data(), sealed.size(), kBase64);
  text.pop_back();  // the terminating NUL
  return std::string(kSealedPrefix) + text;
}

std::optional<std::string> PassHashKey::open(std::string_view stored) const {
  if (!isSealed(stored)) return std::string(stored);
  stored.remove_prefix(kSealedPrefix.size());
  std::vector<unsigned char> sealed(stored.size());
  std::size_t size = 0;
  // The length check also guards the subtraction below: 39 decoded bytes less the 40 of nonce and
  // tag would wrap to a huge size.
  if (sodium_base642bin(sealed.data(), sealed.size(), stored.data(), stored.size(), nullptr, &size, nullptr,
                        kBase64) != 0 ||
      size < kNonceBytes + kTagBytes)
    return std::nullopt;
  std::string clear(size - kNonceBytes - kTagBytes, '\0');
  // The tag is checked here, so a value sealed with another key or altered since gives none
  // instead of garbage.
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(clear.data()), nullptr, nullptr,
                                                 sealed.data() + kNonceBytes, size - kNonceBytes, nullptr, 0,
                                                 sealed.data(), bytes.data()) != 0)
    return std::nullopt;
  return clear;
}

bool PassHashKey::matches(std::string_view stored, std::string_view presented) const {
  std::optional<std::string> passHash = open(stored);
  if (!passHash) return false;
  const bool same = sameSecret(*passHash, presented);
  sodium_memzero(passHash->data(), passHash->size());
  return same;
}

std::string PassHashKey::fingerprint() const {
  static constexpr std::string_view kPurpose = "brinzola pass hash key fingerprint";
  unsigned char digest[16];
  // A hash of a fixed text keyed with the key, so the same key gives the same 32 hex digits every
  // time. Changing the text would make sealPassHashes refuse stores that already hold a
  // fingerprint.
  crypto_generichash(digest, sizeof digest, bytesOf(kPurpose), kPurpose.size(), bytes.data(), bytes.size());
  char hex[2 * sizeof digest + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

}  // namespace brinzola::service
