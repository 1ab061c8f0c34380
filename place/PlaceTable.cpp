#include "place/PlaceTable.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace tavrin {
namespace {

constexpr PlaceRecord CHINA_RECORDS[] = {
#include "place/PlaceTableData.inc"
};
constexpr PlaceRecord WORLD_RECORDS[] = {
#include "place/WorldPlaceData.inc"
};
constexpr int32_t CHINA_COUNT = static_cast<int32_t>(std::size(CHINA_RECORDS));
constexpr int32_t PLACE_COUNT = CHINA_COUNT + static_cast<int32_t>(std::size(WORLD_RECORDS));

constexpr int32_t CODE_TAIWAN = 710000;
constexpr int32_t CODE_HONG_KONG = 810000;
constexpr int32_t CODE_MACAU = 820000;

// The zone of a province's clock; mainland China keeps Beijing time, which needs none.
constexpr std::string_view ZoneOfProvince(int32_t code) {
    switch (code) {
        case CODE_TAIWAN: return "Asia/Taipei";
        case CODE_HONG_KONG: return "Asia/Hong_Kong";
        case CODE_MACAU: return "Asia/Macau";
        default: return {};
    }
}

// China's rows with the zones of their provinces, then the world's with their parents moved
// past China's.
constexpr std::array<PlaceRecord, PLACE_COUNT> PLACE_RECORDS = [] {
    std::array<PlaceRecord, PLACE_COUNT> rows{};
    for (int32_t i = 0; i < CHINA_COUNT; ++i) {
        rows[i] = CHINA_RECORDS[i];
        const PlaceRecord& r = CHINA_RECORDS[i];
        const bool parentOk = r.parent >= 0 && r.parent < i;  // checked below
        rows[i].zone = r.level == PLACE_PROVINCE ? ZoneOfProvince(r.code) : parentOk ? rows[r.parent].zone : "";
    }
    for (int32_t i = CHINA_COUNT; i < PLACE_COUNT; ++i) {
        rows[i] = WORLD_RECORDS[i - CHINA_COUNT];
        if (rows[i].parent >= 0) rows[i].parent += CHINA_COUNT;
    }
    return rows;
}();

// What the lookups rely on: a parent comes earlier and is one or two levels up, a county under a
// province directly or under a prefecture, a city under its country, every point of China inside
// its bounding box (73..136°E, 3..54°N) and every name and short name non-empty.
constexpr bool TableIsWellFormed() {
    for (int32_t i = 0; i < PLACE_COUNT; ++i) {
        const PlaceRecord& r = PLACE_RECORDS[i];
        if (r.name.empty() || r.shortName.empty() || r.shortName.size() > r.name.size()) return false;
        if (r.longitude < -180.0 || r.longitude > 180.0 || r.latitude < -90.0 || r.latitude > 90.0) return false;
        if ((i < CHINA_COUNT) != (r.level <= PLACE_COUNTY)) return false;
        if (r.level <= PLACE_COUNTY &&
            (r.longitude < 73.0 || r.longitude > 136.0 || r.latitude < 3.0 || r.latitude > 54.0)) {
            return false;
        }
        if (r.level == PLACE_PROVINCE || r.level == PLACE_COUNTRY) {
            if (r.parent != -1) return false;
            continue;
        }
        if (r.parent < 0 || r.parent >= i || PLACE_RECORDS[r.parent].level >= r.level) return false;
        if (r.level == PLACE_CITY && (PLACE_RECORDS[r.parent].level != PLACE_COUNTRY || r.zone.empty())) return false;
    }
    return PLACE_COUNT > 0 && PLACE_RECORDS[0].level == PLACE_PROVINCE;
}
static_assert(TableIsWellFormed(), "PlaceTableData.inc or WorldPlaceData.inc is malformed: regenerate it with place/tools");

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

bool IsForeignPlace(const PlaceRecord& place) { return place.level >= PLACE_COUNTRY; }

bool IsMainlandChina(const PlaceRecord& place) {
    if (IsForeignPlace(place)) return false;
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
