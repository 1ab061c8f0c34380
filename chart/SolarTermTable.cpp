// The ephemeris term table and the facts about it that the chart relies on, checked when
// it compiles.
#include "chart/SolarTermTable.h"

#include <array>
#include <cassert>
#include <cstddef>

namespace tavrin {
namespace {

constexpr std::array<SolarTermTableEntry, TERM_TABLE_SIZE> TERM_TABLE = {{
#include "chart/SolarTermTable.inc"
}};

// Every entry lies in the year and month its position names (entry i is term
// TERM_TABLE_FIRST_TERM + i counted on from the first year) and its fields are in range;
// that each day exists in its month the term tests check through DateTimeFromFields.
constexpr bool EntriesNameTheirTerms() {
    for (int32_t i = 0; i < TERM_TABLE_SIZE; ++i) {
        const SolarTermTableEntry& e = TERM_TABLE[static_cast<size_t>(i)];
        const int32_t count = TERM_TABLE_FIRST_TERM - 1 + i;  // 0-based terms since 1899 小寒
        const int32_t year = TERM_TABLE_FIRST_YEAR + count / 24;
        const int32_t n = count % 24 + 1;
        if (e.year != year || e.month != (n + 1) / 2) return false;
        if (e.day < 1 || e.day > 31 || e.hour < 0 || e.hour > 23 ||
            e.minute < 0 || e.minute > 59 || e.second < 0 || e.second > 59 || e.millisecond < 0 ||
            e.millisecond > 999) {
            return false;
        }
    }
    return true;
}

constexpr bool Before(const SolarTermTableEntry& a, const SolarTermTableEntry& b) {
    if (a.year != b.year) return a.year < b.year;
    if (a.month != b.month) return a.month < b.month;
    if (a.day != b.day) return a.day < b.day;
    if (a.hour != b.hour) return a.hour < b.hour;
    if (a.minute != b.minute) return a.minute < b.minute;
    if (a.second != b.second) return a.second < b.second;
    return a.millisecond < b.millisecond;
}

constexpr bool StrictlyIncreasing() {
    for (size_t i = 1; i < TERM_TABLE.size(); ++i) {
        if (!Before(TERM_TABLE[i - 1], TERM_TABLE[i])) return false;
    }
    return true;
}

static_assert(EntriesNameTheirTerms(), "an entry of SolarTermTable.inc is not the term its position names");
static_assert(StrictlyIncreasing(), "the moments of SolarTermTable.inc do not increase");

}  // namespace

int32_t SolarTermTableIndex(int32_t y, int32_t n) {
    // 64-bit: any y and n, however far off, give an index far outside instead of overflowing.
    const int64_t index = (static_cast<int64_t>(y) - TERM_TABLE_FIRST_YEAR) * 24 + n - TERM_TABLE_FIRST_TERM;
    return index >= 0 && index < TERM_TABLE_SIZE ? static_cast<int32_t>(index) : -1;
}

const SolarTermTableEntry& SolarTermTableAt(int32_t index) {
    assert(index >= 0 && index < TERM_TABLE_SIZE && "SolarTermTableAt: look the index up with SolarTermTableIndex");
    return TERM_TABLE[static_cast<size_t>(index)];
}

}  // namespace tavrin
