#include "place/PlaceTable.h"

#include <gtest/gtest.h>

#include <set>

#include "PlaceTestSupport.h"

namespace tavrin {
namespace {

using test::MustFind;
using test::U8;

// Seats of government as gazetteers publish them (degrees east, north), to 0.1°.
TEST(PlaceTable, SeatPoints) {
    struct Row {
        const char16_t* name;
        double longitude;
        double latitude;
        const char* note;
    };
    const Row rows[] = {
        {u"成都", 104.07, 30.67, "成都市, at its first district 锦江"},
        {u"喀什", 75.99, 39.47, "喀什地区, seated in 喀什市"},
        {u"喀什市", 75.99, 39.47, "the county-level city itself"},
        {u"北京", 116.40, 39.90, "a municipality at its first district 东城"},
        {u"上海", 121.47, 31.23, "黄浦"},
        {u"重庆", 106.55, 29.56, "渝中, not the first-coded 万州 250 km away"},
        {u"乌鲁木齐", 87.62, 43.79, "capital of 新疆"},
        {u"新疆", 87.62, 43.79, "a province at its capital"},
        {u"拉萨", 91.13, 29.65, "城关"},
        {u"哈尔滨", 126.63, 45.75, "道里"},
        {u"广州", 113.26, 23.13, "荔湾"},
        {u"锡林郭勒", 116.09, 43.93, "seated in 锡林浩特, not the first-coded 二连浩特"},
        {u"若羌", 88.17, 39.02, "a county the size of a province: its seat, not its middle"},
        {u"香港", 114.15, 22.28, "中西区"},
        {u"台北", 121.56, 25.03, "信义区"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const PlaceRecord& place = MustFind(r.name);
        EXPECT_NEAR(place.longitude, r.longitude, 0.1) << U8(place.name);
        EXPECT_NEAR(place.latitude, r.latitude, 0.1) << U8(place.name);
    }
}

TEST(PlaceTable, NamesFromTheProvinceDown) {
    struct Row {
        const char16_t* name;
        const char* full;
        const char* display;
        const char* note;
    };
    const Row rows[] = {
        {u"四川成都", "四川省成都市", "四川成都", "prefecture"},
        {u"成都武侯", "四川省成都市武侯区", "四川成都武侯区", "county of a prefecture"},
        {u"北京朝阳", "北京市朝阳区", "北京朝阳区", "district of a municipality"},
        {u"喀什市", "新疆维吾尔自治区喀什地区喀什市", "新疆喀什市", "prefecture's short name repeated"},
        {u"仙桃", "湖北省仙桃市", "湖北仙桃市", "county under the province directly"},
        {u"四川", "四川省", "四川", "province"},
        {u"广西", "广西壮族自治区", "广西", "autonomous region"},
        {u"香港", "香港特别行政区", "香港", "special region"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const PlaceRecord& place = MustFind(r.name);
        EXPECT_EQ(U8(PlaceFullName(place)), r.full);
        EXPECT_EQ(U8(PlaceDisplayName(place)), r.display);
    }
}

TEST(PlaceTable, Hierarchy) {
    const PlaceRecord& wuhou = MustFind(u"成都武侯");
    ASSERT_NE(PlacePrefecture(wuhou), nullptr);
    EXPECT_EQ(PlacePrefecture(wuhou)->code, 510100);
    EXPECT_EQ(PlaceProvince(wuhou).code, 510000);
    EXPECT_EQ(PlacePrefecture(MustFind(u"北京朝阳")), nullptr) << "a municipality has no prefectures";
    EXPECT_EQ(PlacePrefecture(MustFind(u"仙桃")), nullptr) << "under its province directly";
    EXPECT_EQ(PlaceParent(MustFind(u"四川")), nullptr);
    EXPECT_EQ(PlaceProvince(MustFind(u"台北")).code, 710000);
}

TEST(PlaceTable, MainlandChina) {
    struct Row {
        const char16_t* name;
        bool mainland;
        const char* note;
    };
    const Row rows[] = {
        {u"成都", true, "prefecture"},
        {u"喀什市", true, "county"},
        {u"北京", true, "municipality"},
        {u"香港", false, "Hong Kong"},
        {u"香港油尖旺", false, "a district of Hong Kong"},
        {u"澳门", false, "Macau"},
        {u"台湾", false, "Taiwan"},
        {u"高雄", false, "a city of Taiwan"},
        {u"福建金门", true, "金门县 is listed under 福建"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        EXPECT_EQ(IsMainlandChina(MustFind(r.name)), r.mainland);
    }
}

// What every lookup relies on, checked over the whole table.
TEST(PlaceTable, EveryRowIsConsistent) {
    std::set<int32_t> codes;
    size_t counties = 0;
    for (const PlaceRecord& r : PlaceRecords()) {
        SCOPED_TRACE(U8(r.name));
        if (r.level == PLACE_COUNTY) ++counties;
        if (IsForeignPlace(r)) {
            EXPECT_EQ(r.code, 0) << "a code of GB/T 2260 outside China";
            continue;
        }
        if (r.code == 0) {
            EXPECT_EQ(PlaceProvince(r).code, 710000) << "only Taiwan's places lack a code";
            continue;
        }
        EXPECT_TRUE(codes.insert(r.code).second) << "code " << r.code << " twice";
        EXPECT_EQ(r.code / 10000, PlaceProvince(r).code / 10000) << "code outside its province";
        if (const PlaceRecord* prefecture = PlacePrefecture(r); prefecture != nullptr && prefecture != &r) {
            EXPECT_EQ(r.code / 100, prefecture->code / 100) << "code outside its prefecture";
        }
    }
    // About 2,850 county-level divisions of the mainland, 18 districts of Hong Kong, 8 of Macau.
    EXPECT_GT(counties, 2800u);
    EXPECT_LT(counties, 2950u);
}

// Every place is found by its full name and by its display name, and by nothing else; a country
// of several zones is the one place its name alone does not choose, and a country of the name of
// its city (新加坡, 吉布提) finds the city.
TEST(PlaceTable, EveryRowIsFoundByItsNames) {
    for (const PlaceRecord& r : PlaceRecords()) {
        if (r.level == PLACE_COUNTRY && r.zone.empty()) continue;
        for (const std::u16string& name : {PlaceFullName(r), PlaceDisplayName(r)}) {
            SCOPED_TRACE(U8(name));
            const PlaceLookupResult result = FindPlace(name);
            const bool itsCity = r.level == PLACE_COUNTRY && result.place != nullptr &&
                                 PlaceParent(*result.place) == &r && result.place->name == r.name;
            if (!itsCity) {
                EXPECT_EQ(result.place, &r) << U8(PlaceLookupMessage(name, result));
            }
        }
    }
}

}  // namespace
}  // namespace tavrin
