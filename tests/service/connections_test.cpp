// How the service keeps its HTTP connections: what arrives in pieces or together, idle clients,
// long downloads, and the parts that decide when a request is whole and which thread works on it.
#include "processor_turns.h"
#include "request_head.h"
#include "service_process.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace brinzola::service;
using namespace servicetest;
using namespace std::chrono_literals;

namespace {

TEST(RequestHead, IsReadyOnceTheHeadAndAKnownBodyHaveArrived) {
  const std::string head = "POST /bookreader/check-uncript/ HTTP/1.1\r\nHost: x\r\ncontent-length:  5 \r\n\r\n";
  struct Case {
    std::string received;
    bool ready;
  };
  const std::vector<Case> cases = {
      {"", false},
      {"GET / HTTP/1.1\r\nHost: x\r\n", false},
      {"GET / HTTP/1.1\r\nHost: x\r\n\r\n", true},
      {head + "abcd", false},
      {head + "abcde", true},
      {head + "abcdeGET / HTTP/1.1\r\n", true},  // the next request's start doesn't hold this one
      // Read as they come: a body in chunks, one the client sends only after "100 Continue", a
      // length too large to wait for or unreadable, and a head that never ends.
      {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", true},
      {"POST / HTTP/1.1\r\nContent-Length: 10\r\nExpect: 100-continue\r\n\r\n", true},
      {"POST / HTTP/1.1\r\nContent-Length: 2000000\r\n\r\n", true},
      {"POST / HTTP/1.1\r\nContent-Length: 1x\r\n\r\n", true},
      {"GET / HTTP/1.1\r\nX: " + std::string(70 * 1024, 'a'), true},
  };
  for (const auto& c : cases) EXPECT_EQ(requestHead(c.received).ready, c.ready) << c.received.substr(0, 120);

  const RequestHead download = requestHead("GET /packages/12.zip HTTP/1.1\r\n\r\n");
  EXPECT_EQ(download.target, "/packages/12.zip");
  EXPECT_TRUE(download.startsWithAny({"/covers/", "/packages/"}));
  EXPECT_FALSE(requestHead("GET /packages HTTP/1.1\r\n\r\n").startsWithAny({"/packages/"}));
}

TEST(ProcessorTurns, NoMoreThanTheTurnsWorkAtOnceAndALentTurnLetsOthersOn) {
  ProcessorTurns turns(2);
  std::atomic<int> working{0}, most{0}, answered{0}, lenders{0}, lending{0};
  std::atomic<bool> othersWorked{false};
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  std::vector<std::thread> workers;
  for (int i = 0; i < 6; ++i) {
    workers.emplace_back([&] {
      for (int request = 0; turns.startLooking(); ++request) {
        turns.found();
        const int now = ++working;
        for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
        }
        if (request == 0 && lenders++ < 2) {
          // The first two hold both turns and wait on work that needs a turn of its own: without
          // lending, nobody would do it.
          --working;
          {
            const LentTurn lent;
            ++lending;
            while (!othersWorked && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
          }
          ++working;
        } else if (lending == 2) {
          othersWorked = true;
        }
        --working;
        ++answered;
        turns.done();
        // As in the server, the threads stop together: one that left alone would keep its turn
        // from those waiting for it.
        if ((answered >= 6 * 200 && othersWorked) || std::chrono::steady_clock::now() > deadline) turns.stop();
      }
    });
  }
  for (auto& worker : workers) worker.join();
  EXPECT_TRUE(othersWorked);
  EXPECT_GE(answered, 6 * 200);
  EXPECT_LE(most, 2);

  // Stopping refuses the threads waiting for a turn.
  ProcessorTurns one(1);
  ASSERT_TRUE(one.startLooking());
  std::thread late([&one] { EXPECT_FALSE(one.startLooking()); });
  one.stop();
  late.join();
}

// The signal may come before the server's accept loop has started, as it did once in a test run.
TEST(ServiceStop, SigtermStopsTheServiceRightAfterItSaysItListens) {
  TempFolder tmp;
  for (int start = 0; start < 20; ++start) {
    ServiceProcess service(tmp.path / "data");
    EXPECT_TRUE(service.stop()) << "start " << start;
  }
}

// A raw connection to the service.
class Connection {
 public:
  explicit Connection(int port) : fd(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Connection() { ::close(fd); }

  bool connected = false;

  void send(const std::string& bytes) {
    ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
  }
  // Reads until `expected` has arrived `times` times, the connection closes, or the deadline passes.
  std::string readUntil(const std::string& expected, int times = 1, std::chrono::milliseconds deadline = 10s) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (count(expected) < times && !closed) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      pollfd item{fd, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&item, 1, static_cast<int>(left.count())) <= 0) break;
      char chunk[4096];
      const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
      if (got <= 0) closed = true;
      else received.append(chunk, static_cast<std::size_t>(got));
    }
    return received;
  }
  // Waits until the other side's kernel has acknowledged all that was sent, which it does once the
  // bytes are in its socket; a busy machine may take a while to get them there.
  bool acknowledged(std::chrono::milliseconds deadline = 10s) const {
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
      int unacknowledged = 0;
      if (::ioctl(fd, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged == 0) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(1ms);
    }
  }
  bool closed = false;

