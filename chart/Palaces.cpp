#include "chart/Palaces.h"

#include "chart/StemBranch.h"

namespace tavrin {
namespace {

// A branch numbered from 寅 = 1 to 丑 = 12, and back.
constexpr int32_t NumberFromTiger(int32_t branch) { return (branch + 10) % BRANCH_COUNT + 1; }
constexpr int32_t BranchOfTigerNumber(int32_t number) { return (number + 1) % BRANCH_COUNT; }

}  // namespace

int32_t TaiYuanPillar(int32_t monthPillar) {
    return PillarOfStemBranch((StemOfPillar(monthPillar) + 1) % STEM_COUNT,
                              (BranchOfPillar(monthPillar) + 3) % BRANCH_COUNT);
}

int32_t TaiXiPillar(int32_t dayPillar) {
    // Combining stems lie five apart; combining branches sum to 1 (mod 12).
    return PillarOfStemBranch((StemOfPillar(dayPillar) + 5) % STEM_COUNT,
                              (13 - BranchOfPillar(dayPillar)) % BRANCH_COUNT);
}

int32_t MingGongPillar(int32_t yearPillar, int32_t monthPillar, int32_t hourPillar) {
    const int32_t sum = NumberFromTiger(BranchOfPillar(monthPillar)) + NumberFromTiger(BranchOfPillar(hourPillar));  // 2..24
    const int32_t palace = (sum < 14 ? 14 : 26) - sum;  // 1..12
    return MonthPillarOfYearStem(StemOfPillar(yearPillar), BranchOfTigerNumber(palace));
}

int32_t ShenGongPillar(int32_t yearPillar, int32_t monthPillar, int32_t hourPillar) {
    int32_t palace = NumberFromTiger(BranchOfPillar(monthPillar)) + BranchOfPillar(hourPillar) + 1;  // 2..24
    if (palace > 12) palace -= 12;  // 1..12
    return MonthPillarOfYearStem(StemOfPillar(yearPillar), BranchOfTigerNumber(palace));
}

}  // namespace tavrin
