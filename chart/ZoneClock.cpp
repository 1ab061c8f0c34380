/*
 * Answers what a zone's clock shows at an instant, and which instants a clock reading can mean,
 * out of constant tables whose order and row numbers are checked at compile time. A caller gets a
 * record from FindZone, which may be nullptr, and hands it to ZoneStateAt or ReadZoneClock.
 * ZoneStateAt picks between the stored transitions and the yearly rule; ReadZoneClock inverts it
 * by trying offsets and asking ZoneStateAt whether each was in force. SecondsOfMoment and
 * MomentOfSeconds convert between a chart's moments and the second counts used here.
 */
#include "chart/ZoneClock.h"

#include "chart/DayCount.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace tavrin {
namespace {

// Declared ahead of the include below, whose alias table is made of it. zone must be an id of
// ZONE_RECORDS: FindZone does not follow a second alias.
struct ZoneAlias {
    std::string_view alias;
    std::string_view zone;
};

#include "chart/ZoneClockData.inc"

// Checks what the look-ups below take for granted: strictly ascending ids, aliases and transitions
// for the binary searches, and row numbers that stay inside their tables.
constexpr bool ZonesAreWellFormed() {
    for (size_t i = 0; i < std::size(ZONE_RECORDS); ++i) {
        const ZoneRecord& z = ZONE_RECORDS[i];
        if (i > 0 && !(ZONE_RECORDS[i - 1].id < z.id)) return false;
        // Negative values are refused first, as the casts to size_t would turn them into huge
        // ones.
        if (z.firstTransition < 0 || z.transitionCount < 0 ||
            static_cast<size_t>(z.firstTransition) + static_cast<size_t>(z.transitionCount) > std::size(ZONE_TRANSITIONS)) {
            return false;
        }
        if (z.rule < -1 || z.rule >= static_cast<int32_t>(std::size(ZONE_RULES))) return false;
        for (int32_t k = 1; k < z.transitionCount; ++k) {
            if (ZONE_TRANSITIONS[z.firstTransition + k - 1] >= ZONE_TRANSITIONS[z.firstTransition + k])
                return false;
        }
    }
    for (size_t i = 1; i < std::size(ZONE_ALIASES); ++i) {
        if (!(ZONE_ALIASES[i - 1].alias < ZONE_ALIASES[i].alias)) return false;
    }
    return true;
}
static_assert(ZonesAreWellFormed(), "ZoneClockData.inc is malformed: regenerate it with place/tools");
// The negative instant shows that the shift undoes the packing before 1970 too, with a negative
// offset and the summer bit in the low bits.
static_assert(ZoneTransition::Of(-2208988800, -18000, true).UtcSeconds() == -2208988800 &&
              ZoneTransition::Of(-2208988800, -18000, true).OffsetSeconds() == -18000 &&
              ZoneTransition::Of(-2208988800, -18000, true).Summer() &&
              ZoneTransition::Of(2556143999, 50400, false).OffsetSeconds() == 50400);

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
constexpr int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, so that a leap day comes last and shifts no month. For
    // 2000-03-01 era is 5 and doe 0: 5 × 146097 − 719468 = 11017.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;                                 // 0..399
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;  // 0..365
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;         // 0..146096
    return era * 146097 + doe - 719468;
}
static_assert(DaysFromCivil(1970, 1, 1) == 0 && DaysFromCivil(2000, 3, 1) == 11017);

// Rounds down where / rounds towards zero: second −1 belongs to day −1, not to day 0.
constexpr int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }

// Civil year of a day count from 1970-01-01 (the inverse's year only).
int64_t YearOfDays(int64_t days) {
    int64_t y = 1970 + FloorDiv(days, 366);
    while (DaysFromCivil(y + 1, 1, 1) <= days) ++y;
    return y;
}

