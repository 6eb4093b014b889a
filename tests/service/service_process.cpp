/*
 * Runs programs as child processes, either to their end with captured output or as a long-lived
 * service that tests can stop, kill or pause. Output goes to files, which are read back whole. A
 * service is started on a port chosen by the system, and the constructor returns once the port has
 * been read from its output. The process id is the shared state: a value above zero means a child
 * that has still to be waited for, and the methods that reap it set it to -1, which makes later
 * calls harmless no-ops.
 */
#include "service_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace servicetest {

namespace fs = std::filesystem;

namespace {

// A file that does not exist yet reads as empty, which the start loop relies on while the child
// has not opened its output.
std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The returned pointers lead into storage, which must outlive them and stay unchanged. They are
// taken after the program name is inserted, since that moves the strings. The closing null is
// required by execv.
std::vector<char*> argv(const std::string& program, const std::vector<std::string>& args,
                        std::vector<std::string>& storage) {
  storage = args;
  storage.insert(storage.begin(), program);
  std::vector<char*> out;
  for (auto& a : storage) out.push_back(a.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

TempFolder::TempFolder() {
  std::random_device random;
  path = fs::temp_directory_path() / ("brinzola-service-test-" + std::to_string(random()) + std::to_string(random()));
  fs::create_directories(path);
}

TempFolder::~TempFolder() {
  // With an error code the removal does not throw on a failed deletion, which a destructor must
  // not do.
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

CommandResult runService(const std::vector<std::string>& args, const std::string& input) {
  return runProgram(BRINZOLA_SERVICE_BINARY, args, input);
}

CommandResult runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& input) {
  TempFolder io;
  const fs::path in = io.path / "in", out = io.path / "out", err = io.path / "err";
  // The temporary stream is closed at the end of this statement, so the input is complete on disk
  // before the child opens it.
  std::ofstream(in, std::ios::binary) << input;
  std::vector<std::string> storage;
  // Built before the fork, so the child has only to open its files and call execv.
  auto arguments = argv(program, args, storage);
  const pid_t child = fork();
  if (child == 0) {
    const int fdIn = open(in.c_str(), O_RDONLY);
    const int fdOut = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int fdErr = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fdIn, 0);
    dup2(fdOut, 1);
    dup2(fdErr, 2);
    execv(arguments[0], arguments.data());
    // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied from
    // the test process, which exit would run and flush a second time.
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A program ended by a signal has no exit code and is reported as -1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
}

ServiceProcess::ServiceProcess(const fs::path& data, const std::vector<std::string>& extra) {
  // Files of this process's own beside the data folder, so that processes on one data folder may
  // start at the same time.
  static std::atomic<int> started{0};
  // For a folder named data the first process writes data.1.log and data.1.out, the second
  // data.2.log and data.2.out.
  const std::string files = data.string() + "." + std::to_string(++started);
  logFile = files + ".log";
  const fs::path outFile = files + ".out";
  std::vector<std::string> args = {"--listen", "127.0.0.1:0", "--data", data.string(), "--threads", "16"};
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<std::string> storage;
  auto arguments = argv(BRINZOLA_SERVICE_BINARY, args, storage);
  // An earlier run's output must not be read for this one's port.
  fs::remove(outFile);
  pid = fork();
  if (pid == 0) {
    const int fdOut = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int fdErr = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fdOut, 1);
    dup2(fdErr, 2);
    execv(arguments[0], arguments.data());
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string out = slurp(outFile);
    for (const std::string scheme : {"http", "https"}) {
      const std::string listening = "listening on " + scheme + "://127.0.0.1:";
      const auto at = out.find(listening);
      // Waits for the end of the line, since a half-written one could give a port cut short, such
      // as 41 for 41873.
      if (at == std::string::npos || out.find('\n', at) == std::string::npos) continue;
      port_ = std::stoi(out.substr(at + listening.size()));
      scheme_ = scheme;
      return;
    }
    int status = 0;
    // A child that has already exited will not print its address, so the start fails at once with
    // its log instead of using up the 60 seconds.
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      // 127: the binary could not be run at all.
      throw std::runtime_error(std::string(BRINZOLA_SERVICE_BINARY) + " exited at start with status " +
                               std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ": " + slurp(logFile));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  throw std::runtime_error("brinzola-service did not start listening");
}

ServiceProcess::~ServiceProcess() {
  if (pid > 0 && !stop()) ADD_FAILURE() << "brinzola-service did not stop on SIGTERM";
}

// Returns true when the process ended by itself or was already gone, and false when it had to be
// killed at the deadline. The exit code is recorded only on the first path. A paused process does
// not act on SIGTERM until it is resumed, so it would run into the deadline.
bool ServiceProcess::stop(std::chrono::milliseconds deadline) {
  if (pid <= 0) return true;
  terminate();
  const auto end = std::chrono::steady_clock::now() + deadline;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      killNow();
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  pid = -1;
  return true;
}

void ServiceProcess::terminate() {
  // Only sends the signal. The id is kept, so a later stop() can still wait for the process and
  // collect its exit code.
  if (pid > 0) kill(pid, SIGTERM);
}

void ServiceProcess::killNow() {
  if (pid <= 0) return;
  // SIGKILL also ends a paused process. The wait that follows reaps it, so it is gone when this
  // returns.
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  pid = -1;
}

void ServiceProcess::pause() {
  if (pid <= 0) return;
  kill(pid, SIGSTOP);
  // The signal stops one thread first, and that one the others: on a busy machine another thread
  // could meanwhile take up what arrives. The process is still once it is reported stopped.
  int status = 0;
  // WUNTRACED makes the wait return for a stopped child, which is not reaped and keeps its id. A
  // wait broken off by a signal is repeated.
  while (waitpid(pid, &status, WUNTRACED) < 0 && errno == EINTR) {}
}

void ServiceProcess::resume() {
  if (pid > 0) kill(pid, SIGCONT);
}

httplib::Client ServiceProcess::client() const {
  // Each call gives a separate client with its own connection, so threads need not share one. It
  // speaks plain HTTP.
  httplib::Client c("127.0.0.1", port_);
  c.set_read_timeout(std::chrono::seconds(30));
  return c;
}

std::string ServiceProcess::log() const { return slurp(logFile); }

// Returns the log as last read even when the deadline passes without a match, so the caller must
// check the text itself.
std::string ServiceProcess::logOnceItHolds(const std::string& expected, std::size_t times,
                                           std::chrono::milliseconds deadline) const {
  const auto holds = [&](const std::string& text) {
    std::size_t found = 0;
    // The search moves on by one character, so overlapping matches count: "aa" is found twice in
    // "aaa". Counting ends once enough are found.
    for (auto at = text.find(expected); at != std::string::npos && found < times; at = text.find(expected, at + 1)) ++found;
    return found >= times;
  };
  const auto end = std::chrono::steady_clock::now() + deadline;
  std::string text = log();
  while (!holds(text) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    text = log();
  }
  return text;
}

}  // namespace servicetest
