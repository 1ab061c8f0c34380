// Lines as people write a birth (parents, forums, forms, chats), gathered by readers who did
// not look at the program, each with the moment, gender and place such a reader takes from it.
// Every row runs through RunQuery as the command line runs it, with the clock at NOW.
//
// Columns (tab-separated, one header row): line, date (YYYY-MM-DD, or REFUSE for a line a
// careful reader cannot chart), time (HH:MM; a double hour such as 申时 for any minute of it;
// HH:MM~HH:MM for a range; - for none), gender (男, 女, - for not stated), place (a Chinese
// name, - for none), note.
#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/QueryFlow.h"
#include "base/Utf.h"
#include "chart/DateTime.h"
#include "chart/Sexagenary.h"
#include "place/PlaceLookup.h"

namespace tavrin {
namespace {

const DateTimeValue NOW = DateTimeFromFields(2027, 1, 4, 12, 0, 0);

struct WrittenLine {
    size_t row = 0;  // line of the file, from 1 (the header is 1)
    std::string line, date, time, gender, place, note;
};

std::vector<std::string> SplitTabs(const std::string& text) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(text);
    while (std::getline(in, cell, '\t')) cells.push_back(cell);
    if (!text.empty() && text.back() == '\t') cells.emplace_back();
    return cells;
}

std::vector<WrittenLine> ReadTable(const std::string& path) {
    std::vector<WrittenLine> rows;
    std::ifstream in(path, std::ios::binary);
    std::string text;
    size_t row = 0;
    while (std::getline(in, text)) {
        ++row;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (row == 1 || text.empty()) continue;  // the header
        std::vector<std::string> cells = SplitTabs(text);
        cells.resize(6);
        rows.push_back({row, cells[0], cells[1], cells[2], cells[3], cells[4], cells[5]});
    }
    return rows;
}

// "HH:MM" as minutes of the day, -1 for anything else.
int MinutesOf(const std::string& text) {
    int hour = 0, minute = 0;
    char end = 0;
    if (std::sscanf(text.c_str(), "%2d:%2d%c", &hour, &minute, &end) != 2) return -1;
    return hour * 60 + minute;
}

// The first minute of a double hour written as its branch and 时 (子时 from 23:00), -1 when
// text names none.
int DoubleHourStart(const std::string& text) {
    const std::u16string t = Utf8ToUtf16(text);
    if (t.size() != 2 || t[1] != u'时') return -1;
    const int branch = EarthlyBranchIndex(t[0]);
    if (branch < 0) return -1;
    return ((branch * 2 + 23) % 24) * 60;
}

// True when minute lies in the double hour that starts at start (two hours, across midnight).
bool InDoubleHour(int minute, int start) { return ((minute - start) % 1440 + 1440) % 1440 < 120; }

bool IsRefusal(const QueryResult& result) {
    const std::u16string& m = result.message;
    return result.outcome == QueryOutcome::QUERY_NO_DATE && m.starts_with(QUERY_MESSAGE_NO_DATE) &&
           m.size() > QUERY_MESSAGE_NO_DATE.size() + 1;
}

// The units of a date and a time: a line with one of them, or a digit, has a part to name.
constexpr std::array<const char*, 7> DATE_UNITS = {"年", "月", "日", "号", "点", "时", "分"};

// Empty when result is what the row expects; otherwise what differs.
std::string Check(const WrittenLine& row, const QueryResult& result) {
    const std::string got = Utf16ToUtf8(FormatDateTime(result.birth, "%Y-%m-%d %H:%M")) + " " +
                            (result.gender == Gender::GENDER_FEMALE ? "女" : "男") + " [" +
                            Utf16ToUtf8(result.message) + "]";
    const size_t tilde = row.time.find('~');
    const int start = MinutesOf(row.time.substr(0, tilde));
    const int end = tilde == std::string::npos ? -1 : MinutesOf(row.time.substr(tilde + 1));
    // A range over two double hours has no one hour pillar: every chart of the window, from
    // its start on the date to the last minute before its end.
    const bool acrossHours = end >= 0 && (start / 60 + 1) / 2 % 12 != ((end + 1439) % 1440 / 60 + 1) / 2 % 12;
    if (acrossHours) {
        if (!result.window) return "expected the window's charts, got " + got;
        const std::string from = row.date + " " + row.time.substr(0, tilde);
        const int last = end > start ? end - 1 : end + 1440 - 1;
        char to[8];
        std::snprintf(to, sizeof to, "%02d:%02d", last / 60 % 24, last % 60);
        const std::string window = Utf16ToUtf8(FormatDateTime(result.windowFrom, "%Y-%m-%d %H:%M")) + " " +
                                   Utf16ToUtf8(FormatDateTime(result.windowTo, "%H:%M"));
        return window == from + " " + to ? "" : "window " + window + ", expected " + from + " " + to;
    }
    if (row.date == "REFUSE") {
        // A line without a digit or a unit of a date (求看八字) has no part to name: the bare message.
        const bool nothingToName = row.line.find_first_of("0123456789") == std::string::npos &&
                                   std::none_of(DATE_UNITS.begin(), DATE_UNITS.end(), [&](const char* unit) {
                                       return row.line.find(unit) != std::string::npos;
                                   });
        if (nothingToName && result.outcome == QueryOutcome::QUERY_NO_DATE && result.message == QUERY_MESSAGE_NO_DATE)
            return "";
        return IsRefusal(result) ? "" : "expected the message with a naming line, got " + got;
    }
    if (result.outcome != QueryOutcome::QUERY_CHART && result.outcome != QueryOutcome::QUERY_AMBIGUOUS_PLACE) {
        return "expected a chart, got " + got;
    }
    const std::optional<DateTimeFieldSet> f = DateTimeFields(result.birth);
    if (!f) return "no birth moment: " + got;
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", f->year, f->month, f->day);
    const int minute = f->hour * 60 + f->minute;
    if (row.date != date) return "date differs: " + got;
    if (row.time == "-") {
        // A date alone is charted at 00:00; a line that says its hour is not known (时辰不详) at
        // noon, without an hour pillar. Either way no time is made up.
        const bool hourUnknown = result.reading && !result.reading->hourKnown;
        if (minute != (hourUnknown ? 12 * 60 : 0)) return "no time written, got " + got;
        if (hourUnknown && result.reading->pillars[PILLAR_HOUR].index >= 0) return "an hour pillar without an hour: " + got;
    } else if (const int branchStart = DoubleHourStart(row.time); branchStart >= 0) {
        if (!InDoubleHour(minute, branchStart)) return "not in " + row.time + ": " + got;
    } else if (minute != start) {
        return "time differs: " + got;
    }
    // A range inside one double hour is charted at its start with a warning naming it.
    if (end >= 0 && std::none_of(result.warnings.begin(), result.warnings.end(), [](const ChartWarning& w) {
            return w.kind == ChartWarningKind::WARNING_TIME_RANGE;
        }))
        return "no warning naming the range: " + got;
    if (row.gender != "-" && got.find(row.gender) == std::string::npos) return "gender differs: " + got;
    if (row.gender == "-" && result.gender != Gender::GENDER_MALE) return "no gender written, got " + got;
    // A place abroad is not in the table (births abroad are read elsewhere): only the moment counts.
    if (row.place == "-") {
        if (result.placeFromLine) return "no place written, got " + Utf16ToUtf8(result.placeName);
    } else if (FindPlace(Utf8ToUtf16(row.place)).status != PlaceLookupStatus::Unknown &&
               row.line.find(row.place) != std::string::npos) {
        // (a place written in pinyin, Beijing, is not read: the moment and gender still are)
        std::u16string shortName = Utf8ToUtf16(row.place);
        if (shortName.size() > 2 && std::u16string_view(u"市区县").find(shortName.back()) != std::u16string_view::npos)
            shortName.pop_back();
        if (!result.placeFromLine || result.placeName.find(shortName) == std::u16string::npos)
            return "place " + row.place + " not read, got " + Utf16ToUtf8(result.placeName);
    }
    return "";
}

void RunTable(const std::string& path) {
    const std::vector<WrittenLine> rows = ReadTable(path);
    ASSERT_FALSE(rows.empty()) << "no rows in " << path;
    QueryOptions options;
    options.now = NOW;
    options.warnings = true;
    for (const WrittenLine& row : rows) {
        SCOPED_TRACE(path + ":" + std::to_string(row.row) + " " + row.line + " (" + row.note + ")");
        const QueryResult result = RunQuery(Utf8ToUtf16(row.line), options);
        EXPECT_EQ(Check(row, result), "");
    }
}

TEST(WrittenLines, FirstSetReadsAsWritten) { RunTable(TAVRIN_WRITTEN_LINES_DIR "/written-lines-a.tsv"); }

// A second set, written independently of the first and read only once the first passed.
TEST(WrittenLines, SecondSetReadsAsWritten) { RunTable(TAVRIN_WRITTEN_LINES_DIR "/written-lines-b.tsv"); }

// A third set, written independently of both once the reading was built, and measured before
// any fix (one row was then mended in the reading: the 除夕 of a lunar year written as such).
TEST(WrittenLines, ThirdSetReadsAsWritten) { RunTable(TAVRIN_WRITTEN_LINES_DIR "/written-lines-c.tsv"); }

}  // namespace
}  // namespace tavrin