// The local midnight, in local seconds, of a rule's day in year.
int64_t RuleDayStart(int64_t year, const ZoneRuleDate& d) {
    const int64_t first = DaysFromCivil(year, d.month, 1);
    const int64_t firstWeekday = ((first % 7) + 7 + 4) % 7;  // 1970-01-01 was a Thursday (4)
    // The second Sunday of March 2024: the 1st is a Friday (5), so (0 − 5 + 7) % 7 + 7 = 9, the
    // 10th. Week 5 may run past the month's end, and the loop below then steps back to the last
    // such weekday.
    int64_t day = (d.weekday - firstWeekday + 7) % 7 + 7 * (d.week - 1);  // 0-based in the month
    const int32_t length = GregorianMonthLength(year, d.month);
    while (day >= length) day -= 7;
    return (first + day) * SECONDS_PER_DAY;
}

// Each change is read on the clock it ends, so start takes off the standard offset and end the
// summer one. With offsets of −5 h and −4 h, changes at 02:00 fall at 07:00 and 06:00 UTC.
ZoneState RuleStateAt(const ZoneRule& r, int64_t utcSeconds) {
    const int64_t year = YearOfDays(FloorDiv(utcSeconds + r.standardOffset, SECONDS_PER_DAY));
    const int64_t start = RuleDayStart(year, r.start) + r.start.seconds - r.standardOffset;
    const int64_t end = RuleDayStart(year, r.end) + r.end.seconds - r.summerOffset;
    // Where start comes after end, as in the southern hemisphere, summer time spans the new year
    // and is the two outer parts of the year.
    const bool summer = start < end ? utcSeconds >= start && utcSeconds < end : utcSeconds < end || utcSeconds >= start;
    // Dublin's rule has its "summer" in winter, an hour behind: no summer time.
    return summer ? ZoneState{r.summerOffset, r.summerOffset > r.standardOffset} : ZoneState{r.standardOffset, false};
}

}  // namespace

std::span<const ZoneRecord> ZoneRecords() { return ZONE_RECORDS; }

namespace {

const ZoneRecord* FindZoneById(std::string_view id) {
    const auto it = std::lower_bound(std::begin(ZONE_RECORDS), std::end(ZONE_RECORDS), id,
                                     [](const ZoneRecord& z, std::string_view key) { return z.id < key; });
    return it != std::end(ZONE_RECORDS) && it->id == id ? &*it : nullptr;
}

}  // namespace

const ZoneRecord* FindZone(std::string_view id) {
    if (const ZoneRecord* zone = FindZoneById(id)) return zone;
    const auto it = std::lower_bound(std::begin(ZONE_ALIASES), std::end(ZONE_ALIASES), id,
                                     [](const ZoneAlias& a, std::string_view key) { return a.alias < key; });
    return it != std::end(ZONE_ALIASES) && it->alias == id ? FindZoneById(it->zone) : nullptr;
}

ZoneState ZoneStateAt(const ZoneRecord& zone, int64_t utcSeconds) {
    if (zone.rule >= 0 && utcSeconds >= zone.ruleFromUtcSeconds) return RuleStateAt(ZONE_RULES[zone.rule], utcSeconds);
    const int64_t* first = ZONE_TRANSITIONS + zone.firstTransition;
    const int64_t* last = first + zone.transitionCount;
    // Finds the first change later than utcSeconds, so an instant equal to a change already has
    // the new clock. Packed numbers are unpacked to compare, as their low bits hold the offset.
    const int64_t* after = std::upper_bound(
        first, last, utcSeconds, [](int64_t t, int64_t packed) { return t < ZoneTransition{packed}.UtcSeconds(); });
    // Also the answer for a zone without transitions, where first equals last.
    if (after == first) return {zone.offsetBefore, zone.summerBefore != 0};
    const ZoneTransition change{after[-1]};
    return {change.OffsetSeconds(), change.Summer()};
}

