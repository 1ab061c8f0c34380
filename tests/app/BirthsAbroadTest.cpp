// Births abroad, read on their zone's clock: the UTC moment of each as Python's zoneinfo gives
// it and the four pillars that follow, both computed outside the program
// (data/births_abroad.py writes data/BirthsAbroad.inc), through --place, the line and --tz.
#include <gtest/gtest.h>

#include <string>

#include "app/QueryFlow.h"
#include "base/Utf.h"
#include "chart/ChartReading.h"
#include "chart/DateTime.h"
#include "chart/ZoneClock.h"
#include "place/PlaceLookup.h"

namespace tavrin {
namespace {

struct BirthAbroad {
    const char16_t* place;
    const char* zone;
    int32_t local[5];  // year, month, day, hour, minute as written
    int32_t kind;      // SummerTimeKind
    int32_t utc[6];    // year .. second; zeros for a skipped time
    const char16_t* pillars[4];  // year, month, day, hour; empty for a skipped time
    const char* note;
};

const BirthAbroad BIRTHS[] = {
#include "data/BirthsAbroad.inc"
};

const DateTimeValue NOW = DateTimeFromFields(2026, 12, 17, 12, 0, 0);

std::u16string LineOf(const BirthAbroad& b) {
    return Utf8ToUtf16(std::to_string(b.local[0]) + "年" + std::to_string(b.local[1]) + "月" +
                       std::to_string(b.local[2]) + "日" + std::to_string(b.local[3]) + "点" +
                       std::to_string(b.local[4]) + "分");
}

// The result's instant against the row's UTC moment, 8 hours on; its kind and pillars.
void ExpectChart(const BirthAbroad& b, const QueryResult& result) {
    if (b.kind == static_cast<int32_t>(SummerTimeKind::SkippedHour)) {
        EXPECT_EQ(result.outcome, QueryOutcome::QUERY_SKIPPED_HOUR);
        return;
    }
    ASSERT_EQ(result.outcome, QueryOutcome::QUERY_CHART) << Utf16ToUtf8(result.message);
    const DateTimeValue utc = DateTimeFromFields(b.utc[0], b.utc[1], b.utc[2], b.utc[3], b.utc[4], b.utc[5]);
    const std::optional<DateTimeFieldSet> want = DateTimeFields(AddSpan(utc, SpanFromParts(0.0, 8.0, 0.0, 0.0)));
    const std::optional<DateTimeFieldSet> got = DateTimeFields(result.clock.instant);
    ASSERT_TRUE(want && got);
    EXPECT_EQ(std::to_string(got->year) + "-" + std::to_string(got->month) + "-" + std::to_string(got->day) + " " +
                  std::to_string(got->hour) + ":" + std::to_string(got->minute) + ":" + std::to_string(got->second),
              std::to_string(want->year) + "-" + std::to_string(want->month) + "-" + std::to_string(want->day) + " " +
                  std::to_string(want->hour) + ":" + std::to_string(want->minute) + ":" + std::to_string(want->second))
        << "the instant in Beijing time";
    EXPECT_EQ(static_cast<int32_t>(result.clock.summerTime), b.kind);
    ASSERT_TRUE(result.reading.has_value());
    for (int32_t p = PILLAR_YEAR; p <= PILLAR_HOUR; ++p) {
        EXPECT_EQ(Utf16ToUtf8(result.reading->pillars[p].text), Utf16ToUtf8(b.pillars[p])) << "pillar " << p;
    }
    // The 公历 line keeps the local date and time as written.
    EXPECT_EQ(result.reading->birthFields.day, b.local[2]);
    EXPECT_EQ(result.reading->birthFields.hour, b.local[3]);
}

TEST(BirthsAbroad, PlaceOptionGivesZoneinfosMomentAndItsPillars) {
    for (const BirthAbroad& b : BIRTHS) {
        SCOPED_TRACE(std::string(b.note) + ": " + Utf16ToUtf8(b.place) + " " + Utf16ToUtf8(LineOf(b)));
        const PlaceLookupResult place = FindPlace(b.place);
        ASSERT_EQ(place.status, PlaceLookupStatus::Found);
        ASSERT_EQ(place.place->zone, b.zone);
        QueryOptions options;
        options.now = NOW;
        options.place = place.place;
        ExpectChart(b, RunQuery(LineOf(b), options));
    }
}

TEST(BirthsAbroad, PlaceInTheLineAgreesWithThePlaceOption) {
    for (const BirthAbroad& b : BIRTHS) {
        SCOPED_TRACE(std::string(b.note) + ": " + Utf16ToUtf8(b.place) + " " + Utf16ToUtf8(LineOf(b)));
        QueryOptions options;
        options.now = NOW;
        const QueryResult result = RunQuery(LineOf(b) + u" " + b.place, options);
        EXPECT_TRUE(result.placeFromLine);
        ExpectChart(b, result);
    }
}

// --tz alone gives the same moment; without a longitude the day and hour pillars follow the
// zone's standard clock, so only the instant and the year pillar are held here.
TEST(BirthsAbroad, ZoneOptionGivesTheSameMoment) {
    for (const BirthAbroad& b : BIRTHS) {
        SCOPED_TRACE(std::string(b.note) + ": " + b.zone + " " + Utf16ToUtf8(LineOf(b)));
        QueryOptions options;
        options.now = NOW;
        options.zone = FindZone(b.zone);
        ASSERT_NE(options.zone, nullptr);
        const QueryResult result = RunQuery(LineOf(b), options);
        if (b.kind == static_cast<int32_t>(SummerTimeKind::SkippedHour)) {
            EXPECT_EQ(result.outcome, QueryOutcome::QUERY_SKIPPED_HOUR);
            continue;
        }
        ASSERT_EQ(result.outcome, QueryOutcome::QUERY_CHART);
        const DateTimeValue utc = DateTimeFromFields(b.utc[0], b.utc[1], b.utc[2], b.utc[3], b.utc[4], b.utc[5]);
        EXPECT_NEAR(result.clock.instant.value, AddSpan(utc, SpanFromParts(0.0, 8.0, 0.0, 0.0)).value, 0.5 / 86400);
        EXPECT_EQ(Utf16ToUtf8(result.reading->pillars[PILLAR_YEAR].text), Utf16ToUtf8(b.pillars[PILLAR_YEAR]));
    }
}

// The warnings a birth abroad adds, whole texts: the repeated hour's second pass (05:30 UTC then
// 06:30 UTC, true solar 00:33 and 01:33), a record before 1970, a country alone.
TEST(BirthsAbroad, Warnings) {
    struct Row {
        const char16_t* line;
        const char16_t* place;  // or, empty, the zone
        const char16_t* text;
        const char* note;
        const char* zone = nullptr;
    };
    const Row rows[] = {
        {u"1990年5月1日8点", u"", u"出生在时辰交界（当地标准时间07:00）前后3分钟内：时柱壬辰，交界前则为辛卯",
         "--tz alone: the day and hour read New York's standard time, 07:00", "America/New_York"},
        {u"2007年11月4日1点30分", u"纽约",
         u"夏令时结束当天1时至2时出现两次，本盘按第一次（夏令时）：时柱庚子，若是第二次（标准时）则为辛丑",
         "New York's repeated hour"},
        {u"1965年8月9日10点20分", u"新加坡", u"1970年以前的时区记录不一定准确，本盘按新加坡当时的记录（UTC+7:30）",
         "Singapore before 1970"},
        {u"1941年6月22日12点", u"伦敦", u"1970年以前的时区记录不一定准确，本盘按伦敦当时的记录（UTC+2，夏令时）",
         "double summer time"},
        {u"1990年5月1日8点", u"日本", u"出生地只写了国家（日本），只按当地时间换算，未按真太阳时校正，请写到城市",
         "a country alone"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        QueryOptions options;
        options.now = NOW;
        options.warnings = true;
        if (r.zone != nullptr) {
            options.zone = FindZone(r.zone);
        } else {
            options.place = FindPlace(r.place).place;
            ASSERT_NE(options.place, nullptr);
        }
        const QueryResult result = RunQuery(r.line, options);
        ASSERT_EQ(result.warnings.size(), 1u);
        EXPECT_EQ(Utf16ToUtf8(result.warnings[0].text), Utf16ToUtf8(r.text));
    }
}

}  // namespace
}  // namespace tavrin
