#pragma once
// When the request a thread answers reached this machine. A server that knows it (from the
// socket's receive time) says so for the length of the request, so the request's log line counts
// the time it waited for a worker and a turn as well as the time it was worked on.
#include <chrono>
#include <optional>

namespace brinzola::service {

class RequestArrival {
 public:
  using Clock = std::chrono::steady_clock;

  explicit RequestArrival(Clock::time_point at);
  ~RequestArrival();
  RequestArrival(const RequestArrival&) = delete;
  RequestArrival& operator=(const RequestArrival&) = delete;

  // The arrival of the request this thread answers, when its server told it.
  static std::optional<Clock::time_point> current();
};

}  // namespace brinzola::service
