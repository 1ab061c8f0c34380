// One query, as the window's search button and the command line both run it: a line and the
// clock in, the result box text out.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "chart/BirthClock.h"
#include "chart/BirthWindow.h"
#include "chart/ChartReading.h"
#include "chart/DateTime.h"
#include "chart/Gender.h"
#include "chart/TermSource.h"
#include "chart/ZoneClock.h"
#include "chart/ZiHourSchool.h"
#include "input/LineParts.h"
#include "place/PlaceTable.h"
#include "report/ChartWarnings.h"
#include "report/Report.h"

namespace tavrin {

// The message for a line that yields no birth moment (ASCII comma and exclamation mark).
constexpr std::u16string_view QUERY_MESSAGE_NO_DATE = u"输入日期格式不合法,请重新输入!";
// The message for a birth moment whose date the lunar table does not cover.
constexpr std::u16string_view QUERY_MESSAGE_OUT_OF_RANGE =
    u"日期超出范围,仅支持1900年1月31日至2050年12月31日之间的日期!";

enum class QueryOutcome {
    QUERY_CHART,         // the text is a report
    QUERY_NO_DATE,       // the text is QUERY_MESSAGE_NO_DATE
    QUERY_OUT_OF_RANGE,  // the text is QUERY_MESSAGE_OUT_OF_RANGE
    QUERY_SKIPPED_HOUR,  // the text is SkippedHourMessage: summer time's first day, 02:00-02:59
    QUERY_AMBIGUOUS_PLACE,  // the text is PlaceLookupMessage of the place the line names
};

// The message for a reading in a time the clocks skipped (clock.gapStart to clock.gapEnd), as
// when China's summer time began:
// "1988年4月17日2时至3时不存在(夏令时开始,时钟由2时拨到3时),请核对出生时间!"
// A change of the clock that began no summer time leaves out "夏令时开始,"; minutes are
// written where the change was not on the hour (2时至2时30分). Empty without a gap.
std::u16string SkippedHourMessage(const BirthClock& clock);

struct QueryResult {
    QueryOutcome outcome = QueryOutcome::QUERY_NO_DATE;
    // The first birth moment of the line as read; status null when the line gave none (also
    // for a lunar year outside the table, whose moment cannot be placed).
    DateTimeValue birth{0.0, DateTimeStatus::Null};
    Gender gender = Gender::GENDER_MALE;  // the line's gender word; male without one
    // The message of an outcome other than a chart; empty for a chart, whose text the reading
    // gives (ResultText).
    std::u16string message;
    // How the birth's reading became the chart's moments; its civil time is birth. Without
    // a place, longitude or summer time asked for, the instant is the birth and nothing more.
    BirthClock clock;
    // The birthplace the chart was cast for: the one the line names, else the options' place;
    // nullptr for none. A province named alone in the line is the place but corrects nothing.
    const PlaceRecord* place = nullptr;
    bool placeFromLine = false;  // the line named it (or named places for the ambiguous message)
    // PlaceDisplayName of that place (四川成都), as the report names it; empty without.
    std::u16string placeName;
    // The chart's warnings, when the options asked for them and the line gave a chart.
    std::vector<ChartWarning> warnings;
    // Everything the chart says, for a chart only.
    std::optional<ChartReading> reading;
    // The parts of the line and the role each was given, in the order they were read.
    std::vector<LinePart> parts;
    // With QueryOptions::allMatches: every moment from 1900 to 2050 whose chart shows the
    // reading's four pillars, the latest first (AllPillarMatches).
    std::vector<DateTimeValue> allMatches;
    // A line whose range spans double hours (7点到10点): every chart from windowFrom to windowTo,
    // as RunWindowQuery lists them; the outcome is then QUERY_NO_DATE with the message naming
    // the range, for a caller that shows one chart or none (a CSV row).
    std::optional<BirthWindow> window;
    DateTimeValue windowFrom{0.0, DateTimeStatus::Null};
    DateTimeValue windowTo{0.0, DateTimeStatus::Null};
};

void PrintTo(QueryOutcome outcome, std::ostream* os);
void PrintTo(const QueryResult& result, std::ostream* os);

// What a caller chooses for its queries; the defaults give the charts as the window has
// always shown them.
struct QueryOptions {
    // Term moments of the chart and of a pillar date's search: the closed formula or the
    // ephemeris table.
    TermSource terms = TermSource::TERMS_FORMULA;
    // The birthplace, a row of PlaceRecords(): the day and hour pillars follow the true solar
    // time of its longitude, the report names it, and a place in mainland China reads the
    // line's time as chinaSummerTime does. nullptr: none.
    const PlaceRecord* place = nullptr;
    // Degrees east, -180..180, for the true solar time; given, it stands in for the place's
    // own longitude. Outside that range (NaN too) it counts as not given.
    std::optional<double> longitude = std::nullopt;
    // Read the line's time as China's clock of 1986-1991: inside summer time an hour comes
    // off before anything else, the skipped hour is refused, the repeated hour taken as its
    // first pass.
    bool chinaSummerTime = false;
    // False: a mainland place does not imply chinaSummerTime (the window's setting "never").
    bool placeSummerTime = true;
    // The time zone whose local time the line's time is (--tz): it stands in for the place's
    // own zone and for chinaSummerTime. nullptr: the place's zone, or Beijing time.
    const ZoneRecord* zone = nullptr;
    // How the day and hour pillars read a birth between 23:00 and 24:00.
    ZiHourSchool ziHour = ZiHourSchool::ZI_NEXT_DAY;
    // Find the chart's warnings (QueryResult::warnings) and end the report with their line.
    bool warnings = false;
    // A birthplace the line names (四川成都 after the time) stands in for the options' own
    // place; false: place words in the line are read as nothing more than words.
    bool linePlace = true;
    // Where the warnings tell the reader to change a setting.
    SettingsPlace settingsPlace = SettingsPlace::SETTINGS_COMMAND_LINE;
    // Read the chart's professional sheet too (ChartReading::sheet).
    bool sheet = false;
    // List every part of the line with its role (QueryResult::parts), the date and time the
    // grammar read included; without it parts holds only what the line's reading noted.
    bool explain = false;
    // List every date of the chart's four pillars (QueryResult::allMatches).
    bool allMatches = false;
    // The hour of birth is not known: the chart is cast at noon of the line's date (any time
    // the line gives is not used), and its reading has no hour pillar (ChartReading::hourKnown).
    // A line that says so itself (时辰不详, 不知道几点) is read so without the option.
    bool unknownHour = false;
    // The query's clock reading: the current year of short dates, the latest pillar year of
    // a pillar date and the current luck period all follow it. The programs read the clock
    // once per query and put it here; status null reads CurrentDateTime() once instead.
    DateTimeValue now{0.0, DateTimeStatus::Null};
};

// The clock choices options make: summer time asked for or implied by a mainland place, the
// zone given or the place's (a place abroad, 香港, 台湾, 澳门), and the longitude given or the
// place's (none for a country alone, too large for one).
BirthClockChoice ClockChoiceOf(const QueryOptions& options);

// Parses line, builds the chart of its first birth moment and reads it (ChartReading). Every
// line gives a result: a chart or one of the messages; a well-formed lunar date of a year the
// lunar table does not hold gets the range message with no birth moment. The line is taken
// over by the parser, not copied. Nothing of the query (parser, tokens, chart) outlives the
// call. With a place, a longitude or summer time, the chart is cast on the corrected clock
// (ReadBirthClock). Reads no clock unless options.now has status null.
QueryResult RunQuery(std::u16string line, const QueryOptions& options);

// The charts of a birth known only between from and to (ChartsInWindow), with the options'
// term source and 子-hour school; the moments are read as Beijing time, as a line without a
// place is.
BirthWindow RunWindowQuery(DateTimeValue from, DateTimeValue to, const QueryOptions& options);

// RunQuery with the default options.
QueryResult RunQuery(std::u16string line);

// What the report of result adds to its reading: the place's name and the warnings.
ReportAdditions AdditionsOf(const QueryResult& result);

// One line per part of result's line, "text → value" (晚上7点 → 19:00), joined by CR LF; empty
// when the line had no parts.
std::u16string ExplainText(const QueryResult& result);

// The parts in one line for a small line under the input box: "text → value" joined by "；".
std::u16string ExplainLine(const QueryResult& result);

// What the result box shows: the report of the reading with its additions (the clock's
// correction line after the 公历 line, the warnings' line at the end), or the message.
std::u16string ResultText(const QueryResult& result);

}  // namespace tavrin
