#include "place/PlaceInLine.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/SimplifiedChinese.h"

namespace tavrin {
namespace {

constexpr size_t PLACE_MIN_UNITS = 2;
constexpr size_t PLACE_MAX_UNITS = 24;  // 新疆维吾尔自治区伊犁哈萨克自治州 and a county after it

bool IsIdeograph(char16_t c) { return c >= 0x4E00 && c <= 0x9FFF; }

bool IsDelimiter(char16_t c) {
    return !IsIdeograph(c) && !(c >= u'0' && c <= u'9') && !((c | 0x20) >= u'a' && (c | 0x20) <= u'z');
}

// The units after which a word starts where the date or time ends: 3日四川, 19点成都, 半三亚.
bool EndsDateOrTime(char16_t c) {
    switch (c) {
        case u'日': case u'号': case u'点': case u'时': case u'分': case u'半': case u'刻': return true;
        default: return false;
    }
}

constexpr std::u16string_view PLACE_LABELS[] = {u"出生于", u"生于", u"出生地"};
constexpr std::u16string_view NOT_BIRTHPLACE = u"籍贯";
// The unit every label holds, and which has no traditional form: no label stands before the
// first one of a line.
constexpr char16_t LABEL_UNIT = u'生';
static_assert([] {
    for (std::u16string_view label : PLACE_LABELS) {
        if (label.find(LABEL_UNIT) == std::u16string_view::npos) return false;
    }
    return true;
}(), "every label holds LABEL_UNIT");

// The first two units of every name and short name of the table, sorted, and one bit per
// ideograph for the first units among them: a run that opens with none of them names no
// place, which spares the lookup for nearly every line, and most units fail the bit already.
struct PlaceOpeningSet {
    std::vector<uint32_t> pairs;
    std::vector<uint64_t> firstUnits = std::vector<uint64_t>(0x10000 / 64);
};

const PlaceOpeningSet& PlaceOpenings() {
    static const PlaceOpeningSet openings = [] {
        PlaceOpeningSet set;
        for (const PlaceRecord& place : PlaceRecords()) {
            for (std::u16string_view form : {place.name, place.shortName}) {
                if (form.size() < PLACE_MIN_UNITS) continue;
                set.pairs.push_back(uint32_t{form[0]} << 16 | form[1]);
                set.firstUnits[form[0] / 64] |= uint64_t{1} << (form[0] % 64);
            }
        }
        std::sort(set.pairs.begin(), set.pairs.end());
        set.pairs.erase(std::unique(set.pairs.begin(), set.pairs.end()), set.pairs.end());
        return set;
    }();
    return openings;
}

bool OpensAPlace(std::u16string_view run) {
    if (run.size() < PLACE_MIN_UNITS) return false;
    const PlaceOpeningSet& openings = PlaceOpenings();
    if ((openings.firstUnits[run[0] / 64] >> (run[0] % 64) & 1) == 0) return false;
    return std::binary_search(openings.pairs.begin(), openings.pairs.end(), uint32_t{run[0]} << 16 | run[1]);
}

// True when word stands before start, spaces and a colon between (籍贯：四川).
bool Follows(std::u16string_view text, size_t start, std::u16string_view word) {
    size_t end = start;
    while (end > 0 && (text[end - 1] == u' ' || text[end - 1] == u'\u3000' || text[end - 1] == u'：' ||
                       text[end - 1] == u':')) {
        --end;
    }
    return end >= word.size() && text.substr(end - word.size(), word.size()) == word;
}

// The longest run from start that names a place (found or ambiguous).
bool MatchAt(std::u16string_view text, size_t start, LinePlace& out) {
    size_t end = start;
    while (end < text.size() && IsIdeograph(text[end]) && end - start < PLACE_MAX_UNITS) ++end;
    const std::u16string_view run = text.substr(start, end - start);
    if (!OpensAPlace(run)) return false;
    for (size_t length = run.size(); length >= PLACE_MIN_UNITS; --length) {
        PlaceLookupResult found = FindPlace(run.substr(0, length));
        if (found.status == PlaceLookupStatus::Unknown) continue;
        out.result = std::move(found);
        out.name = std::u16string(run.substr(0, length));
        return true;
    }
    return false;
}

// What the search of a line needs beyond its one pass over the units as typed: the line with
// the traditional characters of the table read as simplified ones, made when first asked for (a
// copy only for a line that holds traditional units), and the tests on it. They stay out of the
// pass, which nearly every line ends without them.
class CLinePlaceSearch {
public:
    explicit CLinePlaceSearch(std::u16string_view line) : line(line) {}
    CLinePlaceSearch(const CLinePlaceSearch&) = delete;  // text may view copy
    CLinePlaceSearch& operator=(const CLinePlaceSearch&) = delete;

    // True when a label stands before offset, spaces and a colon between (出生于上海, 出生地：
    // 广州); offset holds an ideograph, and the line a LABEL_UNIT before it.
    [[gnu::noinline]] bool LabelledStart(size_t offset) {
        const std::u16string_view text = Simplified();
        return std::any_of(std::begin(PLACE_LABELS), std::end(PLACE_LABELS),
                           [&](std::u16string_view label) { return Follows(text, offset, label); });
    }

    // The place that the words from start name, for a start whose first two units open one.
    [[gnu::noinline]] bool MatchFrom(size_t start, LinePlace& out) {
        const std::u16string_view text = Simplified();
        return !Follows(text, start, NOT_BIRTHPLACE) && MatchAt(text, start, out);
    }

private:
    std::u16string_view Simplified() {
        if (textMade) return text;
        textMade = true;
        text = line;
        if (std::none_of(line.begin(), line.end(), IsTraditionalUnit)) return text;
        copy.assign(line);
        for (char16_t& c : copy) c = SimplifiedUnit(c);
        text = copy;
        return text;
    }

    std::u16string_view line;
    std::u16string_view text;  // line or copy, once made
    std::u16string copy;
    bool textMade = false;
};

}  // namespace

LinePlace FindPlaceInLine(std::u16string_view line) {
    CLinePlaceSearch search(line);
    bool inName = true;      // in the ideographs the line opens with, where its name stands
    bool afterBreak = false;  // the unit before is a delimiter, or ends the date or time
    bool labelSeen = false;   // a LABEL_UNIT before: labelled starts lie after it
    LinePlace place;
    for (size_t i = 0; i < line.size(); ++i) {
        const char16_t c = line[i];
        if (!IsIdeograph(c)) {
            inName = false;
            afterBreak = IsDelimiter(c);
            continue;
        }
        const bool start = afterBreak || (labelSeen && search.LabelledStart(i));
        labelSeen |= c == LABEL_UNIT;
        const char16_t simple = SimplifiedUnit(c);
        afterBreak = !inName && EndsDateOrTime(simple);
        if (!start || i + 1 == line.size()) continue;
        const char16_t opening[2] = {simple, SimplifiedUnit(line[i + 1])};
        if (OpensAPlace(std::u16string_view(opening, 2)) && search.MatchFrom(i, place)) return place;
    }
    return place;
}

bool IsCoarsePlace(const PlaceRecord& place) {
    return place.level == PLACE_PROVINCE && (place.name.ends_with(u"省") || place.name.ends_with(u"自治区"));
}

}  // namespace tavrin