ZoneReading ReadZoneClock(const ZoneRecord& zone, int64_t localSeconds) {
    // Every offset of the database lies within a day of UTC, and no zone changes its clock
    // twice within two days: the instants a reading can mean are those of the offsets in force
    // a day before and a day after it.
    const ZoneState before = ZoneStateAt(zone, localSeconds - SECONDS_PER_DAY);
    const ZoneState after = ZoneStateAt(zone, localSeconds + SECONDS_PER_DAY);
    std::array<int64_t, 2> found{};
    size_t count = 0;
    for (const ZoneState& s : {before, after}) {
        const int64_t utc = localSeconds - s.offsetSeconds;
        // An offset counts only if it was in force at the instant it yields; equal instants count
        // once. With clocks going from −5 h to −4 h at 07:00 UTC, 02:30 gives 07:30 and 06:30 UTC,
        // and neither holds: skipped. Going back at 06:00 UTC, 01:30 gives 05:30 and 06:30 UTC,
        // and both hold: repeated.
        if (ZoneStateAt(zone, utc) == s && (count == 0 || found[0] != utc)) found[count++] = utc;
    }
    ZoneReading reading;
    if (count == 0) {
        reading.kind = SummerTimeKind::SkippedHour;
        reading.state = before;
        // The change lies between the two readings of the gap's ends on the clock before it.
        int64_t lo = localSeconds - before.offsetSeconds - SECONDS_PER_DAY;
        // This instant has just failed the test against before, so the change is at or ahead of
        // it; the search keeps hi on that side.
        int64_t hi = localSeconds - before.offsetSeconds;
        while (hi - lo > 1) {  // the first instant of the clock after
            const int64_t mid = lo + (hi - lo) / 2;
            (ZoneStateAt(zone, mid) == before ? lo : hi) = mid;
        }
        // The same instant read on both clocks: a change at 07:00 UTC from −5 h to −4 h gives a
        // gap from 02:00 up to, not including, 03:00.
        reading.gapStartLocal = hi + before.offsetSeconds;
        reading.gapEndLocal = hi + after.offsetSeconds;
        return reading;
    }
    reading.utcSeconds = count == 2 ? std::min(found[0], found[1]) : found[0];
    if (count == 2) reading.secondPassUtcSeconds = std::max(found[0], found[1]);
    reading.state = ZoneStateAt(zone, reading.utcSeconds);
    // A repeated reading is reported as such even in summer time; state.summer still tells the
    // first pass's clock.
    reading.kind = count == 2 ? SummerTimeKind::RepeatedHour
                              : (reading.state.summer ? SummerTimeKind::Inside : SummerTimeKind::Outside);
    return reading;
}

std::optional<int64_t> SecondsOfMoment(DateTimeValue v) {
    const std::optional<DateTimeFieldSet> f = DateTimeFields(v);
    if (!f) return std::nullopt;
    return DaysFromCivil(f->year, f->month, f->day) * SECONDS_PER_DAY + f->hour * 3600 + f->minute * 60 + f->second;
}

DateTimeValue MomentOfSeconds(int64_t seconds) {
    const int64_t days = FloorDiv(seconds, SECONDS_PER_DAY);
    int64_t rest = seconds - days * SECONDS_PER_DAY;  // 0..86399
    const int64_t year = YearOfDays(days);
    int64_t dayOfYear = days - DaysFromCivil(year, 1, 1);  // 0..365
    int32_t month = 1;
    while (month < 12 && dayOfYear >= GregorianMonthLength(year, month)) dayOfYear -= GregorianMonthLength(year, month++);
    // Tested before year is narrowed to int32_t for DateTimeFromFields.
    if (year < 100 || year > 9999) return {0.0, DateTimeStatus::Invalid};
    const int32_t hour = static_cast<int32_t>(rest / 3600);
    rest %= 3600;
    return DateTimeFromFields(static_cast<int32_t>(year), month, static_cast<int32_t>(dayOfYear + 1), hour,
                              static_cast<int32_t>(rest / 60), static_cast<int32_t>(rest % 60));
}

}  // namespace tavrin
