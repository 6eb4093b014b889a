#pragma once
// Command-line options of the server.
#include "sign_in_limits.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace brinzola::service {

inline constexpr const char* kDefaultHost = "127.0.0.1";
inline constexpr int kDefaultPort = 8734;
// The demo account's password unless BRINZOLA_DEMO_PASSWORD gives another.
inline constexpr const char* kDefaultDemoPassword = "brinzola-demo";

struct ServerOptions {
  std::string host = kDefaultHost;
  int port = kDefaultPort;
  std::filesystem::path data = "brinzola-data";
  // A PostgreSQL database ("postgresql://..."), or empty for the SQLite file in the data folder.
  std::string databaseUrl;
  std::string publicUrl;  // empty: derived from the listen address
  std::string tlsCert;
  std::string tlsKey;
  int threads = 64;
  // How many worker threads answer at a time, the others waiting at a gate or for a turn; 0 for
  // four per core with SQLite, eight with PostgreSQL.
  int turns = 0;
  bool demo = false;
  std::filesystem::path demoContent;  // empty: the default folders
  // Package downloads sent at most this many bytes a second (0: as fast as the link allows), to
  // show a slow network's download.
  std::int64_t packageRate = 0;
  SignInLimitSettings signInLimits;
  // Addresses of fronts (nginx) whose requests name their client in X-Forwarded-For.
  std::vector<std::string> fronts;
};

// Parses the server's arguments (without the program name); the error text is set on failure.
std::optional<ServerOptions> parseServerOptions(const std::vector<std::string>& args, std::string& error);

// "HOST:PORT" (an IPv6 host in brackets) -> host and port.
bool parseListen(const std::string& text, std::string& host, int& port);

std::string serverUsage();

}  // namespace brinzola::service
