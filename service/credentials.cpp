/*
 * Hashes passwords with argon2id and spares repeated logins that cost by remembering successful
 * checks. verify looks first under a shared lock, then under an exclusive one, where the set of
 * running checks lets one thread per stored hash do the slow work while the mutex is released.
 * Checks close to running out are queued for the renewer thread, which extends what verify filed.
 * One mutex guards the maps, the queue and the stop flag; the semaphore separately limits argon2id
 * runs.
 */
#include "credentials.h"

#include "pass_hash_key.h"

#include <openssl/evp.h>
#include <sodium.h>

#include <stdexcept>

namespace brinzola::service {

namespace {

constexpr std::size_t kMaxRemembered = 100000;

void ensureSodium() {
  // A repeated call returns 1, not an error, so each entry point may call this freely.
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

std::string toHex(const unsigned char* data, std::size_t size) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 0xF];
  }
  return out;
}

// The string carries its own random salt and cost settings, so the salt in PasswordRecord plays no
// part in it.
std::string argon2Hash(std::string_view password) {
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw std::runtime_error("out of memory while hashing a password");
  return out;
}

}  // namespace

std::string md5Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr) != 1)
    throw std::runtime_error("MD5 is not available");
  return toHex(digest, size);
}

PasswordRecord makePasswordRecord(std::string_view password, const PassHashKey& key) {
  ensureSodium();
  unsigned char saltBytes[16];
  randombytes_buf(saltBytes, sizeof saltBytes);
  PasswordRecord record;
  record.salt = toHex(saltBytes, sizeof saltBytes);
  record.passwordHash = argon2Hash(password);
  // The MD5 covers the salt's 32 hex characters, not its 16 raw bytes, followed by the password.
  std::string salted = record.salt;
  salted.append(password);
  std::string passHash = md5Hex(salted);
  record.sealedPassHash = key.seal(passHash);
  sodium_memzero(salted.data(), salted.size());
  sodium_memzero(passHash.data(), passHash.size());
  return record;
}

bool sameSecret(std::string_view a, std::string_view b) {
  ensureSodium();
  if (a.size() != b.size()) return false;
  return a.empty() || sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

PasswordVerifier::PasswordVerifier(Clock::duration rememberedFor, std::function<Clock::time_point()> now)
    : rememberedFor(rememberedFor), now(std::move(now)) {
  ensureSodium();
  randombytes_buf(key.data(), key.size());
  unsigned char decoy[16];
  randombytes_buf(decoy, sizeof decoy);
  decoyHash = argon2Hash(toHex(decoy, sizeof decoy));
  // Started last, because the thread uses the other members at once.
  renewer = std::thread([this] { renew(); });
}

PasswordVerifier::~PasswordVerifier() {
  {
    std::lock_guard lock(mutex);
    // Set under the mutex, so the renewer cannot miss it between testing its condition and going
    // to sleep.
    stopping = true;
  }
  renewalAsked.notify_all();
  renewer.join();
  // Renewals never reached still hold passwords; with the thread joined, the queue can be wiped
  // without the lock.
  for (auto& renewal : renewals) sodium_memzero(renewal.password.data(), renewal.password.size());
}

// Login "ab" with password "c" hashes "2:abc", while "a" with "bc" hashes "1:abc".
PasswordVerifier::Digest PasswordVerifier::digest(std::string_view login, std::string_view password) const {
  // The login's length first, so no other split of the same bytes gives the same digest.
  const std::string loginLength = std::to_string(login.size()) + ':';
  crypto_generichash_state state;
  crypto_generichash_init(&state, key.data(), key.size(), sizeof(Digest));
  for (std::string_view part : {std::string_view(loginLength), login, password})
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(part.data()), part.size());
  Digest out;
  crypto_generichash_final(&state, out.data(), out.size());
  return out;
}

bool PasswordVerifier::argon2Verify(const std::string& passwordHash, std::string_view password) {
  slots.acquire();
  const bool ok = crypto_pwhash_str_verify(passwordHash.c_str(), password.data(), password.size()) == 0;
  slots.release();
  return ok;
}

// Needs the mutex held, shared or exclusive. With 60 seconds remembered, a check made at 0 is
// Fresh at 49, Renewable from 50, when 10 seconds or less remain, and None from 60. Another
// password also gives None.
PasswordVerifier::Memory PasswordVerifier::recalledLocked(const std::string& passwordHash, const Digest& presented,
                                                           Clock::time_point at) const {
  const auto found = verified.find(passwordHash);
  if (found == verified.end() || at >= found->second.until) return Memory::None;
  if (sodium_memcmp(found->second.digest.data(), presented.data(), presented.size()) != 0) return Memory::None;
  return found->second.until - at <= rememberedFor / 6 ? Memory::Renewable : Memory::Fresh;
}

