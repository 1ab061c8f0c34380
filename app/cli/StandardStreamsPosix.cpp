#include "app/cli/StandardStreams.h"

#include <cerrno>

#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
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

long long FileOffset(NativeStream stream) {
    struct stat status {};
    if (fstat(stream, &status) != 0 || !S_ISREG(status.st_mode)) return -1;
    // Opened to append (>>), every write goes to the end, wherever the offset stands.
    const int flags = fcntl(stream, F_GETFL);
    if (flags < 0) return -1;
    if ((flags & O_APPEND) != 0) return static_cast<long long>(status.st_size);
    const off_t offset = lseek(stream, 0, SEEK_CUR);
    return offset < 0 ? -1 : static_cast<long long>(offset);
}

void CutFileBack(NativeStream stream, long long offset) {
    if (offset < 0) return;
    if (ftruncate(stream, static_cast<off_t>(offset)) == 0) lseek(stream, static_cast<off_t>(offset), SEEK_SET);
}

void FailWritesPastTheFileSizeLimit() { signal(SIGXFSZ, SIG_IGN); }

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

}  // namespace tavrin
