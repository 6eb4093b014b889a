/*
 * Asks the kernel to stamp arriving data on a socket, and turns such a stamp from a received
 * message into a steady-clock time.
 */
#include "receive_stamps.h"

#include <chrono>
#include <cstring>

namespace brinzola::service::receive_stamps {

void enable(int socket) {
  const int yes = 1;
  setsockopt(socket, SOL_SOCKET, SO_TIMESTAMPNS, &yes, sizeof yes);
}

std::optional<RequestArrival::Clock::time_point> receivedAt(msghdr& message) {
  // The stamp is on the real-time clock: it becomes the same moment on the steady clock.
  const auto now = RequestArrival::Clock::now();
  for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
    if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SO_TIMESTAMPNS) continue;
    timespec stamp{};
    // Copied out, because the control data need not be aligned for a timespec.
    std::memcpy(&stamp, CMSG_DATA(c), sizeof stamp);
    const auto received = std::chrono::seconds(stamp.tv_sec) + std::chrono::nanoseconds(stamp.tv_nsec);
    const auto ago = std::chrono::system_clock::now().time_since_epoch() - received;
    // A real-time clock set meanwhile can make the age negative or huge; such a stamp is passed
    // over. An age of 3 ms gives `now` less 3 ms.
    if (ago >= std::chrono::nanoseconds(0) && ago < std::chrono::minutes(1))
      return now - std::chrono::duration_cast<RequestArrival::Clock::duration>(ago);
  }
  return std::nullopt;
}

}  // namespace brinzola::service::receive_stamps
