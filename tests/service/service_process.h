#pragma once
// Runs the real brinzola-service binary for tests: a server on an ephemeral port with its own
// temporary data folder, and the admin command with a given standard input.
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace servicetest {

struct TempFolder {
  TempFolder();
  ~TempFolder();
  std::filesystem::path path;
};

struct CommandResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the service binary with `args`, feeding `input` on standard input.
CommandResult runService(const std::vector<std::string>& args, const std::string& input = {});
// The same for another program, given by its path.
CommandResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input = {});

class ServiceProcess {
 public:
  // Starts `brinzola-service --listen 127.0.0.1:0 --data DATA` plus `extra`, and waits until it listens.
  ServiceProcess(const std::filesystem::path& data, const std::vector<std::string>& extra = {});
  // Stops the process as `stop` does; one that had to be killed fails the test.
  ~ServiceProcess();
  // Asks the process to stop with SIGTERM, as an operator would: true once it has exited by itself
  // within `deadline`, false when it had to be killed.
  bool stop(std::chrono::milliseconds deadline = std::chrono::seconds(30));
  // Sends SIGTERM and returns at once; `stop` then waits for the exit.
  void terminate();
  // The exit status of a process that has exited by itself (-1 when a signal ended it).
  int exitCode() const { return exitCode_; }
  // Ends the process with SIGKILL at once, as a crash would, and reaps it.
  void killNow();
  // Holds the process still (SIGSTOP), as a machine too busy to run it would, returning once it is,
  // and lets it go on.
  void pause();
  void resume();
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  int port() const { return port_; }
  std::string url() const { return scheme_ + "://127.0.0.1:" + std::to_string(port_); }
  httplib::Client client() const;
  // What the server wrote to standard error so far (its request log).
  std::string log() const;
  // The log once it holds `expected` (`times` times), or what it holds after `deadline`. The server
  // writes a request's log line after it has sent the answer, so a test that has just got its
  // answer waits for the line.
  std::string logOnceItHolds(const std::string& expected, std::size_t times = 1,
                             std::chrono::milliseconds deadline = std::chrono::seconds(10)) const;

 private:
  int pid = -1;
  int port_ = 0;
  int exitCode_ = -1;
  std::string scheme_;  // "http", or "https" when it serves TLS
  std::filesystem::path logFile;
};

}  // namespace servicetest
