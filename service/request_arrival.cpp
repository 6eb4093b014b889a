/*
 * Holds one arrival time per thread, set on construction and emptied on destruction, so two
 * objects must not overlap on a thread.
 */
#include "request_arrival.h"

namespace brinzola::service {

namespace {
thread_local std::optional<RequestArrival::Clock::time_point> arrival;
}

RequestArrival::RequestArrival(Clock::time_point at) { arrival = at; }

RequestArrival::~RequestArrival() { arrival.reset(); }

std::optional<RequestArrival::Clock::time_point> RequestArrival::current() { return arrival; }

}  // namespace brinzola::service
