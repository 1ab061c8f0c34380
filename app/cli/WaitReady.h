// Waiting on a descriptor left in non-blocking mode, for the reader and the writer of tavrin-cli.
#pragma once

#include <cerrno>

#include <poll.h>

namespace tavrin {

// Waits until fd is ready for events (POLLIN, POLLOUT), has hung up or failed; false with errno
// set when waiting itself failed.
inline bool WaitReady(int fd, short events) {
    for (;;) {
        pollfd ready{fd, events, 0};
        if (poll(&ready, 1, -1) >= 0) return true;
        if (errno != EINTR) return false;
    }
}

}  // namespace tavrin
