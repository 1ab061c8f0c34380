#include "chart/Spirits.h"

#include "chart/StemBranch.h"

namespace tavrin {

const std::array<std::u16string_view, SPIRIT_COUNT> SPIRIT_NAMES = {
    u"天乙贵人", u"文昌贵人", u"禄神", u"羊刃", u"太极贵人", u"金舆", u"驿马", u"桃花", u"华盖", u"将星",
    u"劫煞",     u"亡神",     u"孤辰", u"寡宿", u"红鸾",     u"天喜", u"天德贵人", u"月德贵人", u"魁罡"};

namespace {

using enum Spirit;

// A set of branches, bit b for branch b (子 = 0).
using BranchSet = uint32_t;
constexpr BranchSet Branches(std::initializer_list<int32_t> branches) {
    BranchSet set = 0;
    for (const int32_t b : branches) set |= 1u << b;
    return set;
}

// By the day stem 甲 .. 癸.
constexpr std::array<BranchSet, STEM_COUNT> TIAN_YI = {
    Branches({1, 7}), Branches({0, 8}), Branches({11, 9}), Branches({11, 9}), Branches({1, 7}),
    Branches({0, 8}), Branches({1, 7}), Branches({2, 6}),  Branches({3, 5}),  Branches({3, 5})};
constexpr std::array<int32_t, STEM_COUNT> WEN_CHANG = {5, 6, 8, 9, 8, 9, 11, 0, 2, 3};
constexpr std::array<int32_t, STEM_COUNT> LU_SHEN = {2, 3, 5, 6, 5, 6, 8, 9, 11, 0};
constexpr std::array<int32_t, STEM_COUNT> YANG_REN = {3, -1, 6, -1, 6, -1, 9, -1, 0, -1};
constexpr std::array<BranchSet, STEM_COUNT> TAI_JI = {
    Branches({0, 6}),        Branches({0, 6}),        Branches({3, 9}), Branches({3, 9}),  Branches({4, 10, 1, 7}),
    Branches({4, 10, 1, 7}), Branches({2, 11}),       Branches({2, 11}), Branches({5, 8}), Branches({5, 8})};
constexpr std::array<int32_t, STEM_COUNT> JIN_YU = {4, 5, 7, 8, 7, 8, 10, 11, 1, 2};

// By the 三合 group of the base branch: 申子辰 0, 巳酉丑 1, 寅午戌 2, 亥卯未 3.
constexpr std::array<int32_t, 4> YI_MA = {2, 11, 8, 5};
constexpr std::array<int32_t, 4> TAO_HUA = {9, 6, 3, 0};
constexpr std::array<int32_t, 4> HUA_GAI = {4, 1, 10, 7};
constexpr std::array<int32_t, 4> JIANG_XING = {0, 9, 6, 3};
constexpr std::array<int32_t, 4> JIE_SHA = {5, 2, 11, 8};
constexpr std::array<int32_t, 4> WANG_SHEN = {11, 8, 5, 2};

// By the 三会 group of the year branch: 寅卯辰 0, 巳午未 1, 申酉戌 2, 亥子丑 3.
constexpr std::array<int32_t, 4> GU_CHEN = {5, 8, 11, 2};
constexpr std::array<int32_t, 4> GUA_SU = {1, 4, 7, 10};

// 天德 by the month branch 子 .. 亥: a stem 0..9, or STEM_COUNT + a branch.
constexpr int32_t AS_BRANCH = STEM_COUNT;
constexpr std::array<int32_t, BRANCH_COUNT> TIAN_DE = {
    AS_BRANCH + 5, 6, 3, AS_BRANCH + 8, 8, 7, AS_BRANCH + 11, 0, 9, AS_BRANCH + 2, 2, 1};
// 月德 by the 三合 group of the month branch.
constexpr std::array<int32_t, 4> YUE_DE = {8, 6, 2, 0};

// 庚辰 壬辰 戊戌 庚戌.
constexpr std::array<int32_t, 4> KUI_GANG = {16, 28, 34, 46};


constexpr SpiritSet Bit(Spirit s) { return 1u << static_cast<int32_t>(s); }

// Marks spirit on every pillar whose branch is in branches.
void MarkBranches(std::array<SpiritSet, 4>& marks, const std::array<int32_t, 4>& branches, BranchSet set, Spirit s) {
    for (size_t i = 0; i < 4; ++i)
        if ((set >> branches[i]) & 1u) marks[i] |= Bit(s);
}

void MarkBranch(std::array<SpiritSet, 4>& marks, const std::array<int32_t, 4>& branches, int32_t branch, Spirit s) {
    if (branch >= 0) MarkBranches(marks, branches, 1u << branch, s);
}

}  // namespace

SpiritBase SpiritBaseOf(Spirit spirit) {
    if (spirit <= SPIRIT_JIN_YU) return SpiritBase::SPIRIT_BASE_DAY_STEM;
    if (spirit <= SPIRIT_WANG_SHEN) return SpiritBase::SPIRIT_BASE_YEAR_AND_DAY_BRANCH;
    if (spirit <= SPIRIT_TIAN_XI) return SpiritBase::SPIRIT_BASE_YEAR_BRANCH;
    if (spirit <= SPIRIT_YUE_DE) return SpiritBase::SPIRIT_BASE_MONTH_BRANCH;
    return SpiritBase::SPIRIT_BASE_DAY_PILLAR;
}

std::array<SpiritSet, 4> FindSpirits(const std::array<int32_t, 4>& pillars) {
    std::array<int32_t, 4> stems{}, branches{};
    for (size_t i = 0; i < 4; ++i) {
        stems[i] = StemOfPillar(pillars[i]);
        branches[i] = BranchOfPillar(pillars[i]);
    }
    std::array<SpiritSet, 4> marks{};
    const auto dayStem = static_cast<size_t>(stems[2]);
    MarkBranches(marks, branches, TIAN_YI[dayStem], SPIRIT_TIAN_YI);
    MarkBranch(marks, branches, WEN_CHANG[dayStem], SPIRIT_WEN_CHANG);
    MarkBranch(marks, branches, LU_SHEN[dayStem], SPIRIT_LU_SHEN);
    MarkBranch(marks, branches, YANG_REN[dayStem], SPIRIT_YANG_REN);
    MarkBranches(marks, branches, TAI_JI[dayStem], SPIRIT_TAI_JI);
    MarkBranch(marks, branches, JIN_YU[dayStem], SPIRIT_JIN_YU);

    for (const int32_t base : {branches[0], branches[2]}) {
        const auto g = static_cast<size_t>(BranchCombineGroup(base));
        MarkBranch(marks, branches, YI_MA[g], SPIRIT_YI_MA);
        MarkBranch(marks, branches, TAO_HUA[g], SPIRIT_TAO_HUA);
        MarkBranch(marks, branches, HUA_GAI[g], SPIRIT_HUA_GAI);
        MarkBranch(marks, branches, JIANG_XING[g], SPIRIT_JIANG_XING);
        MarkBranch(marks, branches, JIE_SHA[g], SPIRIT_JIE_SHA);
        MarkBranch(marks, branches, WANG_SHEN[g], SPIRIT_WANG_SHEN);
    }

    const int32_t year = branches[0];
    MarkBranch(marks, branches, GU_CHEN[static_cast<size_t>(BranchMeetingGroup(year))], SPIRIT_GU_CHEN);
    MarkBranch(marks, branches, GUA_SU[static_cast<size_t>(BranchMeetingGroup(year))], SPIRIT_GUA_SU);
    MarkBranch(marks, branches, (3 - year + BRANCH_COUNT) % BRANCH_COUNT, SPIRIT_HONG_LUAN);
    MarkBranch(marks, branches, (9 - year + BRANCH_COUNT) % BRANCH_COUNT, SPIRIT_TIAN_XI);

    const int32_t month = branches[1];
    const int32_t tianDe = TIAN_DE[static_cast<size_t>(month)];
    const int32_t yueDe = YUE_DE[static_cast<size_t>(BranchCombineGroup(month))];
    for (size_t i = 0; i < 4; ++i) {
        if (tianDe >= AS_BRANCH ? branches[i] == tianDe - AS_BRANCH : stems[i] == tianDe) marks[i] |= Bit(SPIRIT_TIAN_DE);
        if (stems[i] == yueDe) marks[i] |= Bit(SPIRIT_YUE_DE);
    }

    for (const int32_t p : KUI_GANG)
        if (pillars[2] % SEXAGENARY_CYCLE == p) marks[2] |= Bit(SPIRIT_KUI_GANG);
    return marks;
}

std::u16string_view SpiritName(Spirit spirit) {
    const auto i = static_cast<int32_t>(spirit);
    return i >= 0 && i < SPIRIT_COUNT ? SPIRIT_NAMES[static_cast<size_t>(i)] : std::u16string_view{};
}

}  // namespace tavrin
