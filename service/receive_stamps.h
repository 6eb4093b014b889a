#pragma once
// The kernel's receive time of what a socket reads, as a moment on the steady clock.
#include "request_arrival.h"

#include <sys/socket.h>
#include <time.h>

#include <optional>

namespace brinzola::service::receive_stamps {

// Room for the stamp in the control buffer given to recvmsg.
constexpr std::size_t kControlSize = CMSG_SPACE(sizeof(timespec));

// Asks the kernel to stamp what this socket receives. Sockets accepted from a listening socket
// take the setting on.
void enable(int socket);

// When the data recvmsg just read reached this machine; nothing when the kernel gave no stamp or
// the real-time clock has moved since.
std::optional<RequestArrival::Clock::time_point> receivedAt(msghdr& message);

}  // namespace brinzola::service::receive_stamps
