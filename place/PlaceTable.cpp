#include "place/PlaceTable.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace tavrin {
namespace {

constexpr PlaceRecord PLACE_RECORDS[] = {
#include "place/PlaceTableData.inc"
};
constexpr int32_t PLACE_COUNT = static_cast<int32_t>(std::size(PLACE_RECORDS));

// What the lookups rely on: a parent comes earlier and is one or two levels up, a county under a
// province directly or under a prefecture, every point inside China's bounding box (73..136°E,
// 3..54°N) and every name and short name non-empty.
constexpr bool TableIsWellFormed() {
    for (int32_t i = 0; i < PLACE_COUNT; ++i) {
        const PlaceRecord& r = PLACE_RECORDS[i];
        if (r.name.empty() || r.shortName.empty() || r.shortName.size() > r.name.size()) return false;
        if (r.longitude < 73.0 || r.longitude > 136.0 || r.latitude < 3.0 || r.latitude > 54.0) return false;
        if (r.level == PLACE_PROVINCE) {
            if (r.parent != -1) return false;
            continue;
        }
        if (r.parent < 0 || r.parent >= i || PLACE_RECORDS[r.parent].level >= r.level) return false;
    }
    return PLACE_COUNT > 0 && PLACE_RECORDS[0].level == PLACE_PROVINCE;
}
static_assert(TableIsWellFormed(), "PlaceTableData.inc is malformed: regenerate it with place/tools");

// The first two units of every name and short name (first << 16 | second), sorted and each
// once, and one bit per unit for the first units among them, which most units fail already.
struct PlaceOpenings {
    std::array<uint32_t, 2 * PLACE_COUNT> pairs{};
    size_t pairCount = 0;
    std::array<uint64_t, 0x10000 / 64> firstUnits{};
};

constexpr PlaceOpenings PLACE_OPENINGS = [] {
    PlaceOpenings openings;
    for (const PlaceRecord& place : PLACE_RECORDS) {
        for (std::u16string_view form : {place.name, place.shortName}) {
            if (form.size() < 2) continue;
            openings.pairs[openings.pairCount++] = uint32_t{form[0]} << 16 | form[1];
            openings.firstUnits[form[0] / 64] |= uint64_t{1} << (form[0] % 64);
        }
    }
    const auto first = openings.pairs.begin();
    std::sort(first, first + static_cast<ptrdiff_t>(openings.pairCount));
    openings.pairCount = static_cast<size_t>(std::unique(first, first + static_cast<ptrdiff_t>(openings.pairCount)) - first);
    return openings;
}();

constexpr int32_t CODE_TAIWAN = 710000;
constexpr int32_t CODE_HONG_KONG = 810000;
constexpr int32_t CODE_MACAU = 820000;

}  // namespace

std::span<const PlaceRecord> PlaceRecords() { return PLACE_RECORDS; }

const PlaceRecord* PlaceParent(const PlaceRecord& place) {
    return place.parent < 0 ? nullptr : &PLACE_RECORDS[place.parent];
}

const PlaceRecord& PlaceProvince(const PlaceRecord& place) {
    const PlaceRecord* p = &place;
    while (const PlaceRecord* up = PlaceParent(*p)) p = up;
    return *p;
}

const PlaceRecord* PlacePrefecture(const PlaceRecord& place) {
    if (place.level == PLACE_PREFECTURE) return &place;
    const PlaceRecord* up = PlaceParent(place);
    return up != nullptr && up->level == PLACE_PREFECTURE ? up : nullptr;
}

bool OpensPlaceName(char16_t first, char16_t second) {
    if ((PLACE_OPENINGS.firstUnits[first / 64] >> (first % 64) & 1) == 0) return false;
    const auto begin = PLACE_OPENINGS.pairs.begin();
    return std::binary_search(begin, begin + static_cast<ptrdiff_t>(PLACE_OPENINGS.pairCount),
                              uint32_t{first} << 16 | second);
}

bool IsMainlandChina(const PlaceRecord& place) {
    const int32_t code = PlaceProvince(place).code;
    return code != CODE_TAIWAN && code != CODE_HONG_KONG && code != CODE_MACAU;
}

std::u16string PlaceFullName(const PlaceRecord& place) {
    std::u16string text;
    if (const PlaceRecord* up = PlaceParent(place)) text = PlaceFullName(*up);
    text += place.name;
    return text;
}

}  // namespace tavrin