 private:
  int count(const std::string& text) const {
    int found = 0;
    for (auto at = received.find(text); at != std::string::npos; at = received.find(text, at + 1)) ++found;
    return found;
  }

  int fd;
  std::string received;
};

class ConnectionsTest : public ::testing::Test {
 protected:
  // Two workers and one turn only: whatever held a worker for long would show at once.
  void start(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> options = {"--threads", "2", "--turns", "1"};
    options.insert(options.end(), extra.begin(), extra.end());
    service = std::make_unique<ServiceProcess>(tmp.path / "data", options);
  }

  // A certificate for 127.0.0.1 and its key, at `cert` and `key`.
  void makeCertificate() {
    const auto made = runProgram("/usr/bin/openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt",
                                                      "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1", "-subj",
                                                      "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                                                      "-keyout", key, "-out", cert});
    ASSERT_EQ(made.exitCode, 0) << made.err;
  }
  std::unique_ptr<httplib::SSLClient> tlsClient() const {
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", service->port());
    client->set_ca_cert_path(cert.c_str());
    client->enable_server_certificate_verification(true);
    return client;
  }

  TempFolder tmp;
  const std::string cert = (tmp.path / "cert.pem").string(), key = (tmp.path / "key.pem").string();
  std::unique_ptr<ServiceProcess> service;
};

TEST_F(ConnectionsTest, IdleAndHalfSentRequestsHoldNoWorker) {
  const auto refused = runService({"--turns", "0"});
  EXPECT_NE(refused.exitCode, 0);
  EXPECT_NE(refused.err.find("--turns takes a number from 1 to 1024"), std::string::npos) << refused.err;
  start();
  std::vector<std::unique_ptr<Connection>> idle;
  for (int i = 0; i < 8; ++i) {
    idle.push_back(std::make_unique<Connection>(service->port()));
    ASSERT_TRUE(idle.back()->connected);
    if (i % 2) idle.back()->send("GET /contact/ HTTP/1.1\r\nHost: x\r\n");
  }
  auto client = service->client();
  client.set_read_timeout(3s);
  for (int i = 0; i < 3; ++i) {
    const auto answer = client.Get("/contact/");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
  }
  // The half-sent request is answered once the rest comes.
  idle[1]->send("\r\n");
  EXPECT_NE(idle[1]->readUntil("</html>").find("HTTP/1.1 200"), std::string::npos);
}

TEST_F(ConnectionsTest, PipelinedAndPiecemealRequestsAreAnsweredInOrder) {
  start();
  Connection connection(service->port());
  ASSERT_TRUE(connection.connected);
  connection.send("GET /contact/ HTTP/1.1\r\nHost: x\r\n\r\nGET /no-such-page HTTP/1.1\r\nHost: x\r\n\r\nGET /co");
  connection.send("ntact/ HTTP/1.1\r\nHost: x\r\n\r\n");
  const std::string answers = connection.readUntil("</html>", 3);
  const auto first = answers.find("HTTP/1.1 200"), second = answers.find("HTTP/1.1 404"),
             third = answers.find("HTTP/1.1 200", first + 1);
  ASSERT_NE(third, std::string::npos) << answers;
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  EXPECT_FALSE(connection.closed);

  // A form whose body comes in two pieces is read whole, and so is one sent after "100 Continue".
  const std::string form = "login=x%40y.z&pass=secret&imei=dev&text=%7B%22books%22%3A%5B%5D%7D&logout=false";
  const std::string head = "POST /bookreader/check-uncript/ HTTP/1.1\r\nHost: x\r\n"
                           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                           std::to_string(form.size()) + "\r\n";
  Connection pieces(service->port());
  pieces.send(head + "\r\n" + form.substr(0, 20));
  pieces.send(form.substr(20));
  const std::string refused = pieces.readUntil("PRIZNAK");
  EXPECT_NE(refused.find(R"({"PRIZNAK":"1"})"), std::string::npos) << refused;

  Connection continued(service->port());
  continued.send(head + "Expect: 100-continue\r\n\r\n");
  EXPECT_NE(continued.readUntil("100 Continue", 1, 3s).find("HTTP/1.1 100 Continue"), std::string::npos);
  continued.send(form);
  EXPECT_NE(continued.readUntil("PRIZNAK").find(R"({"PRIZNAK":"1"})"), std::string::npos);
}

// The log's time runs from the request's arrival: a request that waits in the server's socket before
// the server takes it up (here the whole process is held still) shows that wait.
TEST_F(ConnectionsTest, TheLoggedTimeCountsFromTheRequestsArrival) {
  start();
  Connection connection(service->port());
  ASSERT_TRUE(connection.connected);
  const std::string request = "GET /contact/ HTTP/1.1\r\nHost: x\r\n\r\n";
  connection.send(request);
  ASSERT_NE(connection.readUntil("</html>").find("HTTP/1.1 200"), std::string::npos);
  service->logOnceItHolds("GET /contact/ 200");

  service->pause();
  connection.send(request);
  ASSERT_TRUE(connection.acknowledged());
  std::this_thread::sleep_for(400ms);
  service->resume();
  ASSERT_NE(connection.readUntil("</html>", 2).find("HTTP/1.1 200"), std::string::npos);
  const std::string log = service->logOnceItHolds("GET /contact/ 200", 2);
  std::vector<double> times;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);)
    if (line.find("GET /contact/ 200") != std::string::npos) times.push_back(std::stod(line.substr(line.rfind(' ') + 1)));
  ASSERT_EQ(times.size(), 2u) << log;
  EXPECT_LT(times[0], 300.0) << log;
  EXPECT_GE(times[1], 350.0) << log;
}

