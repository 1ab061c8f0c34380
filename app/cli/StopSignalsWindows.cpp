// The stop request on Windows: Ctrl+C, Ctrl+Break and the console's closing, through the
// console's control handler, which the system runs on a thread of its own.
#include "app/cli/StopSignals.h"

#include <csignal>

#include <windows.h>

namespace tavrin {
namespace {

std::atomic<int> caughtSignal{0};

// The first event raises the stop (as SIGINT, or SIGTERM for the console closing) and is
// handled; a second is left to the system, which ends the process.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    const int signal = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? SIGINT : SIGTERM;
    int none = 0;
    return caughtSignal.compare_exchange_strong(none, signal) ? TRUE : FALSE;
}

}  // namespace

CStopSignals::CStopSignals() {
    caughtSignal.store(0);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

CStopSignals::~CStopSignals() { SetConsoleCtrlHandler(OnConsoleEvent, FALSE); }

// No stream wakes a waiting read: the reader sees the flag before its next line.
ReadStop CStopSignals::Request() const { return ReadStop{&caughtSignal, NO_STREAM}; }

int CStopSignals::Caught() const { return caughtSignal.load(); }

}  // namespace tavrin
