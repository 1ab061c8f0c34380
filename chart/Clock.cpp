// The clock seam: the only place that reads the computer's clock.
#include "chart/Clock.h"

#include <ctime>
#include <utility>

namespace tavrin {
namespace {

// The installed clock; empty means the computer's local time.
ClockReading& InstalledClock() {
    static ClockReading clock;
    return clock;
}

// The local fields of now; false when the C library cannot give them.
bool LocalFields(std::time_t now, std::tm& parts) {
#if defined(_WIN32)
    return localtime_s(&parts, &now) == 0;
#else
    return localtime_r(&now, &parts) != nullptr;
#endif
}

DateTimeValue ComputerLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    if (now == static_cast<std::time_t>(-1) || !LocalFields(now, parts)) {
        return {0.0, DateTimeStatus::Invalid};
    }
    // tm_sec reaches 60 on a leap second, which no DateTimeValue names.
    const int second = parts.tm_sec > 59 ? 59 : parts.tm_sec;
    return DateTimeFromFields(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                              parts.tm_hour, parts.tm_min, second);
}

}  // namespace

void SetClock(ClockReading reading) { InstalledClock() = std::move(reading); }

DateTimeValue CurrentDateTime() {
    const ClockReading& clock = InstalledClock();
    return clock ? clock() : ComputerLocalTime();
}

CScopedClock::CScopedClock(DateTimeValue now) : previous(InstalledClock()) {
    InstalledClock() = [now] { return now; };
}

CScopedClock::~CScopedClock() { InstalledClock() = std::move(previous); }

}  // namespace tavrin
