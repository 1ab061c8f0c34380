/*
 * Turns a typed line and its query options into a case to keep, and a kept case's options back
 * into query options. CaseFromLine runs the line through RunQuery and copies what the result read
 * as UTF-8 text, while CaseOptionsOf writes the options down as names. QueryOptionsOf goes the
 * other way and looks those names up again, so it can fail where CaseOptionsOf cannot. Nothing
 * here keeps state or writes to the library.
 */
#include "cases/CaseQuery.h"

#include <cstdio>

#include "base/Utf.h"
#include "place/PlaceTable.h"

namespace tavrin {
namespace {

// Compared with the whole word, so a longer word that merely starts with 男 or 女 and is not listed
// can still be a name.
constexpr std::u16string_view GENDER_WORDS[] = {u"男", u"女", u"男命", u"女命", u"乾造", u"坤造", u"男性", u"女性"};

// The result points at the table's own record, not at a copy; null when no full name is equal.
const PlaceRecord* PlaceOfFullName(std::string_view utf8) {
    const std::u16string wanted = Utf8ToUtf16(utf8);
    for (const PlaceRecord& place : PlaceRecords()) {
        if (PlaceFullName(place) == wanted) return &place;
    }
    return nullptr;
}

}  // namespace

// The clock reading options.now is not kept: a case cast again uses the one already in the query
// it is put into.
CaseOptions CaseOptionsOf(const QueryOptions& options) {
    CaseOptions stored;
    stored.terms = std::string(TermSourceName(options.terms));
    stored.ziHour = std::string(ZiHourSchoolName(options.ziHour));
    stored.chinaSummerTime = options.chinaSummerTime;
    stored.placeSummerTime = options.placeSummerTime;
    stored.linePlace = options.linePlace;
    if (options.place != nullptr) stored.place = Utf16ToUtf8(PlaceFullName(*options.place));
    stored.longitude = options.longitude;
    return stored;
}

bool QueryOptionsOf(const CaseOptions& stored, QueryOptions& query, std::string& error) {
    const std::optional<TermSource> terms = TermSourceFromName(stored.terms);
    const std::optional<ZiHourSchool> school = ZiHourSchoolFromName(stored.ziHour);
    if (!terms || !school) {
        error = "unknown term source \"" + stored.terms + "\" or 子时 school \"" + stored.ziHour + "\"";
        return false;
    }
    const PlaceRecord* place = nullptr;
    // Empty text skips the lookup and leaves place null, which means no place; only a name that
    // finds nothing is an error. The query is first written to after this check, so a false return
    // leaves it as it was.
    if (!stored.place.empty() && (place = PlaceOfFullName(stored.place)) == nullptr) {
        error = "the place table holds no place " + stored.place;
        return false;
    }
    query.terms = *terms;
    query.ziHour = *school;
    query.chinaSummerTime = stored.chinaSummerTime;
    query.placeSummerTime = stored.placeSummerTime;
    query.linePlace = stored.linePlace;
    query.place = place;
    query.longitude = stored.longitude;
    return true;
}

std::string NameFromLine(const std::string& utf8Line) {
    const std::u16string line = Utf8ToUtf16(utf8Line);
    size_t begin = 0;
    while (begin < line.size() && (line[begin] == u' ' || line[begin] == u'\t' || line[begin] == u'\u3000')) ++begin;
    size_t end = begin;
    while (end < line.size() && line[end] != u' ' && line[end] != u'\t' && line[end] != u'\u3000') ++end;
    const std::u16string_view word = std::u16string_view(line).substr(begin, end - begin);
    if (word.empty()) return {};
    for (const char16_t c : word) {
        // One digit anywhere, ASCII or full-width, rules the word out: a line starting with
        // 1992-12-3 gives no name.
        if ((c >= u'0' && c <= u'9') || (c >= u'\uFF10' && c <= u'\uFF19')) return {};
    }
    for (const std::u16string_view gender : GENDER_WORDS) {
        if (word == gender) return {};
    }
    return Utf16ToUtf8(word);
}

std::string CaseTimeText(DateTimeValue v) {
    if (v.status != DateTimeStatus::Valid) return {};
    const std::optional<DateTimeFieldSet> f = DateTimeFields(v);
    if (!f) return {};
    // The usual text is 19 characters and the end mark; the widths are minimums, and snprintf cuts
    // off what would not fit.
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", static_cast<int>(f->year),
                  static_cast<int>(f->month), static_cast<int>(f->day), static_cast<int>(f->hour),
                  static_cast<int>(f->minute), static_cast<int>(f->second));
    return text;
}

// Leaves id at 0 and both time stamps empty; CCaseStore::Add fills them in.
CaseRecord CaseFromLine(const std::string& utf8Line, const QueryOptions& options) {
    CaseRecord record;
    const std::u16string line = Utf8ToUtf16(utf8Line);
    record.line = Utf16ToUtf8(line);  // malformed sequences as the query read them (U+FFFD)
    record.name = NameFromLine(record.line);
    record.options = CaseOptionsOf(options);
    const QueryResult result = RunQuery(line, options);
    record.gender = std::string(GenderName(result.gender));
    record.birth = CaseTimeText(result.birth);
    record.place = Utf16ToUtf8(result.placeName);
    if (result.reading) {
        static constexpr std::u16string_view UNITS[PILLAR_COUNT] = {u"年", u"月", u"日", u"时"};
        std::u16string pillars;
        for (size_t i = 0; i < PILLAR_COUNT; ++i) {
            // A pillar with a negative index is left out together with its unit, and the space
            // goes before each pillar but the first written, so a gap leaves no double space.
            if (result.reading->pillars[i].index < 0) continue;
            if (!pillars.empty()) pillars += u' ';
            pillars += result.reading->pillars[i].text;
            pillars += UNITS[i];
        }
        record.pillars = Utf16ToUtf8(pillars);
    }
    return record;
}

}  // namespace tavrin
