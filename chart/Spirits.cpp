#include "chart/Spirits.h"

#include "chart/FiveElements.h"
#include "chart/Nayin.h"
#include "chart/StemBranch.h"

namespace tavrin {

const std::array<std::u16string_view, SPIRIT_COUNT> SPIRIT_NAMES = {
    u"天乙贵人", u"文昌贵人", u"禄神", u"羊刃", u"太极贵人", u"金舆", u"驿马", u"桃花", u"华盖", u"将星",
    u"劫煞",     u"亡神",     u"孤辰", u"寡宿", u"红鸾",     u"天喜", u"天德贵人", u"月德贵人", u"魁罡",
    u"天德合",   u"月德合",   u"天医", u"国印贵人", u"福星贵人", u"学堂", u"天厨贵人", u"红艳", u"飞刃",
    u"灾煞",     u"阴差阳错", u"十恶大败", u"孤鸾", u"金神", u"天赦", u"词馆", u"元辰", u"勾绞", u"天罗地网",
    u"童子"};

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

// 天德合 by the month branch 子 .. 亥, as 天德: a stem, or AS_BRANCH + a branch.
constexpr std::array<int32_t, BRANCH_COUNT> TIAN_DE_HE = {
    AS_BRANCH + 8, 1, 8, AS_BRANCH + 5, 3, 2, AS_BRANCH + 2, 5, 4, AS_BRANCH + 11, 7, 6};
// 月德合 by the 三合 group of the month branch: 申子辰 丁, 巳酉丑 乙, 寅午戌 辛, 亥卯未 己.
constexpr std::array<int32_t, 4> YUE_DE_HE = {3, 1, 7, 5};

// By the day stem 甲 .. 癸.
constexpr std::array<int32_t, STEM_COUNT> GUO_YIN = {10, 11, 1, 2, 1, 2, 4, 5, 7, 8};
constexpr std::array<BranchSet, STEM_COUNT> FU_XING = {
    Branches({2, 0}), Branches({1, 3}), Branches({2, 0}), Branches({11}), Branches({8}),
    Branches({7}),    Branches({6}),    Branches({5}),    Branches({4}),  Branches({1, 3})};
constexpr std::array<int32_t, STEM_COUNT> XUE_TANG = {11, 6, 2, 9, 2, 9, 5, 0, 8, 3};
constexpr std::array<int32_t, STEM_COUNT> TIAN_CHU = {5, 6, 5, 6, 8, 9, 11, 0, 2, 3};
constexpr std::array<int32_t, STEM_COUNT> HONG_YAN = {6, 8, 2, 7, 4, 4, 10, 9, 0, 8};
constexpr std::array<int32_t, STEM_COUNT> FEI_REN = {9, -1, 0, -1, 0, -1, 3, -1, 6, -1};

// By the 三合 group of the base branch, as 驿马: opposite the 将星.
constexpr std::array<int32_t, 4> ZAI_SHA = {6, 3, 0, 9};

// Day pillars.
constexpr std::array<int32_t, 12> YIN_CHA_YANG_CUO = {12, 13, 14, 27, 28, 29, 42, 43, 44, 57, 58, 59};
constexpr std::array<int32_t, 10> SHI_E_DA_BAI = {40, 41, 32, 23, 34, 25, 16, 17, 8, 59};
constexpr std::array<int32_t, 8> GU_LUAN = {50, 41, 42, 53, 54, 44, 47, 48};
constexpr std::array<int32_t, 3> JIN_SHEN = {1, 5, 9};
// 天赦 by the season of the month branch: 寅卯辰 戊寅, 巳午未 甲午, 申酉戌 戊申, 亥子丑 甲子.
constexpr std::array<int32_t, 4> TIAN_SHE = {14, 30, 44, 0};

// 词馆 by the day stem 甲 .. 癸: the branch only.
constexpr std::array<int32_t, STEM_COUNT> CI_GUAN = {2, 3, 5, 6, 5, 6, 8, 9, 11, 10};
// 童子 by the season of the month branch (寅卯辰 0 .. 亥子丑 3) and by the year's 纳音 element.
constexpr std::array<BranchSet, 4> TONG_ZI_BY_SEASON = {Branches({2, 0}), Branches({3, 7, 4}), Branches({2, 0}),
                                                        Branches({3, 7, 4})};
// wood, fire, earth, metal, water
constexpr std::array<BranchSet, 5> TONG_ZI_BY_NAYIN = {Branches({6, 3}), Branches({9, 10}), Branches({4, 5}),
                                                       Branches({6, 3}), Branches({9, 10})};
// 天罗地网 by the year's 纳音 element: fire 戌亥, earth and water 辰巳.
constexpr std::array<BranchSet, 5> TIAN_LUO_DI_WANG = {0, Branches({10, 11}), Branches({4, 5}), 0, Branches({4, 5})};


constexpr SpiritSet Bit(Spirit s) { return SpiritSet{1} << static_cast<int32_t>(s); }

constexpr std::array<SpiritBase, SPIRIT_COUNT> SPIRIT_BASES = [] {
    using enum SpiritBase;
    std::array<SpiritBase, SPIRIT_COUNT> bases{};
    for (int32_t s = 0; s < SPIRIT_COUNT; ++s) {
        const auto spirit = static_cast<Spirit>(s);
        SpiritBase& base = bases[static_cast<size_t>(s)];
        if (spirit <= SPIRIT_JIN_YU) base = SPIRIT_BASE_DAY_STEM;
        else if (spirit <= SPIRIT_WANG_SHEN) base = SPIRIT_BASE_YEAR_AND_DAY_BRANCH;
        else if (spirit <= SPIRIT_TIAN_XI) base = SPIRIT_BASE_YEAR_BRANCH;
        else if (spirit <= SPIRIT_YUE_DE) base = SPIRIT_BASE_MONTH_BRANCH;
        else if (spirit == SPIRIT_KUI_GANG) base = SPIRIT_BASE_DAY_PILLAR;
        else if (spirit <= SPIRIT_TIAN_YI_DOCTOR) base = SPIRIT_BASE_MONTH_BRANCH;
        else if (spirit <= SPIRIT_FEI_REN) base = SPIRIT_BASE_DAY_STEM;
        else if (spirit == SPIRIT_ZAI_SHA) base = SPIRIT_BASE_YEAR_AND_DAY_BRANCH;
        else if (spirit <= SPIRIT_GU_LUAN) base = SPIRIT_BASE_DAY_PILLAR;
        else if (spirit == SPIRIT_JIN_SHEN) base = SPIRIT_BASE_DAY_AND_HOUR_PILLAR;
        else if (spirit == SPIRIT_TIAN_SHE) base = SPIRIT_BASE_DAY_PILLAR_BY_SEASON;
        else if (spirit == SPIRIT_CI_GUAN) base = SPIRIT_BASE_DAY_STEM;
        else if (spirit <= SPIRIT_GOU_JIAO) base = SPIRIT_BASE_YEAR_BRANCH_AND_GENDER;
        else if (spirit == SPIRIT_TIAN_LUO_DI_WANG) base = SPIRIT_BASE_YEAR_NAYIN;
        else base = SPIRIT_BASE_SEASON_AND_YEAR_NAYIN;
    }
    return bases;
}();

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
    const auto s = static_cast<int32_t>(spirit);
    return s >= 0 && s < SPIRIT_COUNT ? SPIRIT_BASES[static_cast<size_t>(s)] : SpiritBase::SPIRIT_BASE_DAY_STEM;
}

