#include "tls_connections.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace brinzola::service {

namespace {

// A bound that is reached is told at most once in this many seconds, with the count closed meanwhile.
constexpr long long kLogEverySeconds = 10;

long long nowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// A connection's handshake, as its own thread sees it. `socket` is a descriptor of this record's own
// for the connection's socket: the connection's own may be closed and reused while this one stays.
struct TlsConnections::Handshake {
  TlsConnections& owner;
  int socket = -1;
  bool waiting = false;  // in `pending`
  std::list<Handshake*>::iterator place;
};

namespace {
thread_local TlsConnections::Handshake* current = nullptr;
}

TlsConnections::TlsConnections(SSL_CTX* context, std::size_t mostPendingHandshakes,
                               std::function<void(const std::string&)> log)
    : mostPending(std::max<std::size_t>(mostPendingHandshakes, 1)), log(std::move(log)) {
  SSL_CTX_set_info_callback(context, &TlsConnections::onHandshakeStep);
}

TlsConnections::~TlsConnections() { shutdown(); }

void TlsConnections::enqueue(std::function<void()> fn) {
  {
    std::lock_guard lock(mutex);
    ++running;
  }
  std::thread([this, fn = std::move(fn)] {
    Handshake handshake{*this, -1, false, {}};
    current = &handshake;
    fn();
    current = nullptr;
    finished(handshake);
    if (handshake.socket >= 0) ::close(handshake.socket);
    std::lock_guard lock(mutex);
    if (--running == 0) allEnded.notify_all();
  }).detach();
}

void TlsConnections::shutdown() {
  std::unique_lock lock(mutex);
  allEnded.wait(lock, [this] { return running == 0; });
}

void TlsConnections::onHandshakeStep(const SSL* ssl, int where, int) {
  if (current == nullptr) return;
  if (where & SSL_CB_HANDSHAKE_START) current->owner.started(*current, SSL_get_fd(ssl));
  else if (where & SSL_CB_HANDSHAKE_DONE) current->owner.finished(*current);
}

void TlsConnections::started(Handshake& handshake, int socket) {
  if (handshake.socket < 0) handshake.socket = ::dup(socket);
  std::lock_guard lock(mutex);
  if (handshake.waiting || handshake.socket < 0) return;
  handshake.place = pending.insert(pending.end(), &handshake);
  handshake.waiting = true;
  if (pending.size() <= mostPending) return;
  Handshake& oldest = *pending.front();
  pending.pop_front();
  oldest.waiting = false;
  // Shutting the socket ends the oldest one's wait for its client at once.
  ::shutdown(oldest.socket, SHUT_RDWR);
  ++closedSinceLog;
  if (nowSeconds() - lastLog < kLogEverySeconds) return;
  lastLog = nowSeconds();
  log("brinzola-service: more than " + std::to_string(mostPending) +
      " TLS connections without a finished handshake; closed the oldest (" + std::to_string(closedSinceLog) +
      " since the last such line)\n");
  closedSinceLog = 0;
}

void TlsConnections::finished(Handshake& handshake) {
  std::lock_guard lock(mutex);
  if (!handshake.waiting) return;
  pending.erase(handshake.place);
  handshake.waiting = false;
}

}  // namespace brinzola::service
