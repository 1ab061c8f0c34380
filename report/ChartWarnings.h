// Births near a boundary have two plausible charts: a minute from a jie term, a minute from a
// double hour's boundary, in the late 子 hour that the schools begin the day with or not, in
// the hour summer time repeated, or near a term whose moment the formula may have misplaced.
// Each warning names the pillars the other reading would change and gives both.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "chart/BaziChart.h"
#include "chart/BirthClock.h"
#include "chart/ChartReading.h"
#include "chart/DateTime.h"

namespace tavrin {

// A birth this close to a jie term or a double hour's boundary, either side, is warned.
constexpr double WARNING_NEAR_MINUTES = 3.0;

enum class ChartWarningKind : int32_t {
    WARNING_NEAR_JIE_TERM = 0,       // within 3 minutes of a jie term: year and month pillars
    WARNING_FORMULA_NEAR_TERM = 1,   // formula terms within their error of a jie term
    WARNING_NEAR_HOUR_BOUNDARY = 2,  // within 3 minutes of a double hour's boundary
    WARNING_LATE_ZI_HOUR = 3,        // 23:00-24:00: the day turns at 23:00 or at midnight
    WARNING_REPEATED_HOUR = 4,       // the hour shown twice when summer time ended
    WARNING_COARSE_PLACE = 5,        // a birthplace named by its province alone: no true solar time
    WARNING_MIDNIGHT_WORD = 6,       // 半夜/午夜 before an hour other than 12: the next day may be meant
    WARNING_TIME_RANGE = 7,          // a range of times inside one double hour, charted at its start
    WARNING_ZONE_RECORD = 8,         // a zone's clock before 1970, which the database does not vouch for
};

// One pillar the other reading changes.
struct PillarChoice {
    PillarPosition pillar = PILLAR_YEAR;
    std::u16string charted;  // the chart's pillar
    std::u16string other;    // the pillar of the other reading
};

struct ChartWarning {
    ChartWarningKind kind = ChartWarningKind::WARNING_NEAR_JIE_TERM;
    // The jie kinds: the term's moment as the chart has it. The double hour: its boundary in
    // the day-and-hour time. The late 子 hour: the midnight that ends it. The repeated hour:
    // the instant of its second pass, to the minute.
    DateTimeValue moment;
    std::u16string termName;  // the jie kinds, else empty
    std::vector<PillarChoice> pillars;  // in the order year, month, day, hour; may be empty
    std::u16string text;  // one clause for the report's line of warnings
};

// Where the reader of a warning changes a setting it names: the command line's options or the
// window's settings page.
enum class SettingsPlace : int32_t { SETTINGS_COMMAND_LINE = 0, SETTINGS_WINDOW = 1 };

// The warnings of chart, cast on clock (its birth is clock.instant and its day-and-hour moment
// clock.DayHourMoment()), in the order of the kinds. None for a chart out of range.
std::vector<ChartWarning> FindChartWarnings(const CBaziChart& chart, const BirthClock& clock,
                                            SettingsPlace settings = SettingsPlace::SETTINGS_COMMAND_LINE);

// The warning of a birthplace the line names by its province alone (displayName 新疆): the
// clock is not corrected. "出生地只写了省份（新疆），未按真太阳时校正，请写到市或县".
ChartWarning CoarsePlaceWarning(std::u16string_view displayName);
// The same for a country named alone (日本), whose clock the reading was taken on:
// 出生地只写了国家（日本），只按当地时间换算，未按真太阳时校正，请写到城市
ChartWarning CoarseCountryWarning(std::u16string_view displayName);
// A birth before 1970 read on a zone's clock: the time-zone database keeps the earlier record
// as well as it is known, and says it does not vouch for it.
// 1970年以前的时区记录不一定准确，本盘按纽约当时的记录（UTC−4，夏令时）
ChartWarning ZoneRecordWarning(std::u16string_view displayName, const BirthClock& clock);

// The warning of a midnight word (半夜, 午夜) before an hour other than 12 (半夜2点), which the
// chart keeps on the date written (cast on clock, as FindChartWarnings): the night of that
// date, the same hour of the next day, may be meant. Its moment is that hour of the next day
// and its pillars those the day changes. None for a chart out of range.
std::optional<ChartWarning> MidnightWordWarning(const CBaziChart& chart, const BirthClock& clock);

// The warning of a birth written as a range of times inside one double hour (早上9-11点之间),
// charted at its start (start, the moment of the chart): the hour pillar is certain, the
// minutes are not. "出生时间写的是一段时间（早上9-11点之间），按开头09:00排盘，整段都在同一个时辰".
ChartWarning TimeRangeWarning(std::u16string_view range, DateTimeValue start);

// "jie_term", "formula_terms", "hour_boundary", "late_zi_hour", "repeated_hour",
// "coarse_place", "midnight_word", "time_range".
std::string_view ChartWarningKindName(ChartWarningKind kind);
// "year", "month", "day", "hour".
std::string_view PillarPositionName(PillarPosition pillar);

void PrintTo(ChartWarningKind kind, std::ostream* os);
void PrintTo(const ChartWarning& warning, std::ostream* os);

}  // namespace tavrin
