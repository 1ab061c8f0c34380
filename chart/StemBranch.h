// Arithmetic on sexagenary indices (0 = 甲子 .. 59 = 癸亥): stem and branch, the pillar of a
// stem and a branch, the void branches of any pillar and the month pillars of a year stem.
#pragma once

#include <array>
#include <cstdint>

#include "chart/FiveElements.h"
#include "chart/Sexagenary.h"

namespace tavrin {

// Stem 0..9 and branch 0..11 of index i >= 0 (60 names 甲子 too).
constexpr int32_t StemOfPillar(int32_t i) { return i % STEM_COUNT; }
constexpr int32_t BranchOfPillar(int32_t i) { return i % BRANCH_COUNT; }

// The index 0..59 whose stem is stem (0..9) and branch is branch (0..11); -1 when their
// polarities differ (甲丑 names no pillar). 6 × stem − 5 × branch is stem mod 10 and branch
// mod 12 exactly when both have one parity.
constexpr int32_t PillarOfStemBranch(int32_t stem, int32_t branch) {
    if ((stem - branch) % 2 != 0) return -1;
    return ((6 * stem - 5 * branch) % SEXAGENARY_CYCLE + SEXAGENARY_CYCLE) % SEXAGENARY_CYCLE;
}

// Index i moved by steps (either sign) along the cycle, 0..59.
constexpr int32_t PillarAfter(int32_t i, int32_t steps) {
    return ((i + steps) % SEXAGENARY_CYCLE + SEXAGENARY_CYCLE) % SEXAGENARY_CYCLE;
}

// The void branches (空亡) of index i 0..60: the two branches its decade (the ten pillars
// from the 甲 that begins it) leaves out, 甲子's decade 戌亥 .. 甲寅's 子丑.
constexpr std::array<int32_t, 2> VoidBranchesOf(int32_t i) {
    const int32_t decade = i % SEXAGENARY_CYCLE / STEM_COUNT;  // 0..5
    return {10 - 2 * decade, 11 - 2 * decade};
}

// The pillar of the solar month with branch 0..11 in a year of stem 0..9 (五虎遁: a 甲 or 己
// year begins with 丙寅, 乙庚 with 戊寅, 丙辛 with 庚寅, 丁壬 with 壬寅, 戊癸 with 甲寅). The year
// runs from 寅 to 丑, so 子 and 丑 take the stems that follow 亥's.
constexpr int32_t MonthPillarOfYearStem(int32_t yearStem, int32_t branch) {
    const int32_t tigerStem = (2 * (yearStem % 5) + 2) % STEM_COUNT;  // stem of 寅
    const int32_t fromTiger = (branch - 2 + BRANCH_COUNT) % BRANCH_COUNT;  // 寅 0 .. 丑 11
    return PillarOfStemBranch((tigerStem + fromTiger) % STEM_COUNT, branch);
}

// The 三合 group of branch 0..11: 申子辰 0, 巳酉丑 1, 寅午戌 2, 亥卯未 3 (branches four apart).
constexpr int32_t BranchCombineGroup(int32_t branch) { return branch % 4; }
// The 三会 group of branch 0..11: 寅卯辰 0, 巳午未 1, 申酉戌 2, 亥子丑 3 (three neighbours from 寅).
constexpr int32_t BranchMeetingGroup(int32_t branch) { return (branch + 10) % BRANCH_COUNT / 3; }

// The pillar of the year that begins at 立春 of Gregorian year y: 1984 began a 甲子 year.
constexpr int32_t YearPillarOfYear(int32_t y) { return PillarAfter(0, (y - 1984) % SEXAGENARY_CYCLE); }

}  // namespace tavrin