// Needs the exclusive lock, as it may erase. An entry still in time survives a mismatch, so a
// wrong password does not evict the right one.
PasswordVerifier::Memory PasswordVerifier::rememberedLocked(const std::string& passwordHash,
                                                             const Digest& presented) {
  const auto at = now();
  const Memory memory = recalledLocked(passwordHash, presented, at);
  if (memory != Memory::None) return memory;
  if (const auto found = verified.find(passwordHash); found != verified.end() && at >= found->second.until)
    verified.erase(found);
  return Memory::None;
}

bool PasswordVerifier::remembers(const std::string& passwordHash, std::string_view login, std::string_view password) {
  const Digest presented = digest(login, password);
  std::lock_guard lock(mutex);
  return rememberedLocked(passwordHash, presented) != Memory::None;
}

// Takes the lock held and returns with it held, releasing it for the slow hash so other accounts
// go on. The claim in checking is dropped on failure too; otherwise the waiters would sleep for
// good.
bool PasswordVerifier::fullCheck(std::unique_lock<std::shared_mutex>& lock, const std::string& passwordHash,
                                 const Digest& presented, std::string_view password) {
  lock.unlock();
  const bool ok = argon2Verify(passwordHash, password);
  lock.lock();
  checking.erase(passwordHash);
  settled.notify_all();
  if (!ok) return false;
  // Emptying the map costs the accounts one more full check each and keeps it bounded.
  if (verified.size() >= kMaxRemembered) verified.clear();
  verified[passwordHash] = {presented, now() + rememberedFor};
  return true;
}

bool PasswordVerifier::verify(const std::string& passwordHash, std::string_view login, std::string_view password) {
  const Digest presented = digest(login, password);
  {
    // Passing on a fresh check, by far the most common, only reads: such requests pass side by side.
    std::shared_lock read(mutex);
    if (recalledLocked(passwordHash, presented, now()) == Memory::Fresh) return true;
  }
  std::unique_lock lock(mutex);
  // One full check per account at a time: the others pass on what is remembered or, when nothing
  // is, take the outcome of the running check instead of queueing for their own.
  for (;;) {
    // Looked up again, since another thread may have finished a check between the two locks.
    const Memory memory = rememberedLocked(passwordHash, presented);
    if (memory == Memory::Fresh) return true;
    const bool first = checking.insert(passwordHash).second;
    if (memory == Memory::Renewable) {
      if (first) {
        // The password is copied because the renewal outlives this call and the view it was given.
        renewals.push_back({passwordHash, presented, std::string(password)});
        renewalAsked.notify_one();
      }
      return true;
    }
    // A miss, or a different password: the full check, so guessing never gets cheaper.
    if (first) return fullCheck(lock, passwordHash, presented, password);
    // Once woken, a caller starts over: it passes if its own credentials are now remembered, or
    // else tries to claim the check itself.
    settled.wait(lock);
  }
}

void PasswordVerifier::renew() {
  std::unique_lock lock(mutex);
  for (;;) {
    renewalAsked.wait(lock, [this] { return stopping || !renewals.empty(); });
    if (stopping) return;
    Renewal renewal = std::move(renewals.front());
    renewals.pop_front();
    // Requests go on being answered from the old entry while the renewal hashes.
    lock.unlock();
    const bool ok = argon2Verify(renewal.passwordHash, renewal.password);
    sodium_memzero(renewal.password.data(), renewal.password.size());
    lock.lock();
    checking.erase(renewal.passwordHash);
    settled.notify_all();
    // Renewed only while still remembered, so a sign-out meanwhile stays signed out.
    const auto found = verified.find(renewal.passwordHash);
    if (ok && found != verified.end() &&
        sodium_memcmp(found->second.digest.data(), renewal.presented.data(), renewal.presented.size()) == 0)
      found->second.until = now() + rememberedFor;
  }
}

void PasswordVerifier::forget(const std::string& passwordHash) {
  std::lock_guard lock(mutex);
  verified.erase(passwordHash);
}

PasswordRecord PasswordVerifier::makeRecord(std::string_view password, const PassHashKey& key) {
  slots.acquire();
  // Hashing can throw, and a slot not given back would be lost to all later checks.
  try {
    PasswordRecord record = makePasswordRecord(password, key);
    slots.release();
    return record;
  } catch (...) {
    slots.release();
    throw;
  }
}

void PasswordVerifier::verifyNothing(std::string_view password) { argon2Verify(decoyHash, password); }

}  // namespace brinzola::service
