// One case of the library: a chart kept with a name, notes and tags, and everything needed to
// cast it again as it was saved. Every text is UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tavrin {

// The options that shape a chart, as the command line names them.
struct CaseOptions {
    std::string terms = "formula";     // TermSourceName
    std::string ziHour = "next-day";   // ZiHourSchoolName
    bool chinaSummerTime = false;      // --china-dst
    bool placeSummerTime = true;       // false: a mainland place does not imply summer time
    bool linePlace = true;             // a place the line names counts
    std::string place;                 // PlaceFullName of the options' place; empty for none
    std::optional<double> longitude;   // degrees east, -180..180

    bool operator==(const CaseOptions&) const = default;
};

struct CaseRecord {
    int64_t id = 0;         // from 1; 0 for a case not stored yet
    std::string line;       // as typed
    std::string name;
    std::string gender;     // "male" or "female", as the line read
    std::string birth;      // the moment as read, "YYYY-MM-DD HH:MM:SS"; empty when the line gave none
    std::string place;      // the birthplace as the chart names it (四川成都); empty for none
    std::string pillars;    // "庚午年 辛巳月 甲子日 丙寅时"; empty without a chart
    CaseOptions options;
    std::string notes;      // free text, any bytes the caller gave (NUL too)
    std::vector<std::string> tags;  // each non-empty, without control characters or commas
    std::string created;    // "YYYY-MM-DD HH:MM:SS" of the clock seam
    std::string changed;

    bool operator==(const CaseRecord&) const = default;
};

void PrintTo(const CaseRecord& record, std::ostream* os);

// A tag a case may carry: 1 to CASE_TAG_MAX_BYTES bytes, no control character, no comma.
constexpr size_t CASE_TAG_MAX_BYTES = 200;
bool IsCaseTag(const std::string& tag);

}  // namespace tavrin
