#include "app/cli/StandardStreams.h"

#include <cerrno>

#include <poll.h>
#include <unistd.h>

namespace tavrin {
namespace {

// Waits until fd is ready for events (POLLIN, POLLOUT), has hung up or failed; false with errno
// set when waiting itself failed.
bool WaitReady(int fd, short events) {
    for (;;) {
        pollfd ready{fd, events, 0};
        if (poll(&ready, 1, -1) >= 0) return true;
        if (errno != EINTR) return false;
    }
}

}  // namespace

NativeStream StandardInput() { return STDIN_FILENO; }
NativeStream StandardOutput() { return STDOUT_FILENO; }
NativeStream StandardError() { return STDERR_FILENO; }

ptrdiff_t ReadStream(NativeStream stream, char* data, size_t size, int& error) {
    for (;;) {
        const ssize_t count = read(stream, data, size);
        if (count >= 0) return count;
        if (errno == EINTR) continue;
        // Someone left the descriptor non-blocking: no data yet is no end of the input.
        if ((errno == EAGAIN || errno == EWOULDBLOCK) && WaitReady(stream, POLLIN)) continue;
        error = errno;
        return -1;
    }
}

bool AwaitInputOrWake(NativeStream stream, NativeStream wake) {
    for (;;) {
        pollfd ready[2] = {{stream, POLLIN, 0}, {wake, POLLIN, 0}};
        if (poll(ready, 2, -1) >= 0) return ready[1].revents == 0;
        // Interrupted (by the signal that raises the stop, perhaps): look again.
        if (errno != EINTR) return true;
    }
}

ptrdiff_t WriteStream(NativeStream stream, const char* data, size_t size, int& error) {
    for (;;) {
        const ssize_t count = write(stream, data, size);
        if (count > 0) return count;
        if (count < 0 && errno == EINTR) continue;
        // A non-blocking descriptor that is full for now.
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitReady(stream, POLLOUT)) continue;
        error = count < 0 ? errno : EIO;
        return -1;
    }
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

}  // namespace tavrin
