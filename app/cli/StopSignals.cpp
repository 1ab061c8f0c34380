#include "app/cli/StopSignals.h"

#include <cerrno>
#include <csignal>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

namespace tavrin {
namespace {

constexpr int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// Written by the handler, so lock-free and of static storage.
std::atomic<int> caughtSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch lock-free atomics");
// The reader waits on wakePipe[0]; the first signal writes a byte into wakePipe[1] and nothing
// reads it, so it stays readable.
int wakePipe[2] = {-1, -1};
struct sigaction previous[std::size(STOP_SIGNALS)];

// A descriptor of the pipe moved to 3 or above: with standard input or output closed, pipe2
// would hand out 0 or 1, and the program would read its own wake-up as its input.
int AboveStandardStreams(int fd) {
    if (fd < 0 || fd > 2) return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    close(fd);
    return moved;
}

void OnStopSignal(int signal) {
    int none = 0;
    if (!caughtSignal.compare_exchange_strong(none, signal)) {
        // The second request: the default action, delivered as soon as this handler returns
        // (the three signals are blocked while it runs).
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(wakePipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

CStopSignals::CStopSignals() {
    caughtSignal.store(0);
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
    for (int& fd : wakePipe) fd = AboveStandardStreams(fd);
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : STOP_SIGNALS) sigaddset(&action.sa_mask, signal);
    // No SA_RESTART: a read or write the signal interrupts returns, and the loops around them
    // look at the request.
    action.sa_flags = 0;
    for (size_t i = 0; i < std::size(STOP_SIGNALS); ++i) sigaction(STOP_SIGNALS[i], &action, &previous[i]);
}

CStopSignals::~CStopSignals() {
    for (size_t i = 0; i < std::size(STOP_SIGNALS); ++i) sigaction(STOP_SIGNALS[i], &previous[i], nullptr);
    for (int& fd : wakePipe) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

ReadStop CStopSignals::Request() const { return ReadStop{&caughtSignal, wakePipe[0]}; }

int CStopSignals::Caught() const { return caughtSignal.load(); }

}  // namespace tavrin
