#include "place/PlaceInLine.h"

#include <algorithm>
#include <cstdint>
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
    return std::u16string_view(u"日号点时分半刻").find(c) != std::u16string_view::npos;
}

constexpr std::u16string_view PLACE_LABELS[] = {u"出生于", u"生于", u"出生地"};
constexpr std::u16string_view NOT_BIRTHPLACE = u"籍贯";

// The first two units of every name and short name of the table, sorted: a run that opens
// with none of them names no place, which spares the lookup for nearly every line.
const std::vector<uint32_t>& PlaceOpenings() {
    static const std::vector<uint32_t> openings = [] {
        std::vector<uint32_t> keys;
        for (const PlaceRecord& place : PlaceRecords()) {
            for (std::u16string_view form : {place.name, place.shortName}) {
                if (form.size() >= PLACE_MIN_UNITS) keys.push_back(uint32_t{form[0]} << 16 | form[1]);
            }
        }
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        return keys;
    }();
    return openings;
}

bool OpensAPlace(std::u16string_view run) {
    if (run.size() < PLACE_MIN_UNITS) return false;
    const std::vector<uint32_t>& openings = PlaceOpenings();
    return std::binary_search(openings.begin(), openings.end(), uint32_t{run[0]} << 16 | run[1]);
}

// After the label before start (spaces and a colon between), or after 籍贯.
bool Follows(std::u16string_view text, size_t start, std::u16string_view word) {
    size_t end = start;
    while (end > 0 && (text[end - 1] == u' ' || text[end - 1] == u'\u3000' || text[end - 1] == u'：' ||
                       text[end - 1] == u':')) {
        --end;
    }
    return end >= word.size() && text.substr(end - word.size(), word.size()) == word;
}

bool IsLabelled(std::u16string_view text, size_t start) {
    return std::any_of(std::begin(PLACE_LABELS), std::end(PLACE_LABELS),
                       [&](std::u16string_view label) { return Follows(text, start, label); });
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

}  // namespace

LinePlace FindPlaceInLine(std::u16string_view line) {
    std::u16string text(line);
    for (char16_t& c : text) c = SimplifiedUnit(c);
    // The ideographs the line opens with are where its name stands.
    size_t firstWordEnd = 0;
    while (firstWordEnd < text.size() && IsIdeograph(text[firstWordEnd])) ++firstWordEnd;
    LinePlace place;
    for (size_t i = 1; i < text.size(); ++i) {
        if (!IsIdeograph(text[i])) continue;
        const char16_t before = text[i - 1];
        const bool labelled = IsLabelled(text, i);
        const bool wordStart = IsDelimiter(before) || EndsDateOrTime(before);
        if (!labelled && (!wordStart || i < firstWordEnd)) continue;
        if (Follows(text, i, NOT_BIRTHPLACE)) continue;
        if (MatchAt(text, i, place)) return place;
    }
    return place;
}

bool IsCoarsePlace(const PlaceRecord& place) {
    return place.level == PLACE_PROVINCE && (place.name.ends_with(u"省") || place.name.ends_with(u"自治区"));
}

}  // namespace tavrin
