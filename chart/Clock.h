// The one seam through which the program reads the current time.
//
// CurrentDateTime() (DateTime.h) asks the installed clock; with none installed it
// reads the computer's local time. Tests and the command line's --now fix it.
#pragma once

#include <functional>

#include "chart/DateTime.h"

namespace tavrin {

using ClockReading = std::function<DateTimeValue()>;

// Installs a clock; an empty function restores the computer's local time.
void SetClock(ClockReading reading);

// Fixes the clock at one moment for its lifetime, then restores the previous clock.
class CScopedClock {
public:
    explicit CScopedClock(DateTimeValue now);
    ~CScopedClock();
    CScopedClock(const CScopedClock&) = delete;
    CScopedClock& operator=(const CScopedClock&) = delete;

private:
    ClockReading previous;
};

}  // namespace tavrin
