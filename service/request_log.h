#pragma once
// The service's log, written by a thread of its own: a request hands its line over and goes on,
// while the writer puts what came meanwhile out in one piece, a few hundred times a second at most.
// Requests thus never wait for the log's file or pipe, nor for one another while one of them writes.
// Lines keep their order and are never split; what is handed over before the log is destroyed is
// written out.
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>

namespace brinzola::service {

class RequestLog {
 public:
  explicit RequestLog(std::ostream& out);
  ~RequestLog();
  RequestLog(const RequestLog&) = delete;
  RequestLog& operator=(const RequestLog&) = delete;

  // One or more whole lines, each ending with '\n'.
  void write(std::string_view lines);

 private:
  std::ostream& out;
  std::mutex mutex;
  std::condition_variable arrived;  // lines for a writer that waits for them
  std::condition_variable stopped;  // the end, for a writer letting lines gather
  std::condition_variable taken;    // room, for requests while too much is pending
  std::string pending;
  bool stopping = false;
  std::thread writer;
};

}  // namespace brinzola::service
