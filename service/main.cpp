// brinzola-service: the reference web service, or its admin command.
#include "admin_command.h"
#include "data_folder.h"
#include "database.h"
#include "demo_seed.h"
#include "event_server.h"
#include "server_options.h"
#include "tls_connections.h"
#include "web_service.h"

#include <httplib.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>

using namespace brinzola::service;

namespace {

std::string derivedPublicUrl(const ServerOptions& options, int port, bool tls) {
  std::string host = options.host;
  if (host == "0.0.0.0" || host == "::") host = "127.0.0.1";
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  return std::string(tls ? "https://" : "http://") + host + ":" + std::to_string(port);
}

bool holdsMetadata(const std::filesystem::path& folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.path().extension() == ".json") return true;
  return false;
}

// Without --demo-content: the build's content folder, else the one content/build fills by default.
std::filesystem::path demoContentFolder(const ServerOptions& options) {
  if (!options.demoContent.empty()) return options.demoContent;
  for (const char* candidate : {BRINZOLA_BUILD_DEMO_CONTENT, BRINZOLA_SOURCE_DEMO_CONTENT})
    if (holdsMetadata(candidate)) return candidate;
  return BRINZOLA_BUILD_DEMO_CONTENT;
}

// One line on standard error in a single write, so that it never mixes with the request log's.
void logLine(const std::string& line) {
  if (::write(2, line.data(), line.size()) < 0) {
    // Standard error is gone: nobody to tell.
  }
}

// TLS connections whose client has not finished its handshake, at most; past it the oldest is closed.
constexpr std::size_t kMostPendingHandshakes = 128;

// How long a stopping process goes on answering what it had received before it exits regardless.
constexpr int kStopDeadlineSeconds = 10;

// SIGINT and SIGTERM stop the server: it stops accepting at once, answers the requests it has
// received and exits, or exits with status 1 when they take longer than the deadline. The signals
// are taken by one thread with sigwait; `stopping` is set before the accept loop is ended.
void stopOnSignals(httplib::Server& server, int listeningSocket, bool tls, std::atomic<bool>& stopping) {
  std::thread([&server, listeningSocket, tls, &stopping] {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    int signal = 0;
    sigwait(&set, &signal);
    logLine("brinzola-service: stopping; answering the requests received, for " +
            std::to_string(kStopDeadlineSeconds) + " s at most\n");
    std::thread([] {
      std::this_thread::sleep_for(std::chrono::seconds(kStopDeadlineSeconds));
      logLine("brinzola-service: requests still open at the stop's deadline; exiting without them\n");
      std::_Exit(1);
    }).detach();
    stopping = true;
    // The plain server's accept loop ends when its socket is shut (connections then are refused),
    // and the answers under way go on to their end, where the library's stop would cut the
    // downloads short. The TLS server's connections each keep a thread that only that stop ends.
    if (!tls) {
      ::shutdown(listeningSocket, SHUT_RDWR);
      return;
    }
    // stop() ends only an accept loop that runs: a signal that came between the "listening" line
    // and the loop's start would be lost, and the process would serve on.
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server.stop();
  }).detach();
}

int serve(const ServerOptions& options) {
  const DataFolder data{options.data};
  data.create();
  const StoreLocation store{data, options.databaseUrl};
  // Every worker thread may hold a connection: fewer would leave requests queueing for one behind
  // threads that the scheduler has set aside.
  const auto database = openDatabase(store, StoreUse::Service, static_cast<std::size_t>(options.threads));
  Database& db = *database;
  if (options.demo) {
    if (db.created()) {
      const char* password = std::getenv("BRINZOLA_DEMO_PASSWORD");
      seedDemo(db, data, demoContentFolder(options), password && *password ? password : kDefaultDemoPassword, std::cerr);
    } else {
      std::cerr << "demo: " << store.describe() << " exists; nothing seeded\n";
    }
  }

  const bool tls = !options.tlsCert.empty();
  const int threads = options.threads;
  std::unique_ptr<httplib::Server> server;
  if (tls) {
    auto tlsServer = std::make_unique<httplib::SSLServer>(options.tlsCert.c_str(), options.tlsKey.c_str());
    if (SSL_CTX* context = tlsServer->ssl_context())
      tlsServer->new_task_queue = [context] { return new TlsConnections(context, kMostPendingHandshakes, logLine); };
    server = std::move(tlsServer);
  } else {
    // As measured: four turns a core with SQLite, whose work is all on these cores; eight with
    // PostgreSQL, where a worker keeps its turn through each round trip (lending it would cost two
    // more thread wake-ups a request) while the server's own processes do the work.
    const std::size_t turnsPerCore = db.remote() ? 8 : 4;
    const std::size_t turns = options.turns > 0 ? static_cast<std::size_t>(options.turns)
                                                : turnsPerCore * std::max(1u, std::thread::hardware_concurrency());
    server = std::make_unique<EventServer>(static_cast<std::size_t>(threads), turns, WebService::longRequestPrefixes());
  }
  if (!server->is_valid()) {
    std::cerr << "brinzola-service: cannot use the TLS certificate or key\n";
    return 1;
  }

  WebService::warmUp(db, static_cast<std::size_t>(options.threads));

  // Set before binding: accepted sockets take it from the listening one. Without it a reply written
  // in pieces (over TLS, or a download's) waits for the client's delayed ACK, about 40 ms.
  server->set_tcp_nodelay(true);
  int listeningSocket = -1;
  server->set_socket_options([&listeningSocket](socket_t sock) {
    // SO_REUSEADDR only: the library's default SO_REUSEPORT would let a second service start on
    // the same port and silently share its requests.
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (listeningSocket < 0) listeningSocket = sock;
  });

  int port = options.port;
  if (port == 0) port = server->bind_to_any_port(options.host);
  else if (!server->bind_to_port(options.host, port)) port = -1;
  if (port <= 0) {
    std::cerr << "brinzola-service: cannot listen on " << options.host << ':' << options.port << '\n';
    return 1;
  }
  // The library listens with a backlog of 5: in a burst of new connections the rest wait a second
  // for their handshake to be retried. Listening again on the same socket raises the backlog.
  if (listeningSocket >= 0) ::listen(listeningSocket, SOMAXCONN);
  const std::string publicUrl = options.publicUrl.empty() ? derivedPublicUrl(options, port, tls) : options.publicUrl;
  WebService service(db, data, publicUrl, std::cerr, options.packageRate, options.signInLimits, options.fronts);
  service.install(*server);
  std::atomic<bool> stopping{false};
  stopOnSignals(*server, listeningSocket, tls, stopping);
  std::cout << "brinzola-service listening on " << (tls ? "https://" : "http://") << options.host << ':' << port
            << " (public " << publicUrl << ", data " << data.root.string()
            << (store.isPostgresql() ? ", database " + store.describe() : std::string()) << ")" << std::endl;
  // An accept loop ended by the stop reports a failure of its socket.
  return server->listen_after_bind() || stopping ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args.front() == "admin")
    return runAdmin({args.begin() + 1, args.end()}, std::cin, std::cout, std::cerr);
  if (!args.empty() && (args.front() == "--help" || args.front() == "-h")) {
    std::cout << serverUsage();
    return 0;
  }
  std::string error;
  const auto options = parseServerOptions(args, error);
  if (!options) {
    std::cerr << "brinzola-service: " << error << '\n' << serverUsage();
    return 2;
  }
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  try {
    return serve(*options);
  } catch (const std::exception& e) {
    std::cerr << "brinzola-service: " << e.what() << '\n';
    return 1;
  }
}
