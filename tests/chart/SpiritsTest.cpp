#include "chart/Spirits.h"

#include <gtest/gtest.h>

#include <string>

#include "chart/StemBranch.h"
#include "tests/chart/SheetTestSupport.h"

namespace tavrin {
namespace {

using test::BranchIndex;
using test::Pillar;
using test::PillarChars;
using test::StemIndex;
using test::U8;

std::string Names(SpiritSet set) {
    std::string text;
    for (int32_t s = 0; s < SPIRIT_COUNT; ++s)
        if (HasSpirit(set, static_cast<Spirit>(s))) text += (text.empty() ? "" : " ") + U8(SPIRIT_NAMES[static_cast<size_t>(s)]);
    return text;
}

// A pillar with this branch and a stem of its polarity.
int32_t WithBranch(int32_t branch) { return PillarOfStemBranch(branch % 2, branch); }

// The branches (as characters) on which spirit stands in the hour pillar, over all twelve
// hour branches, for the other three pillars given.
std::u16string HourBranchesWith(Spirit spirit, int32_t year, int32_t month, int32_t day) {
    std::u16string branches;
    for (int32_t b = 0; b < 12; ++b)
        if (HasSpirit(FindSpirits({year, month, day, WithBranch(b)}, Gender::GENDER_MALE)[3], spirit)) branches += BRANCH_NAMES[static_cast<size_t>(b)];
    return branches;
}

TEST(Spirits, ByTheDayStem) {
    // 甲戊庚牛羊, 乙己鼠猴乡, 丙丁猪鸡位, 壬癸兔蛇藏, 六辛逢马虎 (天乙); 甲乙巳午报君知, 丙戊申宫丁己鸡, 庚猪
    // 辛鼠壬逢虎, 癸人见卯 (文昌); 禄 at the stem's 临官, 羊刃 at a yang stem's 帝旺; 甲乙子午, 丙丁卯酉, 戊己
    // 辰戌丑未, 庚辛寅亥, 壬癸巳申 (太极); 金舆 two past the 禄. Branches in the order 子 .. 亥.
    struct Row {
        Spirit spirit;
        std::array<std::u16string_view, 10> byStem;  // 甲 .. 癸
    };
    using enum Spirit;
    const Row rows[] = {
        {SPIRIT_TIAN_YI, {u"丑未", u"子申", u"酉亥", u"酉亥", u"丑未", u"子申", u"丑未", u"寅午", u"卯巳", u"卯巳"}},
        {SPIRIT_WEN_CHANG, {u"巳", u"午", u"申", u"酉", u"申", u"酉", u"亥", u"子", u"寅", u"卯"}},
        {SPIRIT_LU_SHEN, {u"寅", u"卯", u"巳", u"午", u"巳", u"午", u"申", u"酉", u"亥", u"子"}},
        {SPIRIT_YANG_REN, {u"卯", u"", u"午", u"", u"午", u"", u"酉", u"", u"子", u""}},
        {SPIRIT_TAI_JI, {u"子午", u"子午", u"卯酉", u"卯酉", u"丑辰未戌", u"丑辰未戌", u"寅亥", u"寅亥", u"巳申", u"巳申"}},
        {SPIRIT_JIN_YU, {u"辰", u"巳", u"未", u"申", u"未", u"申", u"戌", u"亥", u"丑", u"寅"}},
        // 甲戌 乙亥 丙丑 丁寅 戊丑 己寅 庚辰 辛巳 壬未 癸申 (国印).
        {SPIRIT_GUO_YIN, {u"戌", u"亥", u"丑", u"寅", u"丑", u"寅", u"辰", u"巳", u"未", u"申"}},
        // 甲丙相邀入虎乡, 更游鼠穴最高强; 戊猴己未丁宜亥, 乙癸逢牛卯禄昌; 庚赶马头辛到巳, 壬骑龙背 (福星).
        {SPIRIT_FU_XING, {u"子寅", u"丑卯", u"子寅", u"亥", u"申", u"未", u"午", u"巳", u"辰", u"丑卯"}},
        // The stem's 长生, yin stems counted back (学堂).
        {SPIRIT_XUE_TANG, {u"亥", u"午", u"寅", u"酉", u"寅", u"酉", u"巳", u"子", u"申", u"卯"}},
        // The 临官 of the stem's 食神 (天厨).
        {SPIRIT_TIAN_CHU, {u"巳", u"午", u"巳", u"午", u"申", u"酉", u"亥", u"子", u"寅", u"卯"}},
        // 多情多欲少人知, 六丙逢寅辛见鸡, 癸临申上丁见未, 甲乙午申庚见戌, 戊己怕辰壬怕子 (红艳).
        {SPIRIT_HONG_YAN, {u"午", u"申", u"寅", u"未", u"辰", u"辰", u"戌", u"酉", u"子", u"申"}},
        // The branch opposite the 羊刃 (飞刃).
        {SPIRIT_FEI_REN, {u"酉", u"", u"子", u"", u"子", u"", u"卯", u"", u"午", u""}},
    };
    for (const Row& r : rows) {
        for (int32_t stem = 0; stem < 10; ++stem) {
            SCOPED_TRACE(U8(SpiritName(r.spirit)) + " " + U8(std::u16string(1, STEM_NAMES[static_cast<size_t>(stem)])));
            // Day pillar of that stem over 子 or 丑; year and month 甲子 do not bear on these.
            EXPECT_EQ(U8(HourBranchesWith(r.spirit, 0, 0, PillarOfStemBranch(stem, stem % 2))), U8(r.byStem[static_cast<size_t>(stem)]));
        }
    }
}

TEST(Spirits, ByTheYearAndTheDayBranch) {
    // From the base's 三合 group 申子辰 / 巳酉丑 / 寅午戌 / 亥卯未; per base branch 子 .. 亥.
    struct Row {
        Spirit spirit;
        std::u16string_view byBase;
    };
    using enum Spirit;
    const Row rows[] = {
        {SPIRIT_YI_MA, u"寅亥申巳寅亥申巳寅亥申巳"},   {SPIRIT_TAO_HUA, u"酉午卯子酉午卯子酉午卯子"},
        {SPIRIT_HUA_GAI, u"辰丑戌未辰丑戌未辰丑戌未"}, {SPIRIT_JIANG_XING, u"子酉午卯子酉午卯子酉午卯"},
        {SPIRIT_JIE_SHA, u"巳寅亥申巳寅亥申巳寅亥申"}, {SPIRIT_WANG_SHEN, u"亥申巳寅亥申巳寅亥申巳寅"},
        {SPIRIT_ZAI_SHA, u"午卯子酉午卯子酉午卯子酉"},  // the branch opposite the 将星
        // By the year branch alone (孤辰 寡宿 from its 三会 group; 红鸾 back from 卯, 天喜 opposite).
        {SPIRIT_GU_CHEN, u"寅寅巳巳巳申申申亥亥亥寅"},  {SPIRIT_GUA_SU, u"戌戌丑丑丑辰辰辰未未未戌"},
        {SPIRIT_HONG_LUAN, u"卯寅丑子亥戌酉申未午巳辰"}, {SPIRIT_TIAN_XI, u"酉申未午巳辰卯寅丑子亥戌"},
    };
    for (const Row& r : rows) {
        for (int32_t base = 0; base < 12; ++base) {
            SCOPED_TRACE(U8(SpiritName(r.spirit)) + " " + U8(std::u16string(1, BRANCH_NAMES[static_cast<size_t>(base)])));
            // Year and day on the base branch; day stem 甲 or 乙, month 甲子.
            EXPECT_EQ(U8(HourBranchesWith(r.spirit, WithBranch(base), 0, WithBranch(base))),
                      U8(std::u16string(1, r.byBase[static_cast<size_t>(base)])));
        }
    }
    // The day branch is a base of its own: year 子 (驿马 寅), day 午 (驿马 申).
    EXPECT_EQ(U8(HourBranchesWith(SPIRIT_YI_MA, Pillar(u"甲子"), 0, Pillar(u"甲午"))), "寅申");
    // 孤辰 follows the year only: day 午 adds nothing to year 子's 寅.
    EXPECT_EQ(U8(HourBranchesWith(SPIRIT_GU_CHEN, Pillar(u"甲子"), 0, Pillar(u"甲午"))), "寅");
}

TEST(Spirits, ByTheMonthBranch) {
    // 正丁二申宫, 三壬四辛同, 五亥六甲上, 七癸八寅逢, 九丙十居乙, 子巳丑庚中 (天德, a stem or a branch);
    // 寅午戌月丙, 申子辰月壬, 亥卯未月甲, 巳酉丑月庚 (月德). Per month branch 子 .. 亥.
    const std::u16string_view tianDe = u"巳庚丁申壬辛亥甲癸寅丙乙";
    const std::u16string_view yueDe = u"壬庚丙甲壬庚丙甲壬庚丙甲";
    for (int32_t month = 0; month < 12; ++month) {
        for (int32_t hour = 0; hour < 60; ++hour) {
            const std::u16string chars = PillarChars(hour);
            SCOPED_TRACE(U8(std::u16string(1, BRANCH_NAMES[static_cast<size_t>(month)])) + "月 " + U8(chars));
            const SpiritSet set = FindSpirits({0, WithBranch(month), 0, hour}, Gender::GENDER_MALE)[3];
            const char16_t de = tianDe[static_cast<size_t>(month)];
            EXPECT_EQ(HasSpirit(set, Spirit::SPIRIT_TIAN_DE), chars[0] == de || chars[1] == de);
            EXPECT_EQ(HasSpirit(set, Spirit::SPIRIT_YUE_DE), chars[0] == yueDe[static_cast<size_t>(month)]);
        }
    }
}

TEST(Spirits, TheCombinesOfTheVirtuesAndTheDoctor) {
    // 天德合: 正壬 二巳 三丁 四丙 五寅 六己 七戊 八亥 九辛 十庚 十一申 十二乙 (a stem or a branch);
    // 月德合: 寅午戌月辛, 申子辰月丁, 亥卯未月己, 巳酉丑月乙; 天医: the branch before the month's.
    // Per month branch 子 .. 亥.
    const std::u16string_view tianDeHe = u"申乙壬巳丁丙寅己戊亥辛庚";
    const std::u16string_view yueDeHe = u"丁乙辛己丁乙辛己丁乙辛己";
    const std::u16string_view doctor = u"亥子丑寅卯辰巳午未申酉戌";
    for (int32_t month = 0; month < 12; ++month) {
        for (int32_t hour = 0; hour < 60; ++hour) {
            const std::u16string chars = PillarChars(hour);
            SCOPED_TRACE(U8(std::u16string(1, BRANCH_NAMES[static_cast<size_t>(month)])) + "月 " + U8(chars));
            const SpiritSet set = FindSpirits({0, WithBranch(month), 0, hour}, Gender::GENDER_MALE)[3];
            const char16_t he = tianDeHe[static_cast<size_t>(month)];
            EXPECT_EQ(HasSpirit(set, Spirit::SPIRIT_TIAN_DE_HE), chars[0] == he || chars[1] == he);
            EXPECT_EQ(HasSpirit(set, Spirit::SPIRIT_YUE_DE_HE), chars[0] == yueDeHe[static_cast<size_t>(month)]);
            EXPECT_EQ(HasSpirit(set, Spirit::SPIRIT_TIAN_YI_DOCTOR), chars[1] == doctor[static_cast<size_t>(month)]);
        }
    }
}

TEST(Spirits, DayPillars) {
    // Each spirit's day pillars as the tables list them; every day of the sixty checked.
    struct Row {
        Spirit spirit;
        std::u16string_view days;
    };
    using enum Spirit;
    const Row rows[] = {
        {SPIRIT_KUI_GANG, u"庚辰壬辰戊戌庚戌"},
        {SPIRIT_YIN_CHA_YANG_CUO, u"丙子丁丑戊寅辛卯壬辰癸巳丙午丁未戊申辛酉壬戌癸亥"},
        {SPIRIT_SHI_E_DA_BAI, u"甲辰乙巳丙申丁亥戊戌己丑庚辰辛巳壬申癸亥"},
        {SPIRIT_GU_LUAN, u"甲寅乙巳丙午丁巳戊午戊申辛亥壬子"},
        {SPIRIT_JIN_SHEN, u"乙丑己巳癸酉"},
    };
    for (const Row& r : rows) {
        for (int32_t day = 0; day < 60; ++day) {
            const std::u16string chars = PillarChars(day);
            SCOPED_TRACE(U8(SpiritName(r.spirit)) + " " + U8(chars));
            bool listed = false;
            for (size_t i = 0; i + 1 < r.days.size(); i += 2) listed = listed || r.days.substr(i, 2) == chars;
            // The hour 甲子 and the month 丙寅 bear on none of these.
            EXPECT_EQ(HasSpirit(FindSpirits({0, 2, day, 0}, Gender::GENDER_MALE)[2], r.spirit), listed);
        }
    }
    // 金神 stands on the hour pillar too.
    EXPECT_TRUE(HasSpirit(FindSpirits({0, 2, 0, Pillar(u"癸酉")}, Gender::GENDER_MALE)[3], SPIRIT_JIN_SHEN));
    // 天赦: spring months (寅卯辰) 戊寅, summer 甲午, autumn 戊申, winter 甲子.
    const std::u16string_view byMonth = u"甲子甲子戊寅戊寅戊寅甲午甲午甲午戊申戊申戊申甲子";
    for (int32_t month = 0; month < 12; ++month) {
        for (int32_t day = 0; day < 60; ++day) {
            SCOPED_TRACE(U8(std::u16string(1, BRANCH_NAMES[static_cast<size_t>(month)])) + "月 " + U8(PillarChars(day)));
            const bool expected = PillarChars(day) == byMonth.substr(static_cast<size_t>(2 * month), 2);
            EXPECT_EQ(HasSpirit(FindSpirits({0, WithBranch(month), day, 0}, Gender::GENDER_MALE)[2], SPIRIT_TIAN_SHE), expected);
        }
    }
}

TEST(Spirits, WholeCharts) {
    struct Row {
        std::array<std::u16string_view, 4> pillars;
        std::array<const char*, 4> expected;
        const char* note;
    };
    const Row rows[] = {
        {{u"壬申", u"辛亥", u"癸丑", u"壬戌"},
         {"太极贵人 亡神 国印贵人 红艳", "驿马 亡神 孤辰 勾绞", "华盖 天喜 福星贵人", "天医 词馆"},
         "the example birth: 申 太极 of 癸; 亥 亡神 of 申, 驿马 of 丑, 孤辰 of 申; 丑 华盖 of 丑 itself, 申 亡神 of 丑; "
         "申 国印 and 红艳 of 癸, 丑 福星 of 癸, 戌 天医 of the 亥 month; 亥 勾绞 (申 + 3), 戌 词馆 of 癸; a yang "
         "year's man: 元辰 卯, not in the chart; 剑锋金 year: no 天罗地网, 童子 wants 午卯"},
        {{u"己未", u"丁卯", u"甲寅", u"戊辰"},
         {"天乙贵人 华盖 月德合", "羊刃 桃花 将星", "禄神 亡神 天喜 月德贵人 天医 福星贵人 孤鸾 词馆 童子",
          "金舆 寡宿 勾绞"},
         "甲 day: 未 天乙, 寅 禄, 卯 刃, 辰 金舆; 卯 month gives 月德 甲 and 月德合 己, 天医 寅; 寅 福星 of 甲; 甲寅 孤鸾; "
         "寅 词馆 of 甲; a spring birth's day 寅 is 童子; 辰 勾绞 (未 - 3); a yin year's man: 元辰 子, absent"},
        {{u"甲子", u"丁卯", u"庚戌", u"甲申"},
         {"将星 月德贵人 灾煞", "桃花 红鸾 飞刃 勾绞", "金舆 华盖 寡宿 魁罡 红艳", "禄神 驿马 天德贵人 月德贵人 词馆"},
         "庚戌 day is 魁罡; 卯 month's 天德 is the branch 申; 子 灾煞 of the 戌 day, 卯 飞刃 and 戌 红艳 of 庚; "
         "卯 勾绞 (子 + 3), 申 词馆 of 庚"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const auto spirits = FindSpirits({Pillar(r.pillars[0]), Pillar(r.pillars[1]), Pillar(r.pillars[2]), Pillar(r.pillars[3])}, Gender::GENDER_MALE);
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Names(spirits[i]), r.expected[i]);
        }
    }
}

TEST(Spirits, ByTheYearTheSeasonAndTheGender) {
    using enum Spirit;
    // 元辰: 阳男阴女 子未 丑申 寅酉 卯戌 辰亥 巳子 午丑 未寅 申卯 酉辰 戌巳 亥午; 阴男阳女 子巳 丑午 寅未 卯申
    // 辰酉 巳戌 午亥 未子 申丑 酉寅 戌卯 亥辰. 勾绞: the third branch either side of the year's.
    const std::u16string_view yangManYinWoman = u"未申酉戌亥子丑寅卯辰巳午";
    const std::u16string_view yinManYangWoman = u"巳午未申酉戌亥子丑寅卯辰";
    const std::array<std::u16string_view, 12> gouJiao = {u"卯酉", u"辰戌", u"巳亥", u"子午", u"丑未", u"寅申",
                                                         u"卯酉", u"辰戌", u"巳亥", u"子午", u"丑未", u"寅申"};
    for (int32_t y = 0; y < 12; ++y) {
        for (const Gender gender : {Gender::GENDER_MALE, Gender::GENDER_FEMALE}) {
            const bool yang = y % 2 == 0;  // the year pillar's stem has its branch's polarity
            SCOPED_TRACE(U8(std::u16string(1, BRANCH_NAMES[static_cast<size_t>(y)])) + "年 " +
                         (gender == Gender::GENDER_MALE ? "男" : "女"));
            std::u16string yuanChen, gou;
            for (int32_t b = 0; b < 12; ++b) {
                const SpiritSet hour = FindSpirits({WithBranch(y), 0, 0, WithBranch(b)}, gender)[3];
                if (HasSpirit(hour, SPIRIT_YUAN_CHEN)) yuanChen += BRANCH_NAMES[static_cast<size_t>(b)];
                if (HasSpirit(hour, SPIRIT_GOU_JIAO)) gou += BRANCH_NAMES[static_cast<size_t>(b)];
            }
            const std::u16string_view table = yang == (gender == Gender::GENDER_MALE) ? yangManYinWoman : yinManYangWoman;
            EXPECT_EQ(U8(yuanChen), U8(table.substr(static_cast<size_t>(y), 1)));
            EXPECT_EQ(U8(gou), U8(gouJiao[static_cast<size_t>(y)]));
        }
    }
    // 词馆 by the day stem: 甲寅 乙卯 丙巳 丁午 戊巳 己午 庚申 辛酉 壬亥 癸戌.
    const std::u16string_view ciGuan = u"寅卯巳午巳午申酉亥戌";
    for (int32_t stem = 0; stem < 10; ++stem) {
        SCOPED_TRACE(stem);
        EXPECT_EQ(U8(HourBranchesWith(SPIRIT_CI_GUAN, 0, 2, PillarOfStemBranch(stem, stem % 2))),
                  U8(ciGuan.substr(static_cast<size_t>(stem), 1)));
    }
    struct Row {
        std::u16string_view year, month;
        const char* tianLuoDiWang;
        const char* tongZi;
        const char* note;
    };
    // 纳音: 甲子 海中金, 丙寅 炉中火, 庚午 路旁土, 丙子 涧下水, 壬午 杨柳木. 天罗地网: fire 戌亥, water and
    // earth 辰巳. 童子: 春秋寅子, 冬夏卯未辰; 金木午卯, 水火酉戌, 土辰巳.
    const Row rows[] = {
        {u"甲子", u"丙寅", "", "子寅卯午", "metal year, spring"},
        {u"丙寅", u"甲午", "戌亥", "卯辰未酉戌", "fire year, summer"},
        {u"庚午", u"乙酉", "辰巳", "子寅辰巳", "earth year, autumn"},
        {u"丙子", u"庚子", "辰巳", "卯辰未酉戌", "water year, winter"},
        {u"壬午", u"丙申", "", "子寅卯午", "wood year, autumn"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        EXPECT_EQ(U8(HourBranchesWith(SPIRIT_TIAN_LUO_DI_WANG, Pillar(r.year), Pillar(r.month), 0)), r.tianLuoDiWang);
        EXPECT_EQ(U8(HourBranchesWith(SPIRIT_TONG_ZI, Pillar(r.year), Pillar(r.month), 0)), r.tongZi);
    }
    // 童子 stands on the day and hour pillars only: the spring month 寅 and the year 甲寅 carry none.
    const auto marks = FindSpirits({Pillar(u"甲寅"), Pillar(u"丙寅"), Pillar(u"甲子"), Pillar(u"丙寅")}, Gender::GENDER_MALE);
    EXPECT_FALSE(HasSpirit(marks[0], SPIRIT_TONG_ZI));
    EXPECT_FALSE(HasSpirit(marks[1], SPIRIT_TONG_ZI));
    EXPECT_TRUE(HasSpirit(marks[2], SPIRIT_TONG_ZI));
    EXPECT_TRUE(HasSpirit(marks[3], SPIRIT_TONG_ZI));
}

// The base written beside a spirit on the sheet: the pillar it is read from, both where two
// give it.
TEST(Spirits, TheBaseBesideEachSpirit) {
    using enum Spirit;
    struct Row {
        std::array<std::u16string_view, 4> pillars;
        size_t at;
        Spirit spirit;
        const char* base;
        const char* note;
    };
    const Row rows[] = {
        {{u"壬申", u"辛亥", u"癸丑", u"壬戌"}, 1, SPIRIT_YI_MA, "日", "亥 is 驿马 of the 丑 day (巳酉丑), not of the 申 year"},
        {{u"壬申", u"辛亥", u"癸丑", u"壬戌"}, 1, SPIRIT_WANG_SHEN, "年", "亥 is 亡神 of the 申 year"},
        {{u"甲子", u"丙寅", u"庚辰", u"丙寅"}, 3, SPIRIT_YI_MA, "年日", "子 year and 辰 day share 申子辰: 驿马 寅 of both"},
        {{u"壬申", u"辛亥", u"癸丑", u"壬戌"}, 0, SPIRIT_TAI_JI, "日", "by the day stem"},
        {{u"壬申", u"辛亥", u"癸丑", u"壬戌"}, 3, SPIRIT_TIAN_YI_DOCTOR, "月", "by the month branch"},
        {{u"壬申", u"辛亥", u"癸丑", u"壬戌"}, 1, SPIRIT_GOU_JIAO, "年", "by the year branch"},
        {{u"甲子", u"丙寅", u"甲子", u"丁卯"}, 3, SPIRIT_TONG_ZI, "年", "卯 by the metal 纳音 only (spring wants 寅子)"},
        {{u"甲子", u"丙寅", u"甲子", u"丙子"}, 3, SPIRIT_TONG_ZI, "月", "子 by the spring season only"},
        {{u"甲子", u"丙子", u"甲子", u"丁卯"}, 3, SPIRIT_TONG_ZI, "月年", "卯: winter and metal both"},
        {{u"甲子", u"丙寅", u"甲子", u"癸酉"}, 3, SPIRIT_JIN_SHEN, "时", "金神 of the hour pillar itself"},
        {{u"甲子", u"丙寅", u"乙丑", u"甲子"}, 2, SPIRIT_JIN_SHEN, "日", "金神 of the day pillar"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const std::array<int32_t, 4> p = {Pillar(r.pillars[0]), Pillar(r.pillars[1]), Pillar(r.pillars[2]), Pillar(r.pillars[3])};
        ASSERT_TRUE(HasSpirit(FindSpirits(p, Gender::GENDER_MALE)[r.at], r.spirit));
        EXPECT_EQ(U8(SpiritBaseChars(r.spirit, p, r.at)), r.base);
    }
}

TEST(Spirits, EachHasItsBase) {
    using enum Spirit;
    EXPECT_EQ(SpiritBaseOf(SPIRIT_JIN_YU), SpiritBase::SPIRIT_BASE_DAY_STEM);
    EXPECT_EQ(SpiritBaseOf(SPIRIT_YI_MA), SpiritBase::SPIRIT_BASE_YEAR_AND_DAY_BRANCH);
    EXPECT_EQ(SpiritBaseOf(SPIRIT_WANG_SHEN), SpiritBase::SPIRIT_BASE_YEAR_AND_DAY_BRANCH);
    EXPECT_EQ(SpiritBaseOf(SPIRIT_GU_CHEN), SpiritBase::SPIRIT_BASE_YEAR_BRANCH);
    EXPECT_EQ(SpiritBaseOf(SPIRIT_TIAN_XI), SpiritBase::SPIRIT_BASE_YEAR_BRANCH);
    EXPECT_EQ(SpiritBaseOf(SPIRIT_TIAN_DE), SpiritBase::SPIRIT_BASE_MONTH_BRANCH);
    EXPECT_EQ(SpiritBaseOf(SPIRIT_KUI_GANG), SpiritBase::SPIRIT_BASE_DAY_PILLAR);
}

}  // namespace
}  // namespace tavrin
