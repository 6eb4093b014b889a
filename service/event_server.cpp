#include "event_server.h"

#include "processor_turns.h"
#include "request_arrival.h"
#include "request_head.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

namespace brinzola::service {

namespace {

// Bytes read from a socket at a time.
constexpr std::size_t kReadChunk = 64 * 1024;

long long nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void addressOf(int fd, bool peer, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if ((peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length)
            : getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length)) != 0)
    return;
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  }
  ip = text;
}

// The kernel stamps what it receives with the real-time clock; this is the same moment on the
// steady clock, or now when the stamp is missing or the real-time clock has moved since.
RequestArrival::Clock::time_point receivedAt(msghdr& message) {
  const auto now = RequestArrival::Clock::now();
  for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
    if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SO_TIMESTAMPNS) continue;
    timespec stamp{};
    std::memcpy(&stamp, CMSG_DATA(c), sizeof stamp);
    const auto received = std::chrono::seconds(stamp.tv_sec) + std::chrono::nanoseconds(stamp.tv_nsec);
    const auto ago = std::chrono::system_clock::now().time_since_epoch() - received;
    if (ago >= std::chrono::nanoseconds(0) && ago < std::chrono::minutes(1))
      return now - std::chrono::duration_cast<RequestArrival::Clock::duration>(ago);
  }
  return now;
}

bool waitFor(int fd, short events, time_t seconds, time_t microseconds) {
  pollfd item{fd, events, 0};
  const int timeout = static_cast<int>(seconds * 1000 + microseconds / 1000);
  int ready;
  do ready = ::poll(&item, 1, timeout);
  while (ready < 0 && errno == EINTR);
  return ready > 0;
}

}  // namespace

struct EventServer::Connection {
  enum State { Waiting, Serving, Closing };

  int fd;
  std::string in;  // received and not yet read by a request
  std::string out;  // answer not yet sent
  bool peerDone = false;  // the client has closed its side, or the socket failed
  bool failed = false;
  std::size_t answered = 0;
  std::string remoteIp, localIp;
  int remotePort = 0, localPort = 0;
  std::atomic<int> state{Serving};
  std::atomic<bool> holdsPart{false};  // while waiting: a request has begun to arrive
  std::atomic<long long> lastActive{nowMs()};
  RequestArrival::Clock::time_point lastReceived = RequestArrival::Clock::now();  // when `in` last grew

  // Reads what has arrived, waiting for it when asked to; false when nothing more will come.
  bool receive(bool wait, time_t seconds, time_t microseconds) {
    for (;;) {
      char chunk[kReadChunk];
      alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
      iovec piece{chunk, sizeof chunk};
      msghdr message{};
      message.msg_iov = &piece;
      message.msg_iovlen = 1;
      message.msg_control = control;
      message.msg_controllen = sizeof control;
      const ssize_t got = ::recvmsg(fd, &message, 0);
      if (got > 0) {
        in.append(chunk, static_cast<std::size_t>(got));
        lastReceived = receivedAt(message);
        lastActive = nowMs();
        return true;
      }
      if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        peerDone = true;
        return false;
      }
      if (errno == EINTR) continue;
      if (!wait || !waitFor(fd, POLLIN, seconds, microseconds)) return false;
    }
  }

  bool send(time_t seconds, time_t microseconds) {
    std::size_t sent = 0;
    while (sent < out.size() && !failed) {
      const ssize_t put = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
      if (put > 0) sent += static_cast<std::size_t>(put);
      else if (put < 0 && errno == EINTR) continue;
      else if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(fd, POLLOUT, seconds, microseconds))
        continue;
      else failed = true;
    }
    out.clear();
    lastActive = nowMs();
    return !failed;
  }
};

namespace {

// One request's view of its connection for the library: reads come from what was received (and
// wait on the socket for the rest of a body); an answer's head is sent with its body's first piece.
class ConnectionStream final : public httplib::Stream {
 public:
  ConnectionStream(EventServer::Connection& connection, time_t readSeconds, time_t readMicroseconds,
                   time_t writeSeconds, time_t writeMicroseconds)
      : connection(connection),
        readSeconds(readSeconds),
        readMicroseconds(readMicroseconds),
        writeSeconds(writeSeconds),
        writeMicroseconds(writeMicroseconds) {}

