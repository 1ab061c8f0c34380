#include "chart/Clock.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ChartTestSupport.h"

namespace tavrin {
namespace {

using test::At;

TEST(Clock, ScopedClocksNestAndRestore) {
    const CScopedClock outer(At(2024, 5, 1, 8, 30));
    EXPECT_DOUBLE_EQ(CurrentDateTime().value, At(2024, 5, 1, 8, 30).value);
    {
        const CScopedClock inner(At(1992, 12, 3, 19));
        EXPECT_DOUBLE_EQ(CurrentDateTime().value, At(1992, 12, 3, 19).value);
    }
    EXPECT_DOUBLE_EQ(CurrentDateTime().value, At(2024, 5, 1, 8, 30).value);
}

TEST(Clock, SetClockInstallsAndEmptyRestoresComputerTime) {
    int32_t reads = 0;
    SetClock([&reads] {
        ++reads;
        return At(2030, 1, 1);
    });
    EXPECT_DOUBLE_EQ(CurrentDateTime().value, At(2030, 1, 1).value);
    EXPECT_EQ(reads, 1);
    SetClock({});
    const DateTimeValue now = CurrentDateTime();
    EXPECT_EQ(reads, 1);
    ASSERT_TRUE(DateTimeFields(now).has_value()) << "computer time, to the second";
    EXPECT_GE(DateTimeFields(now)->year, 2024);
    EXPECT_NEAR(now.value * 86400, std::round(now.value * 86400), 1e-3);
}

}  // namespace
}  // namespace tavrin
