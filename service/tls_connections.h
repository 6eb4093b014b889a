#pragma once
// The TLS server's connections: each on a thread of its own, so a client that opens a connection
// and says nothing holds only its own thread, never one another client waits for. Connections whose
// handshake has not finished are bounded: past the bound the oldest of them is closed (with a line
// in the log), so a flood of silent clients cannot pile up threads either; the others give up
// after the server's read timeout.
#include <httplib.h>

#include <openssl/ssl.h>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <string>

namespace brinzola::service {

class TlsConnections final : public httplib::TaskQueue {
 public:
  // Watches the handshakes of `context`'s connections; `log` takes whole lines.
  TlsConnections(SSL_CTX* context, std::size_t mostPendingHandshakes, std::function<void(const std::string&)> log);
  ~TlsConnections() override;

  void enqueue(std::function<void()> fn) override;
  // Waits for every connection's thread to end.
  void shutdown() override;

  struct Handshake;

 private:
  static void onHandshakeStep(const SSL* ssl, int where, int ret);
  void started(Handshake& handshake, int socket);
  void finished(Handshake& handshake);

  std::size_t mostPending;
  std::function<void(const std::string&)> log;
  std::mutex mutex;
  std::condition_variable allEnded;
  std::size_t running = 0;
  std::list<Handshake*> pending;  // oldest first
  std::size_t closedSinceLog = 0;
  long long lastLog = 0;
};

}  // namespace brinzola::service
