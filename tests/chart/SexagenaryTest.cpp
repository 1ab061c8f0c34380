#include "chart/Sexagenary.h"

#include <gtest/gtest.h>

#include "tests/chart/ChartTestSupport.h"

namespace tavrin {
namespace {

using test::U8;

TEST(PillarText, StemAndBranchOfTheIndex) {
    EXPECT_EQ(U8(PillarText(0)), "甲子");
    EXPECT_EQ(U8(PillarText(10)), "甲戌");
    EXPECT_EQ(U8(PillarText(59)), "癸亥");
    EXPECT_EQ(U8(PillarText(60)), "甲子");
    EXPECT_EQ(U8(PillarText(-1)), "");
    EXPECT_EQ(U8(PillarText(61)), "");
}

TEST(StemBranchIndex, ReadsTheNames) {
    EXPECT_EQ(HeavenlyStemIndex(u'甲'), 0);
    EXPECT_EQ(HeavenlyStemIndex(u'庚'), 6);
    EXPECT_EQ(HeavenlyStemIndex(u'癸'), 9);
    EXPECT_EQ(HeavenlyStemIndex(u'子'), -1);
    EXPECT_EQ(EarthlyBranchIndex(u'子'), 0);
    EXPECT_EQ(EarthlyBranchIndex(u'午'), 6);
    EXPECT_EQ(EarthlyBranchIndex(u'亥'), 11);
    EXPECT_EQ(EarthlyBranchIndex(u'甲'), -1);
}

TEST(DayPillarOfDayNumber, KnownDays) {
    // 1900-01-01 (day 693596) was a 甲戌 day, 2000-01-01 (day 730120) a 戊午 day.
    EXPECT_EQ(DayPillarOfDayNumber(693596), 10);
    EXPECT_EQ(DayPillarOfDayNumber(730120), 54);
    EXPECT_EQ(DayPillarOfDayNumber(693596 + 50), 0);
}

}  // namespace
}  // namespace tavrin
