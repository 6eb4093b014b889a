#pragma once
// Password storage and checks: argon2id hashes (libsodium), the MD5 pass hash that the
// application's links to the web pages carry (kept sealed, pass_hash_key.h), and constant-time
// comparisons.
#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <semaphore>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace brinzola::service {

class PassHashKey;

struct PasswordRecord {
  std::string salt;            // the account's "SALT"
  std::string passwordHash;    // argon2id string
  std::string sealedPassHash;  // lower-case hex MD5 of salt followed by the password, sealed
};

// Fresh salt and both hashes for a new password, the pass hash sealed with `key`.
PasswordRecord makePasswordRecord(std::string_view password, const PassHashKey& key);

std::string md5Hex(std::string_view bytes);

// Equal-length texts compared without an early exit; different lengths are unequal.
bool sameSecret(std::string_view a, std::string_view b);

// Checks passwords against argon2id hashes. A successful check is remembered for a short time as a
// keyed digest of the login and password presented (key random per process, nothing stored in the
// clear), filed under the account's stored hash, so an account that signs in many times pays for
// argon2id once in a while. A failed check is never remembered. The account's hash is read from the
// store on every request, so a new password (set through any process) misses at once; a sign-out
// forgets the account in this process, and other processes sharing the store forget it when the
// time runs out. In the last sixth of the time requests of the same credentials still pass, and the
// first of them has the check renewed with argon2id on a thread of the verifier's own, so an account
// in steady use never makes a request wait for a check; once the time has run out, one request pays
// for it and the others wait for its outcome. At most two argon2id computations run at once, which
// bounds their memory.
class PasswordVerifier {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds kRememberedFor{60};

  explicit PasswordVerifier(Clock::duration rememberedFor = kRememberedFor,
                            std::function<Clock::time_point()> now = Clock::now);
  ~PasswordVerifier();
  PasswordVerifier(const PasswordVerifier&) = delete;
  PasswordVerifier& operator=(const PasswordVerifier&) = delete;
  bool verify(const std::string& passwordHash, std::string_view login, std::string_view password);
  // Whether a check of these credentials against this hash succeeded within the time.
  bool remembers(const std::string& passwordHash, std::string_view login, std::string_view password);
  // Drops what is remembered for the account of this hash (its sign-out).
  void forget(const std::string& passwordHash);
  // A new password's record, hashed under the same bound as the checks.
  PasswordRecord makeRecord(std::string_view password, const PassHashKey& key);
  // Does the work of a failed check, so an unknown login answers as slowly as a wrong password.
  void verifyNothing(std::string_view password);

 private:
  using Digest = std::array<unsigned char, 32>;
  struct Remembered {
    Digest digest;
    Clock::time_point until;
  };
  enum class Memory { None, Fresh, Renewable };
  struct Renewal {
    std::string passwordHash;
    Digest presented;
    std::string password;
  };
  Digest digest(std::string_view login, std::string_view password) const;
  // What is remembered for the hash and these credentials at `now` (reading only).
  Memory recalledLocked(const std::string& passwordHash, const Digest& presented, Clock::time_point at) const;
  // The same, dropping what has run out.
  Memory rememberedLocked(const std::string& passwordHash, const Digest& presented);
  // The full check of a request that holds `checking` for the hash; remembered when it succeeds.
  bool fullCheck(std::unique_lock<std::shared_mutex>& lock, const std::string& passwordHash, const Digest& presented,
                 std::string_view password);
  bool argon2Verify(const std::string& passwordHash, std::string_view password);
  // The renewing thread: checks the credentials of each renewal asked for, one at a time.
  void renew();

  std::array<unsigned char, 32> key{};
  std::string decoyHash;
  Clock::duration rememberedFor;
  std::function<Clock::time_point()> now;
  std::shared_mutex mutex;
  std::unordered_map<std::string, Remembered> verified;
  std::unordered_set<std::string> checking;  // hashes whose full check or renewal is running
  std::condition_variable_any settled;
  std::counting_semaphore<2> slots{2};
  std::deque<Renewal> renewals;
  std::condition_variable_any renewalAsked;
  bool stopping = false;
  std::thread renewer;
};

}  // namespace brinzola::service
