// The stop request on Windows: Ctrl+C, Ctrl+Break and the console's closing, through the
// console's control handler, which the system runs on a thread of its own.
#include "app/cli/StopSignals.h"

#include <csignal>

#include <windows.h>

namespace tavrin {
namespace {

std::atomic<int> caughtSignal{0};
// Both made once and kept for the process, since the handler may still look at them when an
// instance ends. wakeEvent: set by the first request; the reader waits on it beside a console.
// endEvent: set when the instance ends, which ends the handler's rounds of cancelling.
HANDLE wakeEvent = nullptr;
HANDLE endEvent = nullptr;

// How long the handler keeps cancelling reads of standard input after a request, at most: a
// read the program starts just as the request comes is cancelled by a later round.
constexpr int STOP_CANCEL_ROUNDS = 20;
constexpr DWORD STOP_CANCEL_PAUSE_MS = 50;

// The first event raises the stop (as SIGINT, or SIGTERM for the console closing), wakes the
// reader and is handled; a second is left to the system, which ends the process. A read of
// standard input already waiting (a pipe, a file, a console line being typed) is cancelled:
// it returns ERROR_OPERATION_ABORTED and the reader sees the stop. Only the input's reads are
// cancelled, so the records being written go out whole. The process does not end while the
// handler runs, so it returns as soon as the instance has ended.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    const int signal = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? SIGINT : SIGTERM;
    int none = 0;
    if (!caughtSignal.compare_exchange_strong(none, signal)) return FALSE;
    SetEvent(wakeEvent);
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    for (int round = 0; round < STOP_CANCEL_ROUNDS; ++round) {
        if (input != nullptr && input != INVALID_HANDLE_VALUE) CancelIoEx(input, nullptr);
        if (WaitForSingleObject(endEvent, STOP_CANCEL_PAUSE_MS) != WAIT_TIMEOUT) break;
    }
    return TRUE;
}

}  // namespace

CStopSignals::CStopSignals() {
    caughtSignal.store(0);
    if (wakeEvent == nullptr) wakeEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);  // manual reset
    if (endEvent == nullptr) endEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (wakeEvent != nullptr) ResetEvent(wakeEvent);
    if (endEvent != nullptr) ResetEvent(endEvent);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

CStopSignals::~CStopSignals() {
    SetEvent(endEvent);
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
}

// Without both events the reader sees only the flag, before its next line.
ReadStop CStopSignals::Request() const {
    return ReadStop{&caughtSignal, wakeEvent != nullptr && endEvent != nullptr ? wakeEvent : NO_STREAM};
}

int CStopSignals::Caught() const { return caughtSignal.load(); }

}  // namespace tavrin