  // Before waiting for more of a request, whatever was written to it (such as "100 Continue") is sent.
  bool is_readable() const override {
    if (offset < connection.in.size()) return true;
    return (connection.out.empty() || flush()) &&
           waitFor(connection.fd, POLLIN, readSeconds, readMicroseconds);
  }
  bool is_writable() const override { return !connection.failed; }

  ssize_t read(char* ptr, size_t size) override {
    if (offset == connection.in.size()) {
      if (!connection.out.empty() && !flush()) return -1;
      connection.in.clear();
      offset = 0;
      if (!connection.receive(true, readSeconds, readMicroseconds)) return connection.peerDone ? 0 : -1;
    }
    const std::size_t count = std::min(size, connection.in.size() - offset);
    std::memcpy(ptr, connection.in.data() + offset, count);
    offset += count;
    return static_cast<ssize_t>(count);
  }

  // The head of an answer waits for the first piece of its body, so that an answer written whole
  // leaves in one send; what a download writes after that leaves as it is written.
  ssize_t write(const char* ptr, size_t size) override {
    if (connection.failed) return -1;
    connection.out.append(ptr, size);
    if (holdHead) holdHead = false;
    else if (!flush()) return -1;
    return static_cast<ssize_t>(size);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = connection.remoteIp;
    port = connection.remotePort;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = connection.localIp;
    port = connection.localPort;
  }
  socket_t socket() const override { return connection.fd; }

  bool flush() const {
    holdHead = true;
    return connection.send(writeSeconds, writeMicroseconds);
  }
  // Drops what the request has read, keeping whatever came after it.
  void consume() {
    connection.in.erase(0, offset);
    offset = 0;
  }

 private:
  EventServer::Connection& connection;
  std::size_t offset = 0;
  mutable bool holdHead = true;  // the next write is the head of an answer
  time_t readSeconds, readMicroseconds, writeSeconds, writeMicroseconds;
};

}  // namespace

// Runs each task at once on the thread that queues it: the accept loop's hand-over is a few calls.
// Its shutdown, which the library calls when the accept loop ends, stops the workers.
class EventServer::InlineQueue final : public httplib::TaskQueue {
 public:
  explicit InlineQueue(EventServer& server) : server(server) {}
  void enqueue(std::function<void()> fn) override { fn(); }
  void shutdown() override { server.stopWorkers(); }

 private:
  EventServer& server;
};

EventServer::EventServer(std::size_t workerThreads, std::size_t turns, std::vector<std::string> longPrefixes)
    : workerCount(std::max<std::size_t>(workerThreads, 1)), turns(std::max<std::size_t>(turns, 1)), longPrefixes(std::move(longPrefixes)) {
  epoll = epoll_create1(EPOLL_CLOEXEC);
  wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (epoll < 0 || wake < 0) throw std::system_error(errno, std::generic_category(), "epoll");
  epoll_event event{};
  event.events = EPOLLIN;  // level-triggered: once written, it wakes every worker
  event.data.ptr = nullptr;
  epoll_ctl(epoll, EPOLL_CTL_ADD, wake, &event);
  new_task_queue = [this] {
    running = true;
    for (std::size_t i = workers.size(); i < workerCount; ++i) workers.emplace_back([this] { work(); });
    return new InlineQueue(*this);
  };
}

EventServer::~EventServer() {
  stopWorkers();
  ::close(wake);
  ::close(epoll);
}

bool EventServer::process_and_close_socket(socket_t sock) {
  auto connection = std::make_unique<Connection>();
  connection->fd = sock;
  fcntl(sock, F_SETFL, fcntl(sock, F_GETFL) | O_NONBLOCK);
  const int stamped = 1;
  setsockopt(sock, SOL_SOCKET, SO_TIMESTAMPNS, &stamped, sizeof stamped);
  addressOf(sock, true, connection->remoteIp, connection->remotePort);
  addressOf(sock, false, connection->localIp, connection->localPort);
  {
    std::lock_guard lock(connectionsMutex);
    connections.insert(connection.get());
  }
  rearm(*connection.release());
  return true;
}

void EventServer::work() {
  while (turns.startLooking()) {
    epoll_event event{};
    const int ready = epoll_wait(epoll, &event, 1, 1000);
    if (ready == 1 && event.data.ptr != nullptr) {
      turns.found();
      auto& connection = *static_cast<Connection*>(event.data.ptr);
      int expected = Connection::Waiting;
      if (connection.state.compare_exchange_strong(expected, Connection::Serving)) serve(connection);
      else close(connection);  // closed for idleness while this event was on its way
      turns.done();
    } else {
      turns.foundNothing();
      if (ready == 1) break;  // the server stops
    }
    if (nowMs() - lastSweep >= 1000) closeIdle();
  }
}

