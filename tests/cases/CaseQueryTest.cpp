// The case a line casts and the options that cast it again.
#include <string>

#include <gtest/gtest.h>

#include "cases/CaseQuery.h"
#include "place/PlaceLookup.h"

namespace tavrin {
namespace {

// Only the front of the line can give a name: 张三 after a date is not picked up, and a gender word
// or digits in first place leave the name empty. The ideographic space ends a name just as an
// ASCII space does.
TEST(CaseQuery, NameFromLine) {
    struct Row {
        const char* note;
        std::string line;
        std::string name;
    };
    const Row rows[] = {
        {"a name before the gender word", "张三 男 1992年12月3日19点", "张三"},
        {"leading spaces, an ideographic space after", "  李四　女 1990年5月1日", "李四"},
        {"the gender word first", "男 1992年12月3日19点", ""},
        {"a date first", "1992年12月3日19点 张三", ""},
        {"a digit string", "19921203", ""},
        {"a name in Latin letters", "Anna female 1990-05-01", "Anna"},
        {"nothing", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(NameFromLine(row.line), row.name);
    }
}

TEST(CaseQuery, ACaseKeepsWhatTheLineReadAndItsOptions) {
    QueryOptions options;
    // The value counts days from 1899-12-30, and the half is noon.
    options.now = DateTimeValue{46373.5, DateTimeStatus::Valid};  // 2026-12-17 12:00
    options.ziHour = ZiHourSchool::ZI_SPLIT;
    options.terms = TermSource::TERMS_PRECISE;
    // The record holds normalised text, not the words of the line: 男 becomes "male", a bare hour
    // gets its minutes and seconds, and the options become their names.
    const CaseRecord record = CaseFromLine("张三 男 1992年12月3日19点", options);
    EXPECT_EQ(record.name, "张三");
    EXPECT_EQ(record.gender, "male");
    EXPECT_EQ(record.birth, "1992-12-03 19:00:00");
    // The pillars of 1992-12-03 19:00: year 壬申, month 辛亥 (after 立冬), day 癸丑, hour 壬戌.
    EXPECT_EQ(record.pillars, "壬申年 辛亥月 癸丑日 壬戌时");
    EXPECT_EQ(record.options.terms, "precise");
    EXPECT_EQ(record.options.ziHour, "split");

    // A line without a readable birth still returns a record; its empty birth and pillars are what
    // tell it apart.
    const CaseRecord none = CaseFromLine("abc", options);
    EXPECT_EQ(none.pillars, "");
    EXPECT_EQ(none.birth, "");
}

TEST(CaseQuery, OptionsRoundTrip) {
    QueryOptions options;
    options.terms = TermSource::TERMS_PRECISE;
    options.ziHour = ZiHourSchool::ZI_SAME_DAY;
    options.chinaSummerTime = true;
    options.placeSummerTime = false;
    options.linePlace = false;
    // Looked up by a short form, but stored below as the full name 四川省成都市. That stored name must
    // lead back to the same table entry, as the pointer comparison further down requires.
    options.place = FindPlace(u"四川成都").place;
    options.longitude = 103.5;
    // With a null place the pointer comparison after the round trip could pass on two nulls and
    // show nothing.
    ASSERT_NE(options.place, nullptr);
    const CaseOptions stored = CaseOptionsOf(options);
    // CaseOptions is filled by position here and in the rows below, so a change in the order of
    // its fields has to be followed in both.
    EXPECT_EQ(stored, (CaseOptions{"precise", "same-day", true, false, false, "四川省成都市", 103.5}));
    QueryOptions back;
    std::string error;
    ASSERT_TRUE(QueryOptionsOf(stored, back, error)) << error;
    EXPECT_EQ(back.terms, options.terms);
    EXPECT_EQ(back.ziHour, options.ziHour);
    EXPECT_EQ(back.chinaSummerTime, true);
    EXPECT_EQ(back.placeSummerTime, false);
    EXPECT_EQ(back.linePlace, false);
    EXPECT_EQ(back.place, options.place);
    EXPECT_EQ(back.longitude, std::optional<double>(103.5));

    struct Row {
        const char* note;
        CaseOptions stored;
    };
    // Each row carries one name that cannot be resolved, and that alone must make the whole
    // conversion fail.
    const Row bad[] = {
        {"an unknown term source", {"ephemeris", "next-day", false, true, true, "", std::nullopt}},
        {"an unknown school", {"formula", "midnight", false, true, true, "", std::nullopt}},
        {"a place the table does not hold", {"formula", "next-day", false, true, true, "亚特兰蒂斯", std::nullopt}},
    };
    for (const Row& row : bad) {
        SCOPED_TRACE(row.note);
        QueryOptions query;
        EXPECT_FALSE(QueryOptionsOf(row.stored, query, error));
    }
}

}  // namespace
}  // namespace tavrin