std::array<SpiritSet, 4> FindSpirits(const std::array<int32_t, 4>& pillars, Gender gender) {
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
    MarkBranch(marks, branches, GUO_YIN[dayStem], SPIRIT_GUO_YIN);
    MarkBranches(marks, branches, FU_XING[dayStem], SPIRIT_FU_XING);
    MarkBranch(marks, branches, XUE_TANG[dayStem], SPIRIT_XUE_TANG);
    MarkBranch(marks, branches, TIAN_CHU[dayStem], SPIRIT_TIAN_CHU);
    MarkBranch(marks, branches, HONG_YAN[dayStem], SPIRIT_HONG_YAN);
    MarkBranch(marks, branches, FEI_REN[dayStem], SPIRIT_FEI_REN);

    for (const int32_t base : {branches[0], branches[2]}) {
        const auto g = static_cast<size_t>(BranchCombineGroup(base));
        MarkBranch(marks, branches, YI_MA[g], SPIRIT_YI_MA);
        MarkBranch(marks, branches, TAO_HUA[g], SPIRIT_TAO_HUA);
        MarkBranch(marks, branches, HUA_GAI[g], SPIRIT_HUA_GAI);
        MarkBranch(marks, branches, JIANG_XING[g], SPIRIT_JIANG_XING);
        MarkBranch(marks, branches, JIE_SHA[g], SPIRIT_JIE_SHA);
        MarkBranch(marks, branches, WANG_SHEN[g], SPIRIT_WANG_SHEN);
        MarkBranch(marks, branches, ZAI_SHA[g], SPIRIT_ZAI_SHA);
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
    const int32_t tianDeHe = TIAN_DE_HE[static_cast<size_t>(month)];
    const int32_t yueDeHe = YUE_DE_HE[static_cast<size_t>(BranchCombineGroup(month))];
    for (size_t i = 0; i < 4; ++i) {
        if (tianDeHe >= AS_BRANCH ? branches[i] == tianDeHe - AS_BRANCH : stems[i] == tianDeHe)
            marks[i] |= Bit(SPIRIT_TIAN_DE_HE);
        if (stems[i] == yueDeHe) marks[i] |= Bit(SPIRIT_YUE_DE_HE);
    }
    MarkBranch(marks, branches, (month + BRANCH_COUNT - 1) % BRANCH_COUNT, SPIRIT_TIAN_YI_DOCTOR);

    const int32_t day = pillars[2] % SEXAGENARY_CYCLE;
    const int32_t hour = pillars[3] % SEXAGENARY_CYCLE;
    const auto markDay = [&](auto list, Spirit s) {
        for (const int32_t p : list)
            if (day == p) marks[2] |= Bit(s);
    };
    markDay(KUI_GANG, SPIRIT_KUI_GANG);
    markDay(YIN_CHA_YANG_CUO, SPIRIT_YIN_CHA_YANG_CUO);
    markDay(SHI_E_DA_BAI, SPIRIT_SHI_E_DA_BAI);
    markDay(GU_LUAN, SPIRIT_GU_LUAN);
    markDay(JIN_SHEN, SPIRIT_JIN_SHEN);
    for (const int32_t p : JIN_SHEN)
        if (hour == p) marks[3] |= Bit(SPIRIT_JIN_SHEN);
    // The season of the month branch: 寅卯辰 spring 0 .. 亥子丑 winter 3.
    if (day == TIAN_SHE[static_cast<size_t>(BranchMeetingGroup(month))]) marks[2] |= Bit(SPIRIT_TIAN_SHE);

    MarkBranch(marks, branches, CI_GUAN[dayStem], SPIRIT_CI_GUAN);
    // 阳男阴女 count on from the year's opposite, 阴男阳女 back.
    const bool yangYear = IsYangStem(stems[0]);
    const bool forward = yangYear == (gender == Gender::GENDER_MALE);
    const int32_t opposite = (year + 6) % BRANCH_COUNT;
    MarkBranch(marks, branches, (opposite + (forward ? 1 : BRANCH_COUNT - 1)) % BRANCH_COUNT, SPIRIT_YUAN_CHEN);
    MarkBranch(marks, branches, (year + 3) % BRANCH_COUNT, SPIRIT_GOU_JIAO);
    MarkBranch(marks, branches, (year + BRANCH_COUNT - 3) % BRANCH_COUNT, SPIRIT_GOU_JIAO);
    const auto nayin = static_cast<size_t>(NayinElement(pillars[0] % SEXAGENARY_CYCLE));
    MarkBranches(marks, branches, TIAN_LUO_DI_WANG[nayin], SPIRIT_TIAN_LUO_DI_WANG);
    const BranchSet tongZi = TONG_ZI_BY_SEASON[static_cast<size_t>(BranchMeetingGroup(month))] | TONG_ZI_BY_NAYIN[nayin];
    for (size_t i = 2; i < 4; ++i)
        if ((tongZi >> branches[i]) & 1u) marks[i] |= Bit(SPIRIT_TONG_ZI);
    return marks;
}

std::u16string_view SpiritBaseChars(Spirit spirit, const std::array<int32_t, 4>& pillars, size_t at) {
    using enum SpiritBase;
    if (at >= 4) return {};
    const int32_t branch = BranchOfPillar(pillars[at]);
    switch (SpiritBaseOf(spirit)) {
        case SPIRIT_BASE_DAY_STEM:
        case SPIRIT_BASE_DAY_PILLAR: return u"日";
        case SPIRIT_BASE_YEAR_BRANCH:
        case SPIRIT_BASE_YEAR_BRANCH_AND_GENDER:
        case SPIRIT_BASE_YEAR_NAYIN: return u"年";
        case SPIRIT_BASE_MONTH_BRANCH:
        case SPIRIT_BASE_DAY_PILLAR_BY_SEASON: return u"月";
        case SPIRIT_BASE_DAY_AND_HOUR_PILLAR: return at == 3 ? u"时" : u"日";
        case SPIRIT_BASE_YEAR_AND_DAY_BRANCH: {
            // The spirit of each base alone: 驿马 .. 灾煞 read from that branch's 三合 group.
            const auto gives = [&](int32_t base) {
                const auto g = static_cast<size_t>(BranchCombineGroup(base));
                switch (spirit) {
                    case SPIRIT_YI_MA: return YI_MA[g] == branch;
                    case SPIRIT_TAO_HUA: return TAO_HUA[g] == branch;
                    case SPIRIT_HUA_GAI: return HUA_GAI[g] == branch;
                    case SPIRIT_JIANG_XING: return JIANG_XING[g] == branch;
                    case SPIRIT_JIE_SHA: return JIE_SHA[g] == branch;
                    case SPIRIT_WANG_SHEN: return WANG_SHEN[g] == branch;
                    default: return ZAI_SHA[g] == branch;
                }
            };
            const bool year = gives(BranchOfPillar(pillars[0]));
            const bool day = gives(BranchOfPillar(pillars[2]));
            return year && day ? u"年日" : year ? u"年" : u"日";
        }
        case SPIRIT_BASE_SEASON_AND_YEAR_NAYIN: {
            const bool season = (TONG_ZI_BY_SEASON[static_cast<size_t>(BranchMeetingGroup(BranchOfPillar(pillars[1])))] >> branch) & 1u;
            const bool nayin = (TONG_ZI_BY_NAYIN[static_cast<size_t>(NayinElement(pillars[0] % SEXAGENARY_CYCLE))] >> branch) & 1u;
            return season && nayin ? u"月年" : season ? u"月" : u"年";
        }
    }
    return {};
}

std::u16string_view SpiritName(Spirit spirit) {
    const auto i = static_cast<int32_t>(spirit);
    return i >= 0 && i < SPIRIT_COUNT ? SPIRIT_NAMES[static_cast<size_t>(i)] : std::u16string_view{};
}

}  // namespace tavrin