void EventServer::serve(Connection& connection) {
  if (!connection.receive(false, 0, 0) && connection.peerDone) return close(connection);
  const RequestHead head = requestHead(connection.in);
  if (!head.ready) return rearm(connection);
  if (head.startsWithAny(longPrefixes)) {
    std::lock_guard lock(apartMutex);
    ++apartRunning;
    std::thread([this, &connection] {
      const bool keep = answerBuffered(connection);
      keep ? rearm(connection) : close(connection);
      std::lock_guard lock(apartMutex);
      --apartRunning;
      apartDone.notify_all();
    }).detach();
    return;
  }
  answerBuffered(connection) ? rearm(connection) : close(connection);
}

// Answers every whole request received; true when the connection stays open for more.
bool EventServer::answerBuffered(Connection& connection) {
  do {
    ConnectionStream stream(connection, read_timeout_sec_, read_timeout_usec_, write_timeout_sec_,
                            write_timeout_usec_);
    const bool last = ++connection.answered >= keep_alive_max_count_ || !running;
    bool closed = false;
    const RequestArrival arrival(connection.lastReceived);
    const bool written = process_request(stream, last, closed, nullptr);
    stream.consume();
    if (!stream.flush() || !written || closed || last) return false;
  } while (requestHead(connection.in).ready);
  return !connection.peerDone;
}

void EventServer::rearm(Connection& connection) {
  connection.holdsPart = !connection.in.empty();
  connection.state = Connection::Waiting;
  epoll_event event{};
  event.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
  event.data.ptr = &connection;
  // Not in the set, no event will come for it: nobody else closes it.
  if (epoll_ctl(epoll, EPOLL_CTL_MOD, connection.fd, &event) != 0 &&
      epoll_ctl(epoll, EPOLL_CTL_ADD, connection.fd, &event) != 0)
    close(connection);
}

void EventServer::close(Connection& connection) {
  {
    std::lock_guard lock(connectionsMutex);
    connections.erase(&connection);
  }
  ::shutdown(connection.fd, SHUT_RDWR);
  ::close(connection.fd);
  delete &connection;
}

// A connection waiting longer than the keep-alive time (for its next request, or for the rest of
// one) is shut; the worker that takes the resulting event closes it.
void EventServer::closeIdle() {
  const long long now = nowMs();
  lastSweep = now;
  const long long limit = static_cast<long long>(keep_alive_timeout_sec_) * 1000;
  std::lock_guard lock(connectionsMutex);
  for (Connection* connection : connections) {
    if (now - connection->lastActive < limit) continue;
    int expected = Connection::Waiting;
    if (connection->state.compare_exchange_strong(expected, Connection::Closing)) ::shutdown(connection->fd, SHUT_RDWR);
  }
}

// The accept loop has ended: the workers go on answering every request that has arrived, wholly or
// in part (each answer then closes its connection), while connections with nothing received are
// closed. A request that never arrives whole is closed after the keep-alive time, as always.
void EventServer::finishReceivedRequests() {
  if (workers.empty()) return;
  for (;;) {
    {
      std::lock_guard lock(connectionsMutex);
      if (connections.empty()) return;
      for (Connection* connection : connections) {
        if (connection->state != Connection::Waiting || connection->holdsPart) continue;
        pollfd item{connection->fd, POLLIN, 0};
        if (::poll(&item, 1, 0) != 0) continue;  // a request (or the client's close) to take up
        int expected = Connection::Waiting;
        if (connection->state.compare_exchange_strong(expected, Connection::Closing))
          ::shutdown(connection->fd, SHUT_RDWR);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void EventServer::stopWorkers() {
  running = false;
  finishReceivedRequests();
  turns.stop();
  const std::uint64_t one = 1;
  if (::write(wake, &one, sizeof one) < 0) {
    // The counter is far from full; a failed write leaves the workers to their 1 s timeout.
  }
  for (auto& worker : workers) worker.join();
  workers.clear();
  {
    std::unique_lock lock(apartMutex);
    apartDone.wait(lock, [this] { return apartRunning == 0; });
  }
  std::lock_guard lock(connectionsMutex);
  for (Connection* connection : connections) {
    ::close(connection->fd);
    delete connection;
  }
  connections.clear();
}

}  // namespace brinzola::service
