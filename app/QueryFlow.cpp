#include "app/QueryFlow.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "input/BirthInput.h"
#include "base/ThreadOwned.h"
#include "base/Utf.h"
#include "place/PlaceInLine.h"
#include "place/PlaceLookup.h"
#include "report/BirthWindowText.h"
#include "report/Report.h"

namespace tavrin {

namespace {

// PlaceDisplayName(place), worked out once per thread for the place of a run of queries: it
// searches the whole table, which costs as much as some hundred charts.
const std::u16string& DisplayNameOf(const PlaceRecord& place) {
    struct Named {
        const PlaceRecord* place = nullptr;
        std::u16string name;
    };
    Named& named = ThreadOwned<Named>();
    if (named.place != &place) {
        named.name = PlaceDisplayName(place);
        named.place = &place;
    }
    return named.name;
}

// The options with the birthplace the line names in place of the options' own place and
// longitude, as --place is used; a province alone names the place but sets no longitude or
// summer time (nor does the options' longitude then: the line's place wins wholly), a country
// alone its zone only.
QueryOptions WithLinePlace(const QueryOptions& options, const LinePlace& linePlace, QueryResult& result) {
    QueryOptions effective = options;
    result.place = options.place;
    if (linePlace.result.status != PlaceLookupStatus::Found) return effective;
    result.place = linePlace.result.place;
    result.placeFromLine = true;
    effective.place = IsCoarsePlace(*result.place) && !IsForeignPlace(*result.place) ? nullptr : result.place;
    effective.longitude.reset();
    return effective;
}

// A city, prefecture or province, or a district of a municipality (北京朝阳区): a place whose
// short name alone names it.
bool CountsAlone(const PlaceRecord& place) {
    return place.level != PLACE_COUNTY || PlacePrefecture(place) == nullptr;
}

// The birthplace the line names. Dates, times and brackets are not searched (二〇二七年 is no
// 二七区, 「龙文」 a name); a district or county named by its short name alone (金秀) counts only
// after a birth label (出生于, 生于, 出生地), and where a short name is a city's and some
// counties' (西安), the city is meant. A county written with a suffix of its own (金秀县) counts.
LinePlace BirthplaceInLine(const std::u16string& line, const std::vector<LinePart>& parts) {
    const uint32_t kinds = line.size() <= LINE_PARTS_MAX_UNITS ? LineUnitKinds(line) : 0;
    std::u16string blanked = (kinds & (LINE_HAS_BRACKET | LINE_HAS_NUMERAL)) != 0 ? PlaceSearchText(line, OpensPlaceName)
                                                                                  : std::u16string();
    // The parts with a role of their own (澳门回归 is a day, 女儿 a person) and the words that
    // open a place (在北京, 出生在四川成都) before the search.
    const auto blank = [&](size_t at, size_t size) {
        if (blanked.empty()) blanked = line;
        std::fill_n(blanked.begin() + static_cast<ptrdiff_t>(at), size, u' ');
    };
    for (const LinePart& part : parts) {
        if (part.text.empty()) continue;
        for (size_t at = line.find(part.text); at != std::u16string::npos; at = line.find(part.text, at + part.text.size()))
            blank(at, part.text.size());
    }
    // Where one lives or works now (现居:福建厦门) is no birthplace.
    for (std::u16string_view label : {u"现居", u"现住", u"居住", u"住在", u"工作地", u"现在在"}) {
        if ((kinds & LINE_HAS_PLACE_WORD) == 0) break;
        for (size_t at = line.find(label); at != std::u16string::npos; at = line.find(label, at + 1)) {
            size_t end = at + label.size();
            while (end < line.size() && (line[end] == u':' || line[end] == u'：' || line[end] == u' ')) ++end;
            while (end < line.size() && line[end] > 0x2FFF && line[end] != u'，' && line[end] != u'。' && line[end] != u'；') ++end;
            blank(at, end - at);
        }
    }
    for (size_t at = (kinds & LINE_HAS_PLACE_WORD) ? line.find(u'在') : std::u16string::npos;
         at != std::u16string::npos && at + 2 < line.size(); at = line.find(u'在', at + 1)) {
        if (OpensPlaceName(line[at + 1], line[at + 2])) blank(at, 1);
    }
    LinePlace found = FindPlaceInLine(blanked.empty() ? std::u16string_view(line) : std::u16string_view(blanked));
    const auto labelled = [&] {
        const size_t at = line.find(found.name);
        if (at == std::u16string::npos) return false;
        const std::u16string_view before = std::u16string_view(line).substr(0, at);
        const size_t after = at + found.name.size();
        const bool suffix = after < line.size() && std::u16string_view(u"区县旗").find(line[after]) != std::u16string_view::npos;
        return suffix || before.ends_with(u"出生于") || before.ends_with(u"生于") ||
               before.find(u"出生地") != std::u16string_view::npos;
    };
    if (found.result.status == PlaceLookupStatus::Ambiguous) {
        const PlaceRecord* city = nullptr;
        size_t cities = 0;
        for (const PlaceRecord* c : found.result.candidates) {
            if (CountsAlone(*c) && c->shortName == found.name) city = c, ++cities;
        }
        if (cities == 1) found.result = PlaceLookupResult{PlaceLookupStatus::Found, city, {}};
    } else if (found.result.status == PlaceLookupStatus::Found && !CountsAlone(*found.result.place) &&
               found.name == found.result.place->shortName && found.name != found.result.place->name && !labelled()) {
        found = LinePlace{};
    }
    return found;
}

}  // namespace

BirthClockChoice ClockChoiceOf(const QueryOptions& options) {
    BirthClockChoice choice;
    const PlaceRecord* place = options.place;
    choice.chinaSummerTime = options.chinaSummerTime ||
                             (options.placeSummerTime && place != nullptr && IsMainlandChina(*place));
    choice.zone = options.zone;
    if (choice.zone == nullptr && place != nullptr && !place->zone.empty()) {
        choice.zone = FindZone(place->zone);
        choice.zoneQuietAtBeijingTime = !IsForeignPlace(*place);
    }
    if (options.longitude) {
        choice.longitudeDegrees = options.longitude;
    } else if (place != nullptr && place->level != PLACE_COUNTRY) {
        choice.longitudeDegrees = place->longitude;
    }
    return choice;
}

namespace {

// 2时, or 2时30分 off the hour.
std::string ClockHourText(const DateTimeFieldSet& f) {
    std::string text = std::to_string(f.hour) + "时";
    if (f.minute != 0) text += std::to_string(f.minute) + "分";
    return text;
}

}  // namespace

std::u16string SkippedHourMessage(const BirthClock& clock) {
    const std::optional<DateTimeFieldSet> from = DateTimeFields(clock.gapStart);
    const std::optional<DateTimeFieldSet> to = DateTimeFields(clock.gapEnd);
    if (!from || !to) return {};
    std::string end = ClockHourText(*to);
    if (to->day != from->day) end = std::to_string(to->month) + "月" + std::to_string(to->day) + "日" + end;
    return Utf8ToUtf16(std::to_string(from->year) + "年" + std::to_string(from->month) + "月" +
                       std::to_string(from->day) + "日" + ClockHourText(*from) + "至" + end + "不存在(" +
                       (clock.gapOpensSummerTime ? "夏令时开始," : "") + "时钟由" + ClockHourText(*from) + "拨到" +
                       ClockHourText(*to) + "),请核对出生时间!");
}

QueryResult RunQuery(std::u16string line, const QueryOptions& lineOptions) {
    QueryResult result;
    const DateTimeValue now = lineOptions.now.status == DateTimeStatus::Null ? CurrentDateTime() : lineOptions.now;
    LineReading parts = ReadLineParts(line, now);
    const LinePlace linePlace = lineOptions.linePlace ? BirthplaceInLine(line, parts.parts) : LinePlace{};
    const QueryOptions options = WithLinePlace(lineOptions, linePlace, result);
    // One parser for each thread, made once and reading line after line: a query sets up no
    // lexer. The grammar gives back every token of a line before it ends, and throws nothing
    // while it holds one (a name it keeps fits a string's own storage), so a parse leaves the
    // parser as the next line needs it.
    CBirthLineLexer& parser = ThreadOwned<CBirthLineLexer>();
    result.parts = std::move(parts.parts);
    if (!parts.refusal.empty()) {
        result.outcome = QueryOutcome::QUERY_NO_DATE;
        result.message = std::u16string(QUERY_MESSAGE_NO_DATE) + u"\r\n" + parts.refusal;
        return result;
    }
    // The line as typed, for the explanation's date and time parts; the grammar takes it over.
    const std::u16string typed = options.explain ? line : std::u16string();
    // The text of a line without a moment comes back for the naming line of its message.
    std::u16string textWithoutDate;
    const bool rewritten = parts.rewritten;
    std::u16string* back = line.size() <= LINE_PARTS_MAX_UNITS ? &textWithoutDate : nullptr;
    BirthLine read = ParseBirthInput(parser, rewritten ? std::move(parts.grammarText) : std::move(line), now,
                                     options.terms, back);
    if (parts.gender) read.gender = *parts.gender;
    if (!read.moment) {
        // A lunar year the table does not hold is out of range, like a solar date outside
        // it, not a mistake in the writing.
        const bool outside = read.status == BirthLineStatus::BIRTH_OUTSIDE_TABLE;
        result.outcome = outside ? QueryOutcome::QUERY_OUT_OF_RANGE : QueryOutcome::QUERY_NO_DATE;
        result.message = outside ? QUERY_MESSAGE_OUT_OF_RANGE : QUERY_MESSAGE_NO_DATE;
        // The line as typed (the grammar read a rewritten copy, or it came back); a line too
        // long to be a birth's is not looked at again.
        const std::u16string& typedLine = rewritten ? line : textWithoutDate;
        const std::u16string naming =
            typedLine.size() <= LINE_PARTS_MAX_UNITS ? NameMissingDate(typedLine) : std::u16string();
        if (!outside && !naming.empty()) result.message += u"\r\n" + naming;
        return result;
    }
    if (linePlace.result.status == PlaceLookupStatus::Ambiguous) {
        result.outcome = QueryOutcome::QUERY_AMBIGUOUS_PLACE;
        result.placeFromLine = true;
        result.message = PlaceLookupMessage(linePlace.name, linePlace.result);
        return result;
    }
    if (options.explain) CompleteLineParts(result.parts, typed, *read.moment, read.lunar);
    if (const std::u16string why = CheckMoment(parts, *read.moment, now); !why.empty()) {
        result.outcome = QueryOutcome::QUERY_NO_DATE;
        result.message = std::u16string(QUERY_MESSAGE_NO_DATE) + u"\r\n" + why;
        return result;
    }
    result.birth = *read.moment;
    if (parts.windowMinutes > 0) {
        // The grammar read the range's start; the window ends at its last whole minute.
        result.windowFrom = result.birth;
        result.windowTo = AddSpan(result.birth, SpanFromParts(0, 0, parts.windowMinutes - 1, 0));
        result.window = RunWindowQuery(result.windowFrom, result.windowTo, options);
        result.birth = DateTimeValue{0.0, DateTimeStatus::Null};  // no one moment: the window's charts
        result.outcome = QueryOutcome::QUERY_NO_DATE;
        result.message = std::u16string(QUERY_MESSAGE_NO_DATE) + u"\r\n时间跨两个时辰：" + parts.window;
        return result;
    }
    // The option, or a word of the line (时辰不详, 不知道几点), says the hour is not known.
    const bool unknownHour = options.unknownHour ||
                             std::any_of(result.parts.begin(), result.parts.end(), [](const LinePart& part) {
                                 return part.role == PartRole::ROLE_UNKNOWN_HOUR;
                             });
    if (unknownHour) {
        // Noon stands for a day whose hour is not known: the luck counts from the middle of
        // the day, and no pillar is read from the hour.
        if (const std::optional<DateTimeFieldSet> f = DateTimeFields(result.birth))
            result.birth = DateTimeFromFields(f->year, f->month, f->day, 12, 0, 0);
    }
    result.gender = read.gender;
    if (result.place != nullptr) result.placeName = DisplayNameOf(*result.place);
    result.clock = ReadBirthClock(result.birth, ClockChoiceOf(options));
    if (result.clock.summerTime == SummerTimeKind::SkippedHour) {
        result.outcome = QueryOutcome::QUERY_SKIPPED_HOUR;
        result.message = SkippedHourMessage(result.clock);
        return result;
    }
    const CBaziChart chart(result.clock.instant, options.terms, result.clock.DayHourMoment(), options.ziHour);
    if (!chart.IsInRange()) {
        result.outcome = QueryOutcome::QUERY_OUT_OF_RANGE;
        result.message = QUERY_MESSAGE_OUT_OF_RANGE;
        return result;
    }
    result.outcome = QueryOutcome::QUERY_CHART;
    if (options.warnings) {
        result.warnings = FindChartWarnings(chart, result.clock, options.settingsPlace);
        if (result.place != nullptr && result.place->level == PLACE_COUNTRY) {
            result.warnings.push_back(CoarseCountryWarning(result.placeName));  // 日本: its clock only
        } else if (result.placeFromLine && IsCoarsePlace(*result.place)) {
            result.warnings.push_back(CoarsePlaceWarning(result.placeName));  // 新疆 corrects nothing
        }
        if (!parts.range.empty()) result.warnings.push_back(TimeRangeWarning(parts.range, result.birth));
        if (const std::u16string zodiac = ZodiacMismatch(parts, *read.moment, read.lunar); !zodiac.empty())
            result.warnings.push_back(ZodiacWarning(zodiac));
        if (result.clock.zoneShown && result.birth.IsValid()) {
            const std::optional<DateTimeFieldSet> f = DateTimeFields(result.birth);
            if (f && f->year < 1970) result.warnings.push_back(ZoneRecordWarning(result.placeName, result.clock));
        }
        if (read.midnightWordKeptHour) {
            if (std::optional<ChartWarning> w = MidnightWordWarning(chart, result.clock)) {
                result.warnings.push_back(std::move(*w));  // 半夜2点 may mean the next day's
            }
        }
    }
    // Read in its place: the reading is some thirty small texts, which a move would copy.
    struct CReadInPlace {
        const CBaziChart& chart;
        Gender gender;
        const BirthClock& clock;
        DateTimeValue now;
        operator ChartReading() const { return ReadChart(chart, gender, clock, now); }
    };
    result.reading.emplace(CReadInPlace{chart, read.gender, result.clock, now});
    if (unknownHour) {
        result.reading->hourKnown = false;
        result.reading->pillars[PILLAR_HOUR] = {};
    }
    // A sheet needs all four pillars; a chart in range has them (a day and hour moment without
    // fields would leave those two out, and then the record has no sheet).
    const auto found = [](const PillarReading& p) { return p.index >= 0; };
    const bool allFound = std::all_of(result.reading->pillars.begin(), result.reading->pillars.end(), found);
    if (options.sheet && allFound) result.reading->sheet = ReadSheet(*result.reading);
    if (options.allMatches && allFound) {
        const auto& p = result.reading->pillars;
        result.allMatches = AllPillarMatches(p[PILLAR_YEAR].index, p[PILLAR_MONTH].index, p[PILLAR_DAY].index,
                                             p[PILLAR_HOUR].index, options.terms);
    }
    return result;
}

BirthWindow RunWindowQuery(DateTimeValue from, DateTimeValue to, const QueryOptions& options) {
    return ChartsInWindow(from, to, options.terms, options.ziHour);
}

QueryResult RunQuery(std::u16string line) { return RunQuery(std::move(line), QueryOptions{}); }

ReportAdditions AdditionsOf(const QueryResult& result) {
    return ReportAdditions{result.placeName, &result.warnings};
}

std::u16string ExplainText(const QueryResult& result) {
    std::u16string text;
    for (const LinePart& part : result.parts) {
        if (!text.empty()) text += u"\r\n";
        text += (part.text.empty() ? std::u16string(u"（未写）") : part.text) + u" → " + part.value;
    }
    return text;
}

std::u16string ExplainLine(const QueryResult& result) {
    std::u16string text;
    for (const LinePart& part : result.parts) {
        if (!text.empty()) text += u"；";
        text += (part.text.empty() ? std::u16string(u"（未写）") : part.text) + u" → " + part.value;
    }
    return text;
}

std::u16string ResultText(const QueryResult& result) {
    if (result.window) return ComposeWindowText(result.windowFrom, result.windowTo, *result.window);
    return result.reading ? ComposeReport(*result.reading, AdditionsOf(result)) : result.message;
}

void PrintTo(QueryOutcome outcome, std::ostream* os) {
    switch (outcome) {
        case QueryOutcome::QUERY_CHART: *os << "QUERY_CHART"; return;
        case QueryOutcome::QUERY_NO_DATE: *os << "QUERY_NO_DATE"; return;
        case QueryOutcome::QUERY_OUT_OF_RANGE: *os << "QUERY_OUT_OF_RANGE"; return;
        case QueryOutcome::QUERY_SKIPPED_HOUR: *os << "QUERY_SKIPPED_HOUR"; return;
        case QueryOutcome::QUERY_AMBIGUOUS_PLACE: *os << "QUERY_AMBIGUOUS_PLACE"; return;
    }
    *os << "QueryOutcome(" << static_cast<int>(outcome) << ")";
}

void PrintTo(const QueryResult& result, std::ostream* os) {
    PrintTo(result.outcome, os);
    *os << ", birth ";
    PrintTo(result.birth, os);
    *os << ' ';
    PrintTo(result.gender, os);
    *os << ", message \"" << Utf16ToUtf8(result.message) << "\", clock ";
    PrintTo(result.clock, os);
    for (const ChartWarning& w : result.warnings) {
        *os << ", warning ";
        PrintTo(w, os);
    }
    if (result.reading) {
        *os << ", reading ";
        PrintTo(*result.reading, os);
    }
}

}  // namespace tavrin