// Over TLS the service answers as over plain HTTP, with the certificate it was given; one it cannot
// use stops it at the start with a clear message.
TEST_F(ConnectionsTest, ServesOverTlsWithTheCertificateItIsGiven) {
  makeCertificate();

  struct Refused {
    std::vector<std::string> tls;
    std::string says;
  };
  const std::vector<Refused> refusals = {
      {{"--tls-cert", cert}, "--tls-cert and --tls-key go together"},
      {{"--tls-cert", key, "--tls-key", cert}, "cannot use the TLS certificate or key"},
      {{"--tls-cert", cert, "--tls-key", (tmp.path / "missing.pem").string()}, "cannot use the TLS certificate or key"},
  };
  for (const auto& [tls, says] : refusals) {
    std::vector<std::string> args = {"--listen", "127.0.0.1:0", "--data", (tmp.path / "refused").string()};
    args.insert(args.end(), tls.begin(), tls.end());
    const auto refused = runService(args);
    EXPECT_NE(refused.exitCode, 0) << says;
    EXPECT_NE(refused.err.find(says), std::string::npos) << refused.err;
  }

  start({"--tls-cert", cert, "--tls-key", key});
  EXPECT_EQ(service->url().rfind("https://", 0), 0u) << service->url();
  const auto page = tlsClient()->Get("/contact/");
  ASSERT_TRUE(page) << httplib::to_string(page.error());
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("</html>"), std::string::npos);
  service->logOnceItHolds("GET /contact/ 200");

  // Plain HTTP on the TLS port gets no HTTP answer.
  Connection plain(service->port());
  plain.send("GET /contact/ HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(plain.readUntil("HTTP/1.1", 1, 5s).find("HTTP/1.1"), std::string::npos);
}

// Clients that open TLS connections and never start the handshake, a hundred a second, hold up no
// other client: each answer below needs a handshake of its own while the silent connections keep
// coming, more of them than the server keeps waiting (it says so in its log).
TEST_F(ConnectionsTest, SilentTlsClientsHoldUpNoOtherClient) {
  makeCertificate();
  start({"--tls-cert", cert, "--tls-key", key});
  std::atomic<bool> answered{false};
  std::atomic<int> opened{0};
  std::thread silent([&] {
    std::vector<std::unique_ptr<Connection>> connections;
    for (; !answered && connections.size() < 6000; std::this_thread::sleep_for(10ms)) {
      connections.push_back(std::make_unique<Connection>(service->port()));
      ++opened;
    }
  });
  while (opened < 200) std::this_thread::sleep_for(10ms);
  double slowest = 0;
  for (int i = 0; i < 5; ++i) {
    const auto client = tlsClient();
    client->set_connection_timeout(30s);
    client->set_read_timeout(30s);
    const auto asked = std::chrono::steady_clock::now();
    const auto page = client->Get("/contact/");
    slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
    ASSERT_TRUE(page) << httplib::to_string(page.error());
    EXPECT_EQ(page->status, 200);
  }
  answered = true;
  silent.join();
  std::printf("slowest of 5 answers among %d silent TLS connections: %.3f s\n", opened.load(), slowest);
  EXPECT_NE(service->log().find("TLS connections without a finished handshake; closed the oldest"), std::string::npos);
}

