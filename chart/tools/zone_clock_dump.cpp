// Prints the compiled zone clocks for chart/tools/check_zone_clock.py, which holds them against
// the system's zoneinfo. For every zone:
//   zone ID
//   u HOUR OFFSET SUMMER    the clock at each UTC hour from 1900-01-01 where it differs from the
//                           hour before (HOUR counts from 1900-01-01 00:00 UTC; the first hour too)
//   x SECOND                the first UTC second of that new clock
//   l HOUR KIND UTC         the reading of each local hour within two days of a change: KIND 0
//                           outside summer time, 1 inside, 2 skipped, 3 repeated (first pass
//                           taken); UTC the instant in seconds since 1970 (0 when skipped)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "chart/ZoneClock.h"

namespace {

constexpr int64_t FIRST_HOUR_SECONDS = -2208988800;  // 1900-01-01 00:00 UTC
constexpr int64_t HOURS = (4133980800 - FIRST_HOUR_SECONDS) / 3600;  // to 2101-01-01: the range and more
constexpr int64_t LAST_HOUR = (2556144000 - FIRST_HOUR_SECONDS) / 3600;  // 2051-01-01
constexpr int64_t NEAR_HOURS = 48;

}  // namespace

int main() {
    using namespace tavrin;
    static_assert(HOURS > LAST_HOUR);
    std::string out;
    char line[96];
    for (const ZoneRecord& zone : ZoneRecords()) {
        out = "zone " + std::string(zone.id) + "\n";
        ZoneState last{};
        int64_t lastLocal = -1;  // last local hour printed
        for (int64_t h = 0; h < LAST_HOUR; ++h) {
            const int64_t t = FIRST_HOUR_SECONDS + 3600 * h;
            const ZoneState s = ZoneStateAt(zone, t);
            if (h > 0 && s == last) continue;
            std::snprintf(line, sizeof line, "u %lld %d %d\n", static_cast<long long>(h), s.offsetSeconds, s.summer ? 1 : 0);
            out += line;
            if (h > 0) {
                int64_t lo = t - 3600, hi = t;  // lo has the old clock, hi the new
                while (hi - lo > 1) {
                    const int64_t mid = lo + (hi - lo) / 2;
                    (ZoneStateAt(zone, mid) == last ? lo : hi) = mid;
                }
                std::snprintf(line, sizeof line, "x %lld\n", static_cast<long long>(hi));
                out += line;
                for (int64_t k = std::max(h - NEAR_HOURS, lastLocal + 1); k <= h + NEAR_HOURS && k < LAST_HOUR; ++k) {
                    const ZoneReading r = ReadZoneClock(zone, FIRST_HOUR_SECONDS + 3600 * k);
                    std::snprintf(line, sizeof line, "l %lld %d %lld\n", static_cast<long long>(k), static_cast<int>(r.kind),
                                  static_cast<long long>(r.utcSeconds));
                    out += line;
                    lastLocal = k;
                }
            }
            last = s;
        }
        std::fputs(out.c_str(), stdout);
    }
    return 0;
}
