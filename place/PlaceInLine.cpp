#include "place/PlaceInLine.h"

#include <algorithm>
#include <string>

#include "base/SimplifiedChinese.h"

namespace tavrin {
namespace {

constexpr size_t PLACE_MIN_UNITS = 2;
constexpr size_t PLACE_MAX_UNITS = 24;  // 新疆维吾尔自治区伊犁哈萨克自治州 and a county after it

bool IsDelimiter(char16_t c) {
    return !IsUnifiedIdeograph(c) && !(c >= u'0' && c <= u'9') && !((c | 0x20) >= u'a' && (c | 0x20) <= u'z');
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

bool OpensAPlace(std::u16string_view run) {
    return run.size() >= PLACE_MIN_UNITS && OpensPlaceName(run[0], run[1]);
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
    while (end < text.size() && IsUnifiedIdeograph(text[end]) && end - start < PLACE_MAX_UNITS) ++end;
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

// A clock abroad named at the line's start, 纽约时间2001年3月4日…: the place whose time the line
// writes. Only places abroad (北京时间 names Beijing time, no birthplace).
bool LeadingClockPlace(std::u16string_view line, LinePlace& out) {
    constexpr std::u16string_view CLOCK_WORD = u"时间";
    const size_t at = line.find(CLOCK_WORD);
    if (at < PLACE_MIN_UNITS || at > PLACE_MAX_UNITS || !OpensPlaceName(line[0], line[1])) return false;
    std::u16string name(line.substr(0, at));
    for (char16_t& c : name) {
        if (!IsUnifiedIdeograph(c)) return false;
        c = SimplifiedUnit(c);
    }
    PlaceLookupResult found = FindPlace(name);
    if (found.status != PlaceLookupStatus::Found || !IsForeignPlace(*found.place)) return false;
    out.result = std::move(found);
    out.name = std::move(name);
    return true;
}

}  // namespace

LinePlace FindPlaceInLine(std::u16string_view line) {
    if (LinePlace lead; LeadingClockPlace(line, lead)) return lead;
    CLinePlaceSearch search(line);
    bool inName = true;      // the units before are ideographs: the line's name stands there
    bool labelSeen = false;  // a LABEL_UNIT before: a labelled start may follow
    LinePlace place;
    // A word never starts at the line's first unit. The unit before decides most starts, and
    // is simplified only after the name, where it may end the date or time.
    for (size_t i = 1; i < line.size(); ++i) {
        // A run of digits starts no word, nor does the unit after it.
        if (line[i - 1] >= u'0' && line[i - 1] <= u'9') {
            inName = false;
            while (i < line.size() && line[i] >= u'0' && line[i] <= u'9') ++i;
            continue;
        }
        const char16_t before = line[i - 1];
        const bool ideographBefore = IsUnifiedIdeograph(before);
        inName &= ideographBefore;
        labelSeen |= before == LABEL_UNIT;
        const char16_t c = line[i];
        if (!IsUnifiedIdeograph(c)) continue;
        const bool wordStart = ideographBefore ? !inName && EndsDateOrTime(SimplifiedUnit(before)) : IsDelimiter(before);
        if (!wordStart && !(labelSeen && search.LabelledStart(i))) continue;
        if (i + 1 < line.size() && OpensPlaceName(SimplifiedUnit(c), SimplifiedUnit(line[i + 1])) &&
            search.MatchFrom(i, place)) {
            return place;
        }
    }
    return place;
}

bool IsCoarsePlace(const PlaceRecord& place) {
    if (place.level == PLACE_COUNTRY) return true;
    return place.level == PLACE_PROVINCE && (place.name.ends_with(u"省") || place.name.ends_with(u"自治区"));
}

}  // namespace tavrin
