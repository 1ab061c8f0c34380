#include "place/PlaceLookup.h"

#include <gtest/gtest.h>

#include <vector>

#include "PlaceTestSupport.h"

namespace tavrin {
namespace {

using test::U8;

// Places outside China by the names users write: the zone of what each finds.
TEST(FindPlace, FindsPlacesAbroad) {
    struct Row {
        const char16_t* name;
        const char* zone;
        PlaceLevel level;
        const char* note;
    };
    const Row rows[] = {
        {u"纽约", "America/New_York", PLACE_CITY, "the city of a zone"},
        {u"美国纽约", "America/New_York", PLACE_CITY, "after its country"},
        {u"New York", "America/New_York", PLACE_CITY, "English"},
        {u"new york", "America/New_York", PLACE_CITY, "English in lower case"},
        {u"NEWYORK", "America/New_York", PLACE_CITY, "without the space"},
        {u"紐約", "America/New_York", PLACE_CITY, "traditional"},
        {u"美國紐約", "America/New_York", PLACE_CITY, "traditional after its country"},
        {u"吉隆坡", "Asia/Kuala_Lumpur", PLACE_CITY, "Kuala Lumpur"},
        {u"温哥华", "America/Vancouver", PLACE_CITY, "Vancouver"},
        {u"Kolkata", "Asia/Kolkata", PLACE_CITY, "ICU's Asia/Calcutta, the database's Asia/Kolkata"},
        {u"新加坡", "Asia/Singapore", PLACE_CITY, "the city, not the country of the same name"},
        {u"日本", "Asia/Tokyo", PLACE_COUNTRY, "a country of one zone"},
        {u"英国", "Europe/London", PLACE_COUNTRY, "a country of one zone"},
        {u"United Kingdom", "Europe/London", PLACE_COUNTRY, "in English"},
        {u"休斯敦", "America/Chicago", PLACE_CITY, "a city no zone is named after"},
        {u"Houston", "America/Chicago", PLACE_CITY, "the same in English"},
        {u"槟城", "Asia/Kuala_Lumpur", PLACE_CITY, "Penang's George Town"},
        {u"蒙特利尔", "America/Toronto", PLACE_CITY, "the zone its old one links to"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const PlaceLookupResult result = FindPlace(r.name);
        ASSERT_EQ(result.status, PlaceLookupStatus::Found) << U8(r.name);
        EXPECT_EQ(result.place->zone, r.zone) << U8(r.name);
        EXPECT_EQ(result.place->level, r.level) << U8(r.name);
    }
}

TEST(FindPlace, CountryOfSeveralZonesAsksForTheCity) {
    const PlaceLookupResult result = FindPlace(u"美国");
    ASSERT_EQ(result.status, PlaceLookupStatus::Ambiguous);
    EXPECT_EQ(result.candidates.size(), 29u) << "the 29 location zones of the United States in ICU 72";
    const std::u16string message = PlaceLookupMessage(u"美国", result);
    EXPECT_TRUE(message.starts_with(u"地名“美国”有29处：美国纽约、美国底特律、")) << U8(message);
    EXPECT_TRUE(message.ends_with(u"，请写城市名，如“纽约”")) << U8(message);
}

// GB/T 2260 codes of what each name finds.
TEST(FindPlace, FindsOnePlace) {
    struct Row {
        const char16_t* name;
        int32_t code;
        const char* note;
    };
    const Row rows[] = {
        {u"成都", 510100, "short name of a prefecture-level city"},
        {u"成都市", 510100, "official name"},
        {u"四川成都", 510100, "qualified by the province's short name"},
        {u"四川省成都市", 510100, "both official"},
        {u"四川 成都", 510100, "a space between"},
        {u"\u3000成都\u3000", 510100, "full-width spaces around"},
        {u"成都武侯", 510107, "a district qualified by its city"},
        {u"四川成都武侯区", 510107, "province, city and district"},
        {u"辽宁朝阳", 211300, "朝阳市 of 辽宁 and its 朝阳县: the city is meant"},
        {u"朝阳市", 211300, "the suffix tells"},
        {u"朝阳县", 211321, "the county of 辽宁"},
        {u"吉林朝阳", 220104, "the district of 长春"},
        {u"北京朝阳", 110105, "the district of 北京"},
        {u"喀什", 653100, "喀什地区 and its 喀什市: the prefecture"},
        {u"喀什市", 653101, "the county-level city by its suffix"},
        {u"吉林市", 220200, "the city, not the province"},
        {u"吉林省", 220000, "the province"},
        {u"阿坝", 513200, "autonomous prefecture without its nationalities and suffix"},
        {u"阿坝藏族羌族自治州", 513200, "in full"},
        {u"龙胜", 450328, "龙胜各族自治县"},
        {u"神农架", 429021, "林区 is the suffix"},
        {u"万柏林", 140109, "万柏林区: 林 is part of the name"},
        {u"湖北仙桃", 429004, "a city its province administers directly"},
        {u"锡林郭勒", 152500, "league"},
        {u"正蓝旗", 152530, "banner"},
        {u"内蒙古", 150000, "autonomous region"},
        {u"新疆", 650000, "autonomous region without 维吾尔"},
        {u"澳门", 820000, "special region"},
        {u"沙县", 350405, "沙县区: the short name keeps 县"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const PlaceLookupResult result = FindPlace(r.name);
        ASSERT_EQ(result.status, PlaceLookupStatus::Found) << U8(r.name);
        EXPECT_EQ(result.place->code, r.code) << U8(r.name);
        EXPECT_EQ(PlaceLookupMessage(r.name, result), u"");
    }
}

TEST(FindPlace, AmbiguousNameListsItsCandidates) {
    struct Row {
        const char16_t* name;
        std::vector<int32_t> codes;
        const char* message;
        const char* note;
    };
    const Row rows[] = {
        {u"朝阳", {110105, 211300, 220104},
         "地名“朝阳”有3处：北京市朝阳区、辽宁省朝阳市、吉林省长春市朝阳区，请加上省名或市名，如“北京朝阳区”",
         "three provinces; 辽宁's 朝阳县 folds into its city"},
        {u"朝阳区", {110105, 220104},
         "地名“朝阳区”有2处：北京市朝阳区、吉林省长春市朝阳区，请加上省名或市名，如“北京朝阳区”",
         "with the suffix"},
        {u"吉林", {220000, 220200},
         "地名“吉林”有2处：吉林省、吉林省吉林市，请加上省名或市名，如“吉林省”",
         "a province and its own city"},
        {u"海南", {150303, 460000, 632500},
         "地名“海南”有3处：内蒙古自治区乌海市海南区、海南省、青海省海南藏族自治州，请加上省名或市名，如“内蒙古乌海海南区”",
         "a district, a province and a prefecture"},
        {u"河北新华", {130105, 130902},
         "地名“河北新华”有2处：河北省石家庄市新华区、河北省沧州市新华区，请加上省名或市名，如“河北石家庄新华区”",
         "the province is not enough"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const PlaceLookupResult result = FindPlace(r.name);
        ASSERT_EQ(result.status, PlaceLookupStatus::Ambiguous) << U8(r.name);
        EXPECT_EQ(result.place, nullptr);
        std::vector<int32_t> codes;
        for (const PlaceRecord* p : result.candidates) codes.push_back(p->code);
        EXPECT_EQ(codes, r.codes);
        EXPECT_EQ(U8(PlaceLookupMessage(r.name, result)), r.message);
    }
}

TEST(FindPlace, UnknownNameIsAClearError) {
    struct Row {
        const char16_t* name;
        const char* message;
        const char* note;
    };
    const Row rows[] = {
        {u"火星", "未找到地名“火星”，请写省、市或县的名称，如“四川成都”", "no such place"},
        {u"四川朝阳", "未找到地名“四川朝阳”，请写省、市或县的名称，如“四川成都”", "a province that has no 朝阳"},
        {u"成都四川", "未找到地名“成都四川”，请写省、市或县的名称，如“四川成都”", "qualifier after the name"},
        {u"武侯成都", "未找到地名“武侯成都”，请写省、市或县的名称，如“四川成都”", "city after its district"},
        {u"成", "未找到地名“成”，请写省、市或县的名称，如“四川成都”", "a part of a name"},
        {u"成都成都", "未找到地名“成都成都”，请写省、市或县的名称，如“四川成都”", "the city as its own qualifier"},
        {u"", "未找到地名“”，请写省、市或县的名称，如“四川成都”", "empty"},
        {u"   ", "未找到地名“”，请写省、市或县的名称，如“四川成都”", "only spaces"},
        {u"Chengdu", "未找到地名“Chengdu”，请写省、市或县的名称，如“四川成都”", "Latin letters"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const PlaceLookupResult result = FindPlace(r.name);
        EXPECT_EQ(result.status, PlaceLookupStatus::Unknown);
        EXPECT_EQ(result.place, nullptr);
        EXPECT_TRUE(result.candidates.empty());
        EXPECT_EQ(U8(PlaceLookupMessage(r.name, result)), r.message);
    }
}

TEST(FindPlace, OddTextNeverBreaksIt) {
    const std::u16string odd[] = {
        std::u16string(100000, u'成'),
        std::u16string(u"\xD800\xDC00\xD800"),
        std::u16string(3, u'\0'),
        u"四川省四川省成都市",
    };
    for (const std::u16string& text : odd) {
        EXPECT_EQ(FindPlace(text).status, PlaceLookupStatus::Unknown);
    }
}

}  // namespace
}  // namespace tavrin
