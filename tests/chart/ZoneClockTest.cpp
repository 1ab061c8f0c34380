/*
 * Checks the civil clock of named time zones in both directions, against figures fixed in the
 * tables. A name goes through FindZone to a zone record; ZoneStateAt then turns a UTC instant into
 * an offset and a summer flag, and ReadZoneClock turns a local reading back into UTC or reports
 * that no such reading existed. The last test covers the bridge between moments, which count days,
 * and the whole seconds that the zone functions use.
 */
#include "chart/ZoneClock.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrin {
namespace {

// Seconds since 1970 of UTC instants and offsets as Python's zoneinfo gives them (tzdata 2025b);
// 2030 lies past every explicit transition, where the recurring rules give the clock.
TEST(ZoneClock, StateAtAnInstant) {
    struct Row {
        const char* zone;
        int64_t utc;
        int32_t offset;
        bool summer;
        const char* note;
    };
    // Offsets are seconds to add to UTC: 12:00 UTC with -14400 is 08:00 in New York. They need not
    // be whole minutes, as 24406 is 6 h 46 min 46 s.
    const Row rows[] = {
        {"America/New_York", 1909137600, -14400, true, "2030-07-01 12:00 UTC: the rule's summer"},
        {"America/New_York", 1893499200, -18000, false, "2030-01-01 12:00 UTC: the rule's winter"},
        {"Australia/Sydney", 1893499200, 39600, true, "southern summer across the new year"},
        {"Australia/Sydney", 1909137600, 36000, false, "southern winter"},
        {"Europe/Dublin", 1893499200, 0, false, "Dublin's winter: its file's negative summer time is none"},
        {"Europe/Dublin", 1909137600, 3600, false, "Irish standard time in summer"},
        {"Asia/Kuala_Lumpur", -2208988800, 24406, false, "1900-01-01: Kuala Lumpur's mean time"},
        {"Asia/Shanghai", 0, 28800, false, "1970"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const ZoneRecord* zone = FindZone(r.zone);
        ASSERT_NE(zone, nullptr) << r.zone;
        const ZoneState s = ZoneStateAt(*zone, r.utc);
        EXPECT_EQ(s.offsetSeconds, r.offset);
        // The flag can't be derived from the offset: Dublin is at 3600 in July and still has
        // summer false.
        EXPECT_EQ(s.summer, r.summer);
    }
}

TEST(ZoneClock, OnlyTheDatabasesNamesAreZones) {
    // Matching is exact: wrong case, a trailing space or a city without its region finds nothing.
    for (const char* id : {"", "America/new_york", "Mars/Olympus", "America/New_York ", "Kolkata"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(FindZone(id), nullptr);
    }
    struct Row {
        const char* name;
        const char* zone;
        const char* note;
    };
    const Row rows[] = {
        {"Asia/Kolkata", "Asia/Kolkata", "the zone's own id"},
        {"Asia/Calcutta", "Asia/Kolkata", "ICU's id, a link of the database"},
        {"US/Eastern", "America/New_York", "an old link"},
        {"Asia/Saigon", "Asia/Ho_Chi_Minh", "Saigon"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const ZoneRecord* zone = FindZone(r.name);
        ASSERT_NE(zone, nullptr);
        // A link leads to the record of its target, so the id read back can differ from the name
        // asked for.
        EXPECT_EQ(zone->id, r.zone);
    }
}

// Local readings as seconds of the clock taken as UTC.
TEST(ZoneClock, ReadingsAroundChanges) {
    struct Row {
        const char* zone;
        int64_t local;
        SummerTimeKind kind;
        int64_t utc;  // 0 when skipped
        int64_t gapStart;
        int64_t gapEnd;
        const char* note;
    };
    // The UTC value is the local one minus the offset in force. 01:30 before the skipped hour is
    // in winter time: 1899336600 + 18000 = 1899354600. A repeated reading takes the offset before
    // the change, so New York adds 14400, not 18000, and Sydney subtracts 39600, not 36000. A gap
    // may be far longer than an hour: Samoa's spans 86400 seconds.
    const Row rows[] = {
        {"America/New_York", 1899340200, SummerTimeKind::SkippedHour, 0, 1899338400, 1899342000,
         "2030-03-10 02:30: the rule's skipped hour, 02:00 to 03:00"},
        {"America/New_York", 1899336600, SummerTimeKind::Outside, 1899354600, 0, 0, "01:30 that day"},
        {"America/New_York", 1919899800, SummerTimeKind::RepeatedHour, 1919914200, 0, 0,
         "2030-11-03 01:30 twice: the first pass, 05:30 UTC"},
        {"Australia/Sydney", 1901759400, SummerTimeKind::RepeatedHour, 1901719800, 0, 0,
         "2030-04-07 02:30 in Sydney twice: the first pass"},
        {"Pacific/Apia", 1325246400, SummerTimeKind::SkippedHour, 0, 1325203200, 1325289600,
         "2011-12-30 12:00 in Samoa: the whole day skipped"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const ZoneRecord* zone = FindZone(r.zone);
        ASSERT_NE(zone, nullptr);
        const ZoneReading reading = ReadZoneClock(*zone, r.local);
        EXPECT_EQ(reading.kind, r.kind);
        EXPECT_EQ(reading.utcSeconds, r.utc);
        // The gap's ends are compared for skipped readings only; the zeros in the other rows are
        // fillers.
        if (r.kind == SummerTimeKind::SkippedHour) {
            EXPECT_EQ(reading.gapStartLocal, r.gapStart);
            EXPECT_EQ(reading.gapEndLocal, r.gapEnd);
        }
    }
}

TEST(ZoneClock, SecondsOfMoments) {
    struct Row {
        DateTimeValue moment;
        int64_t seconds;
        const char* note;
    };
    const Row rows[] = {
        {DateTimeFromFields(1970, 1, 1, 0, 0, 0), 0, "the count's start"},
        {DateTimeFromFields(1900, 1, 1, 0, 0, 0), -2208988800, "1900"},
        {DateTimeFromFields(2050, 12, 31, 23, 59, 59), 2556143999, "the range's last second"},
        {DateTimeFromFields(2000, 2, 29, 12, 0, 1), 951825601, "a leap day, one second in"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        EXPECT_EQ(SecondsOfMoment(r.moment), r.seconds);
        const DateTimeValue back = MomentOfSeconds(r.seconds);
        // A second is no exact binary fraction of a day, so the way back is compared within a
        // tenth of a second.
        EXPECT_NEAR(back.value, r.moment.value, 0.1 / 86400);
    }
    EXPECT_EQ(SecondsOfMoment(DateTimeValue{0.0, DateTimeStatus::Invalid}), std::nullopt);
}

}  // namespace
}  // namespace tavrin