TEST_F(ConnectionsTest, ALongDownloadHoldsNoWorker) {
  std::filesystem::create_directories(tmp.path / "data" / "packages");
  std::ofstream(tmp.path / "data" / "packages" / "7.zip", std::ios::binary) << std::string(200 * 1024, 'z');
  start({"--package-rate", "20000"});  // ten seconds for the whole package
  std::vector<std::unique_ptr<Connection>> downloads;
  for (int i = 0; i < 3; ++i) {
    downloads.push_back(std::make_unique<Connection>(service->port()));
    downloads.back()->send("GET /packages/7.zip HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_NE(downloads.back()->readUntil("zzzz").find("HTTP/1.1 200"), std::string::npos);
  }
  auto client = service->client();
  client.set_read_timeout(3s);
  const auto page = client.Get("/contact/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
}

// SIGTERM stops the accepting at once, yet every request the service has received is answered
// whole: here the requests arrive while the process is held still and the signal waits with them,
// and a download is under way. A connection with nothing asked is closed; the exit is clean.
TEST_F(ConnectionsTest, OnSigtermReceivedRequestsAreAnsweredAndNewConnectionsRefused) {
  constexpr std::size_t kPackageBytes = 200 * 1024;
  std::filesystem::create_directories(tmp.path / "data" / "packages");
  std::ofstream(tmp.path / "data" / "packages" / "7.zip", std::ios::binary) << std::string(kPackageBytes, 'z');
  start({"--package-rate", "100000"});  // two seconds for the whole package
  const std::string page = "GET /contact/ HTTP/1.1\r\nHost: x\r\n\r\n";
  const auto check = [](const std::string& login) {
    const std::string form = "login=" + login + "&pass=wrong&imei=stop-1&text=%7B%22books%22%3A%5B%5D%7D&logout=false";
    return "POST /bookreader/check-uncript/ HTTP/1.1\r\nHost: x\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(form.size()) + "\r\n\r\n" + form;
  };
  struct Case {
    std::string request;  // empty: the connection stays silent
    std::string answer;
  };
  std::vector<Case> cases = {{page, "HTTP/1.1 200"}, {check(""), R"({"books":[]})"}, {"", ""}};
  // Unknown logins pay the full password check, so these wait for one another past the signal.
  for (int i = 0; i < 6; ++i) cases.push_back({check("nobody" + std::to_string(i)), R"({"PRIZNAK":"1"})"});
  std::vector<std::unique_ptr<Connection>> connections;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    connections.push_back(std::make_unique<Connection>(service->port()));
    connections.back()->send(page);
    ASSERT_NE(connections.back()->readUntil("</html>").find("HTTP/1.1 200"), std::string::npos);
  }
  Connection download(service->port());
  download.send("GET /packages/7.zip HTTP/1.1\r\nHost: x\r\n\r\n");
  ASSERT_NE(download.readUntil("zzzz").find("HTTP/1.1 200"), std::string::npos);

  service->pause();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    if (cases[i].request.empty()) continue;
    connections[i]->send(cases[i].request);
    ASSERT_TRUE(connections[i]->acknowledged());
  }
  service->terminate();
  service->resume();

  bool refused = false;
  for (const auto end = std::chrono::steady_clock::now() + 10s; !refused && std::chrono::steady_clock::now() < end;
       std::this_thread::sleep_for(10ms))
    refused = !Connection(service->port()).connected;
  EXPECT_TRUE(refused) << "new connections are still accepted";

  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string received = connections[i]->readUntil("never", 1, 15s);
    EXPECT_TRUE(connections[i]->closed) << i;
    if (cases[i].request.empty()) {
      EXPECT_EQ(received.find("HTTP/1.1", 1), std::string::npos) << received;
      continue;
    }
    EXPECT_NE(received.substr(received.find("</html>")).find(cases[i].answer), std::string::npos) << i << ": " << received;
  }
  const std::string downloaded = download.readUntil("never", 1, 15s);
  EXPECT_EQ(downloaded.size() - downloaded.find("\r\n\r\n") - 4, kPackageBytes);
  EXPECT_TRUE(service->stop());
  EXPECT_EQ(service->exitCode(), 0);
}

TEST_F(ConnectionsTest, ASilentConnectionIsClosedAfterTheKeepAliveTime) {
  start();
  Connection silent(service->port()), halfSent(service->port());
  halfSent.send("GET / HTTP/1.1\r\n");
  const auto before = std::chrono::steady_clock::now();
  silent.readUntil("never", 1, 15s);
  halfSent.readUntil("never", 1, 15s);
  EXPECT_TRUE(silent.closed);
  EXPECT_TRUE(halfSent.closed);
  EXPECT_GE(std::chrono::steady_clock::now() - before, 4s);
}

}  // namespace
