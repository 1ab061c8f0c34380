#include "place/PlaceInLine.h"

#include <gtest/gtest.h>

#include <string>

#include "base/Utf.h"

namespace tavrin {
namespace {

// Whole birth lines and the place each names: the display name of a place found, "ambiguous"
// with the number of places, or "" for none.
TEST(PlaceInLine, FindsTheBirthplaceAsAWholeWord) {
    struct Row {
        const char* line;
        std::string expected;
        const char* note;
    };
    const Row rows[] = {
        {"张三 男 1992年12月3日19点 四川成都", "四川成都", "between spaces after the date"},
        {"张三 男 1992年12月3日19点四川成都", "四川成都", "directly after the time"},
        {"张三 男 1992年12月3日19点 四川成都人", "四川成都", "the longest run that names a place"},
        {"张三 男 1992年12月3日19点 出生于上海", "上海", "after 出生于"},
        {"张三 男 生于杭州 1992年12月3日", "浙江杭州", "after 生于, before the date"},
        {"张三 男 1992年12月3日19点 出生地：广东省广州市天河区", "广东广州天河区", "after 出生地 with its suffixes"},
        {"张三 男 1992年12月3日19点，成都市", "四川成都", "after punctuation, with 市"},
        {"张三 男 1992年12月3日19点 臺北", "台湾台北", "traditional characters"},
        {"张三 男 1992年12月3日19点 澳門", "澳门", "澳門"},
        {"张三 男 1992年12月3日19点 新疆", "新疆", "a province alone"},
        {"张三 男 1992年12月3日19点 朝阳", "ambiguous 3", "an ambiguous name"},
        {"李永康 男 1992年12月3日19点", "", "a person, not 永康"},
        {"永康 男 1992年12月3日19点", "", "the first word is the name"},
        {"张三 男 1992年12月3日19点 籍贯四川成都", "", "籍贯 is no birthplace"},
        {"张三 男 1992年12月3日19点 籍贯：四川成都", "", "籍贯 with a colon"},
        {"王五 女 出生于 1904年2月16日", "", "a label before the date names nothing"},
        {"张三 男 1992年12月3日19点 你好世界", "", "an unknown word stays ignored"},
        {"", "", "the empty line"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.line) + " / " + row.note);
        const LinePlace found = FindPlaceInLine(Utf8ToUtf16(row.line));
        std::string got;
        if (found.result.status == PlaceLookupStatus::Found) got = Utf16ToUtf8(PlaceDisplayName(*found.result.place));
        if (found.result.status == PlaceLookupStatus::Ambiguous) {
            got = "ambiguous " + std::to_string(found.result.candidates.size());
        }
        EXPECT_EQ(got, row.expected);
    }
}

TEST(PlaceInLine, ProvincesAloneAreCoarseAndMunicipalitiesAreNot) {
    for (const char* name : {"四川", "新疆", "广西"}) {
        SCOPED_TRACE(name);
        const PlaceLookupResult found = FindPlace(Utf8ToUtf16(name));
        ASSERT_EQ(found.status, PlaceLookupStatus::Found);
        EXPECT_TRUE(IsCoarsePlace(*found.place));
    }
    for (const char* name : {"上海", "北京", "澳门", "四川成都"}) {
        SCOPED_TRACE(name);
        const PlaceLookupResult found = FindPlace(Utf8ToUtf16(name));
        ASSERT_EQ(found.status, PlaceLookupStatus::Found);
        EXPECT_FALSE(IsCoarsePlace(*found.place));
    }
}

}  // namespace
}  // namespace tavrin
