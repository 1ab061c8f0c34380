// A birthplace written in the birth line itself: 张三 男 1992年12月3日19点 四川成都,
// …出生于上海, …出生地：广东省广州市天河区.
#pragma once

#include <string>
#include <string_view>

#include "place/PlaceLookup.h"

namespace tavrin {

struct LinePlace {
    // Found: result.place; Ambiguous: result.candidates; Unknown: no place in the line.
    PlaceLookupResult result;
    std::u16string name;  // the words that named it, simplified (臺北 as 台北)
};

// The place of the place table the line names as a whole word: after a space or punctuation,
// directly after the date or time (19点四川成都), or after 出生于, 生于 or 出生地 (籍贯 names no
// birthplace). The longest run of words from such a start that names a place wins; the first
// word of the line is a name, never a place (李永康 is a person, not 永康). Traditional
// characters read as simplified ones. A place abroad may also open the line as the clock its
// time is written in (纽约时间2001年3月4日10点). Unknown when the line names none.
LinePlace FindPlaceInLine(std::u16string_view line);

// True for a province or autonomous region named alone (四川, 新疆), or a country abroad (日本):
// too large for one longitude. The municipalities and the special regions are places of their
// own.
bool IsCoarsePlace(const PlaceRecord& place);

}  // namespace tavrin
