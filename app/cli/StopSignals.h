// SIGINT, SIGTERM and SIGHUP in tavrin-cli's batch mode: the first asks the batch to stop
// reading and end in order, a second ends the process at once.
#pragma once

#include <atomic>

#include "app/cli/LineReader.h"

namespace tavrin {

class CStopSignals {
public:
    // Catches the three signals until destroyed, when the handlers before are put back. At
    // most one instance at a time. The first signal is recorded and wakes the reader (see
    // Request); a second one, of any of the three, gets the default action of its own: the
    // process ends by it, whatever it was writing.
    CStopSignals();
    ~CStopSignals();
    CStopSignals(const CStopSignals&) = delete;
    CStopSignals& operator=(const CStopSignals&) = delete;

    // For the reader: raised by the first signal.
    ReadStop Request() const;
    // The first signal caught, 0 while none was.
    int Caught() const;
};

}  // namespace tavrin
