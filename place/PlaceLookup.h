// Finding a birthplace in the place table by the name a user writes.
//
// A name matches a place by its official name or its short name (成都市, 成都), optionally
// preceded by the names of the province and/or prefecture above it, in either form (四川成都,
// 四川省成都市武侯区, 成都武侯). Spaces are ignored. Where a prefecture and a county inside it
// share the name (喀什地区 and 喀什市, 辽宁's 朝阳市 and 朝阳县) the prefecture is meant; a
// name written with its suffix is preferred over a short name that happens to equal it.
//
// A place outside China matches by its Chinese name (纽约, 美国纽约), its traditional one (紐約)
// or its English one in any case (New York, new york); a city is preferred over its country of
// the same name (新加坡). A country of several zones named alone (美国) is ambiguous between the
// cities of its zones.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "place/PlaceTable.h"

namespace tavrin {

enum class PlaceLookupStatus : int32_t { Found = 0, Ambiguous = 1, Unknown = 2 };

struct PlaceLookupResult {
    PlaceLookupStatus status = PlaceLookupStatus::Unknown;
    const PlaceRecord* place = nullptr;            // the place, when found
    std::vector<const PlaceRecord*> candidates;    // when ambiguous: every place meant, table order
};

// Never fails for any text: an empty or unknown name is Unknown.
PlaceLookupResult FindPlace(std::u16string_view name);

// A short form for a report line that FindPlace takes back to the place: 四川成都, 四川成都武侯区,
// 纽约 (a city outside China by its own name where that is enough),
// 北京朝阳区, 新疆喀什市 (the prefecture's short name left out where the county repeats it), 四川.
// Official names stand in where the short ones would be ambiguous (吉林省, 台湾新竹市).
std::u16string PlaceDisplayName(const PlaceRecord& place);

// The message for the user when the name did not find one place; empty when it did.
// Ambiguous: 地名“朝阳区”有2处：北京市朝阳区、吉林省长春市朝阳区，请加上省名或市名，如“北京朝阳区”
//            (the example is the first candidate's display name); for places outside China
//            地名“美国”有29处：美国纽约、…，请写城市名，如“纽约”
// Unknown:   未找到地名“某某”，请写省、市或县的名称，如“四川成都”
std::u16string PlaceLookupMessage(std::u16string_view name, const PlaceLookupResult& result);

// Status and the GB/T codes (row numbers for places without one) of the place or candidates.
void PrintTo(const PlaceLookupResult& result, std::ostream* os);

}  // namespace tavrin
