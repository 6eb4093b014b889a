#pragma once
// The plain-HTTP server: the library's routing, parsing and answers, with connections kept by one
// epoll set instead of a thread each.
// A connection holds no thread while it waits for its next request: a pool of workers takes
// whichever connection has a whole request buffered, in order of arrival, answers it and hands the
// connection back, so a keep-alive client that says nothing costs a descriptor, not a thread. A
// worker looks for a request and answers it while it holds one of a few processor turns (see
// processor_turns.h). Each answer leaves in one send.
// Requests whose paths begin with one of the long prefixes (downloads that may stream for minutes)
// are answered on a thread of their own, so they never hold a worker.
// When the accept loop stops, what has been received is still answered before the workers end.
#include "processor_turns.h"

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace brinzola::service {

class EventServer : public httplib::Server {
 public:
  // `workerThreads` answer requests, `turns` of them at a time (the others wait on the database
  // or for a turn).
  EventServer(std::size_t workerThreads, std::size_t turns, std::vector<std::string> longPrefixes);
  ~EventServer() override;
  EventServer(const EventServer&) = delete;
  EventServer& operator=(const EventServer&) = delete;

  struct Connection;

 private:
  // The library's accept loop hands each new connection here (on its own thread, through a task
  // queue that runs at once); it joins the epoll set.
  bool process_and_close_socket(socket_t sock) override;

  void work();
  void serve(Connection& connection);
  bool answerBuffered(Connection& connection);
  void rearm(Connection& connection);
  void close(Connection& connection);
  void closeIdle();
  void finishReceivedRequests();
  void stopWorkers();

  class InlineQueue;

  std::size_t workerCount;
  ProcessorTurns turns;
  std::vector<std::string> longPrefixes;
  int epoll = -1;
  int wake = -1;
  std::atomic<bool> running{true};
  std::vector<std::thread> workers;

  std::mutex connectionsMutex;
  std::unordered_set<Connection*> connections;
  std::atomic<long long> lastSweep{0};

  std::mutex apartMutex;
  std::condition_variable apartDone;
  std::size_t apartRunning = 0;
};

}  // namespace brinzola::service
