// The place table: China's provinces, prefectures and county-level divisions with the point of
// each one's seat of government, and the world's countries and the cities of its time zones,
// compiled from open data (README.md beside this file).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tavrin {

enum PlaceLevel : int32_t {
    PLACE_PROVINCE = 0,    // province, autonomous region, municipality, special region
    PLACE_PREFECTURE = 1,  // prefecture-level city, prefecture, autonomous prefecture, league
    PLACE_COUNTY = 2,      // district, county, county-level city, banner
    PLACE_COUNTRY = 3,     // a country or territory outside China
    PLACE_CITY = 4,        // a city in one, the city of a time zone
};

struct PlaceRecord {
    std::u16string_view name;       // official name with its suffix: 成都市, 阿坝藏族羌族自治州
    std::u16string_view shortName;  // without the suffix (成都, 阿坝); the name itself where only
                                    // one character would remain (沙县区 -> 沙县, 城区 stays)
    int32_t code;                   // GB/T 2260 code; 0 for Taiwan's cities and counties
    int32_t parent;                 // row of the prefecture or province above; -1 for a province
    PlaceLevel level;
    double longitude;               // degrees east of Greenwich, -180..180
    double latitude;                // degrees north, -90..90
    // The time zone of the place's clock (America/New_York); empty for mainland China, whose
    // clock is Beijing time, and for a country of several zones.
    std::string_view zone = {};
    std::u16string_view traditionalName = {};  // of a place outside China: 紐約
    std::u16string_view englishName = {};      // of a place outside China: New York
};

// Every row of China in code order: a province, then each of its prefectures followed by that
// prefecture's counties, then the counties the province administers directly; then the countries
// outside China and then their cities. A parent row always comes before its children.
std::span<const PlaceRecord> PlaceRecords();

// The prefecture, province or country a place belongs to; nullptr for a province or a country.
const PlaceRecord* PlaceParent(const PlaceRecord& place);
// The province or country a place lies in (the place itself for a province or a country).
const PlaceRecord& PlaceProvince(const PlaceRecord& place);
// The prefecture of a county, the place itself for a prefecture; nullptr for a province and for
// a county that its province administers directly (the districts of 北京, 仙桃).
const PlaceRecord* PlacePrefecture(const PlaceRecord& place);

// True when a name or a short name of the table opens with first and then second (成都 of
// 成都市): a run of units that opens otherwise names no place, which spares a lookup.
bool OpensPlaceName(char16_t first, char16_t second);

// False for 台湾, 香港, 澳门 and the places in them, which kept their own clocks, and for every
// place outside China.
bool IsMainlandChina(const PlaceRecord& place);
// True for a country or a city outside China.
bool IsForeignPlace(const PlaceRecord& place);

// Official names from the province down: 四川省成都市武侯区, 北京市朝阳区, 新疆维吾尔自治区.
std::u16string PlaceFullName(const PlaceRecord& place);

}  // namespace tavrin
