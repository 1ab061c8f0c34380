// The sheet's tables against the classic tables as published, and against independent
// computations where one exists.
#include <gtest/gtest.h>

#include <string>

#include "chart/FiveElements.h"
#include "chart/GrowthStages.h"
#include "chart/HiddenStems.h"
#include "chart/Nayin.h"
#include "chart/Palaces.h"
#include "chart/StemBranch.h"
#include "chart/TenGods.h"
#include "tests/chart/SheetTestSupport.h"

namespace tavrin {
namespace {

using test::BranchIndex;
using test::Pillar;
using test::PillarChars;
using test::StemIndex;
using test::U8;

TEST(FiveElements, StemsAndBranches) {
    // 甲乙木 丙丁火 戊己土 庚辛金 壬癸水; 子水 丑土 寅木 卯木 辰土 巳火 午火 未土 申金 酉金 戌土 亥水.
    const std::u16string stems = u"木木火火土土金金水水";
    const std::u16string branches = u"水土木木土火火土金金土水";
    for (int32_t s = 0; s < 10; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(ElementName(StemElement(s))[0], stems[static_cast<size_t>(s)]);
    }
    for (int32_t b = 0; b < 12; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(ElementName(BranchElement(b))[0], branches[static_cast<size_t>(b)]);
    }
    // Yang: 甲丙戊庚壬, 子寅辰午申戌.
    for (const char16_t c : std::u16string_view(u"甲丙戊庚壬")) EXPECT_TRUE(IsYangStem(StemIndex(c)));
    for (const char16_t c : std::u16string_view(u"乙丁己辛癸")) EXPECT_FALSE(IsYangStem(StemIndex(c)));
    for (const char16_t c : std::u16string_view(u"子寅辰午申戌")) EXPECT_TRUE(IsYangBranch(BranchIndex(c)));
    for (const char16_t c : std::u16string_view(u"丑卯巳未酉亥")) EXPECT_FALSE(IsYangBranch(BranchIndex(c)));
}

TEST(TenGods, TheGridOfEveryDayStem) {
    // The 十神 table, one row per day stem, the columns the stems 甲 .. 癸, in the one-character
    // forms 比 劫 食 伤 才 财 杀 官 枭 印.
    struct Row {
        char16_t dayStem;
        std::u16string_view gods;
    };
    const Row rows[] = {
        {u'甲', u"比劫食伤才财杀官枭印"}, {u'乙', u"劫比伤食财才官杀印枭"}, {u'丙', u"枭印比劫食伤才财杀官"},
        {u'丁', u"印枭劫比伤食财才官杀"}, {u'戊', u"杀官枭印比劫食伤才财"}, {u'己', u"官杀印枭劫比伤食财才"},
        {u'庚', u"才财杀官枭印比劫食伤"}, {u'辛', u"财才官杀印枭劫比伤食"}, {u'壬', u"食伤才财杀官枭印比劫"},
        {u'癸', u"伤食财才官杀印枭劫比"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(U8(std::u16string(1, r.dayStem)));
        std::u16string got;
        for (int32_t s = 0; s < 10; ++s) got += TenGodAbbreviation(TenGodOf(StemIndex(r.dayStem), s));
        EXPECT_EQ(U8(got), U8(r.gods));
    }
}

TEST(TenGods, FullNamesAndAbbreviations) {
    std::u16string names, abbreviations;
    for (int32_t s = 0; s < 10; ++s) {
        names += TenGodName(TenGodOf(0, s));
        names += u' ';
    }
    EXPECT_EQ(U8(names), "比肩 劫财 食神 伤官 偏财 正财 七杀 正官 偏印 正印 ");
    EXPECT_EQ(U8(TenGodName(TenGod::TEN_GOD_DAY_MASTER)), "日主");
    EXPECT_EQ(U8(TenGodAbbreviation(TenGod::TEN_GOD_DAY_MASTER)), "主");
    EXPECT_EQ(U8(TenGodName(static_cast<TenGod>(11))), "");
}

TEST(HiddenStems, MainQiFirst) {
    // 子 癸; 丑 己癸辛; 寅 甲丙戊; 卯 乙; 辰 戊乙癸; 巳 丙庚戊; 午 丁己; 未 己丁乙; 申 庚壬戊; 酉 辛; 戌 戊辛丁; 亥 壬甲.
    const std::u16string_view rows[] = {u"癸", u"己癸辛", u"甲丙戊", u"乙", u"戊乙癸", u"丙庚戊",
                                        u"丁己", u"己丁乙", u"庚壬戊", u"辛", u"戊辛丁", u"壬甲"};
    for (int32_t b = 0; b < 12; ++b) {
        SCOPED_TRACE(b);
        std::u16string got;
        for (const int32_t s : HiddenStemsOf(b)) got += STEM_NAMES[static_cast<size_t>(s)];
        EXPECT_EQ(U8(got), U8(rows[b]));
    }
    EXPECT_EQ(HiddenStemsOf(12).count, 0);
    EXPECT_EQ(HiddenStemsOf(-1).count, 0);
}

// 本气 中气 余气 of every hidden stem, as the 人元 tables give them: the four storehouses keep
// the season before's stem as 余气 and the stored element as 中气.
TEST(HiddenStems, TheQiOfEachStem) {
    const char* rows[] = {"癸本", "己本癸余辛中", "甲本丙中戊余", "乙本", "戊本乙余癸中", "丙本庚中戊余",
                          "丁本己中", "己本丁余乙中", "庚本壬中戊余", "辛本", "戊本辛余丁中", "壬本甲中"};
    for (int32_t b = 0; b < 12; ++b) {
        SCOPED_TRACE(b);
        std::u16string got;
        int32_t position = 0;
        for (const int32_t s : HiddenStemsOf(b)) {
            got += STEM_NAMES[static_cast<size_t>(s)];
            got += HiddenQiAbbreviation(HiddenQiOf(b, position++));
        }
        EXPECT_EQ(U8(got), rows[b]);
    }
    EXPECT_EQ(U8(HiddenQiName(HiddenQiOf(4, 2))), "中气") << "辰's 癸";
    EXPECT_EQ(HiddenQiOf(-1, 1), HiddenQi::QI_MAIN);
}

TEST(GrowthStages, TheGridOfEveryStem) {
    // The 十二长生 table: per stem the branches of 长生 沐浴 冠带 临官 帝旺 衰 病 死 墓 绝 胎 养.
    struct Row {
        char16_t stem;
        std::u16string_view branches;
    };
    const Row rows[] = {
        {u'甲', u"亥子丑寅卯辰巳午未申酉戌"}, {u'乙', u"午巳辰卯寅丑子亥戌酉申未"},
        {u'丙', u"寅卯辰巳午未申酉戌亥子丑"}, {u'丁', u"酉申未午巳辰卯寅丑子亥戌"},
        {u'戊', u"寅卯辰巳午未申酉戌亥子丑"}, {u'己', u"酉申未午巳辰卯寅丑子亥戌"},
        {u'庚', u"巳午未申酉戌亥子丑寅卯辰"}, {u'辛', u"子亥戌酉申未午巳辰卯寅丑"},
        {u'壬', u"申酉戌亥子丑寅卯辰巳午未"}, {u'癸', u"卯寅丑子亥戌酉申未午巳辰"},
    };
    for (const Row& r : rows) {
        for (int32_t stage = 0; stage < 12; ++stage) {
            SCOPED_TRACE(U8(std::u16string(1, r.stem)) + " " + U8(GROWTH_STAGE_NAMES[static_cast<size_t>(stage)]));
            EXPECT_EQ(static_cast<int32_t>(GrowthStageOf(StemIndex(r.stem), BranchIndex(r.branches[static_cast<size_t>(stage)]))),
                      stage);
        }
    }
    EXPECT_EQ(U8(GrowthStageName(GrowthStage::GROWTH_OFFICE)), "临官");
    EXPECT_EQ(U8(GrowthStageName(GrowthStage::GROWTH_NURTURE)), "养");
}

TEST(Nayin, TheSixtyPillars) {
    // The 六十甲子纳音 table, pillar by pillar.
    const std::u16string_view table[30][2] = {
        {u"甲子乙丑", u"海中金"}, {u"丙寅丁卯", u"炉中火"}, {u"戊辰己巳", u"大林木"}, {u"庚午辛未", u"路旁土"},
        {u"壬申癸酉", u"剑锋金"}, {u"甲戌乙亥", u"山头火"}, {u"丙子丁丑", u"涧下水"}, {u"戊寅己卯", u"城头土"},
        {u"庚辰辛巳", u"白蜡金"}, {u"壬午癸未", u"杨柳木"}, {u"甲申乙酉", u"泉中水"}, {u"丙戌丁亥", u"屋上土"},
        {u"戊子己丑", u"霹雳火"}, {u"庚寅辛卯", u"松柏木"}, {u"壬辰癸巳", u"长流水"}, {u"甲午乙未", u"沙中金"},
        {u"丙申丁酉", u"山下火"}, {u"戊戌己亥", u"平地木"}, {u"庚子辛丑", u"壁上土"}, {u"壬寅癸卯", u"金箔金"},
        {u"甲辰乙巳", u"覆灯火"}, {u"丙午丁未", u"天河水"}, {u"戊申己酉", u"大驿土"}, {u"庚戌辛亥", u"钗钏金"},
        {u"壬子癸丑", u"桑柘木"}, {u"甲寅乙卯", u"大溪水"}, {u"丙辰丁巳", u"沙中土"}, {u"戊午己未", u"天上火"},
        {u"庚申辛酉", u"石榴木"}, {u"壬戌癸亥", u"大海水"},
    };
    for (const auto& row : table) {
        for (size_t half = 0; half < 2; ++half) {
            const std::u16string_view pillar = row[0].substr(2 * half, 2);
            SCOPED_TRACE(U8(pillar));
            EXPECT_EQ(U8(NayinName(Pillar(pillar))), U8(row[1]));
        }
    }
    EXPECT_EQ(U8(NayinName(60)), "海中金");
    EXPECT_EQ(U8(NayinName(-1)), "");
    EXPECT_EQ(U8(NayinName(61)), "");
}

TEST(Nayin, ElementByTheNumbersOfStemAndBranch) {
    // An independent rule for the nayin element: stems 甲乙 1, 丙丁 2, 戊己 3, 庚辛 4, 壬癸 5;
    // branches 子丑午未 1, 寅卯申酉 2, 辰巳戌亥 3; the sum, less 5 above 5, is 1 木 2 金 3 水 4 火 5 土.
    const std::u16string_view elementOfSum = u"木金水火土";
    for (int32_t i = 0; i < 60; ++i) {
        SCOPED_TRACE(U8(PillarChars(i)));
        const int32_t stemNumber = i % 10 / 2 + 1;
        const int32_t branchNumber = i % 12 % 6 / 2 + 1;
        int32_t sum = stemNumber + branchNumber;
        if (sum > 5) sum -= 5;
        EXPECT_EQ(ElementName(NayinElement(i))[0], elementOfSum[static_cast<size_t>(sum - 1)]);
        EXPECT_EQ(NayinName(i).back(), elementOfSum[static_cast<size_t>(sum - 1)]);
    }
}

TEST(StemBranch, PillarOfStemAndBranchRoundTrips) {
    for (int32_t i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(PillarOfStemBranch(i % 10, i % 12), i);
    }
    EXPECT_EQ(PillarOfStemBranch(0, 1), -1);  // 甲丑
    EXPECT_EQ(PillarOfStemBranch(9, 0), -1);  // 癸子
    EXPECT_EQ(PillarAfter(0, -1), 59);
    EXPECT_EQ(PillarAfter(60, 1), 1);
    EXPECT_EQ(PillarAfter(59, 121), 0);
}

TEST(StemBranch, VoidBranchesAreTheTwoTheDecadeLeavesOut) {
    // Every pillar: the two void branches are the two branches no pillar of its decade has.
    for (int32_t i = 0; i < 60; ++i) {
        SCOPED_TRACE(U8(PillarChars(i)));
        const int32_t first = i - i % 10;
        bool used[12] = {};
        for (int32_t k = first; k < first + 10; ++k) used[k % 12] = true;
        const auto v = VoidBranchesOf(i);
        EXPECT_FALSE(used[v[0]]);
        EXPECT_FALSE(used[v[1]]);
        EXPECT_NE(v[0], v[1]);
    }
    struct Row {
        std::u16string_view pillar;
        std::u16string_view voids;
    };
    const Row rows[] = {{u"甲子", u"戌亥"}, {u"壬申", u"戌亥"}, {u"辛亥", u"寅卯"}, {u"癸丑", u"寅卯"},
                        {u"壬戌", u"子丑"}, {u"甲午", u"辰巳"}, {u"癸亥", u"子丑"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(U8(r.pillar));
        const auto v = VoidBranchesOf(Pillar(r.pillar));
        EXPECT_EQ(U8(std::u16string{BRANCH_NAMES[static_cast<size_t>(v[0])], BRANCH_NAMES[static_cast<size_t>(v[1])]}),
                  U8(r.voids));
    }
}

TEST(StemBranch, MonthPillarsOfTheFiveTigers) {
    // 甲己之年丙作首, 乙庚之岁戊为头, 丙辛必定寻庚起, 丁壬壬位顺行流, 戊癸何方发, 甲寅之上好追求:
    // the 寅 month of each year stem, then 子 and 丑 of the same year eleven and twelve steps on.
    struct Row {
        char16_t yearStem;
        std::u16string_view tiger, rat, ox;
    };
    const Row rows[] = {{u'甲', u"丙寅", u"丙子", u"丁丑"}, {u'己', u"丙寅", u"丙子", u"丁丑"},
                        {u'乙', u"戊寅", u"戊子", u"己丑"}, {u'丙', u"庚寅", u"庚子", u"辛丑"},
                        {u'丁', u"壬寅", u"壬子", u"癸丑"}, {u'戊', u"甲寅", u"甲子", u"乙丑"},
                        {u'癸', u"甲寅", u"甲子", u"乙丑"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(U8(std::u16string(1, r.yearStem)));
        EXPECT_EQ(U8(PillarChars(MonthPillarOfYearStem(StemIndex(r.yearStem), 2))), U8(r.tiger));
        EXPECT_EQ(U8(PillarChars(MonthPillarOfYearStem(StemIndex(r.yearStem), 0))), U8(r.rat));
        EXPECT_EQ(U8(PillarChars(MonthPillarOfYearStem(StemIndex(r.yearStem), 1))), U8(r.ox));
    }
    // 1984 began a 甲子 year, 1992 壬申, 2026 丙午, 1900 庚子.
    EXPECT_EQ(YearPillarOfYear(1984), 0);
    EXPECT_EQ(U8(PillarChars(YearPillarOfYear(1992))), "壬申");
    EXPECT_EQ(U8(PillarChars(YearPillarOfYear(2026))), "丙午");
    EXPECT_EQ(U8(PillarChars(YearPillarOfYear(1900))), "庚子");
}

TEST(Palaces, EmbryoAndItsBreath) {
    struct Row {
        std::u16string_view pillar, expected;
        const char* note;
    };
    const Row embryo[] = {{u"辛亥", u"壬寅", "month 辛亥"}, {u"甲子", u"乙卯", "month 甲子"},
                          {u"丙寅", u"丁巳", "month 丙寅"}, {u"癸酉", u"甲子", "stem and branch wrap"}};
    for (const Row& r : embryo) {
        SCOPED_TRACE(r.note);
        EXPECT_EQ(U8(PillarChars(TaiYuanPillar(Pillar(r.pillar)))), U8(r.expected));
    }
    const Row breath[] = {{u"甲子", u"己丑", "甲己 子丑"}, {u"癸丑", u"戊子", "戊癸 子丑"},
                          {u"丙寅", u"辛亥", "丙辛 寅亥"}, {u"丁卯", u"壬戌", "丁壬 卯戌"},
                          {u"庚辰", u"乙酉", "乙庚 辰酉"}, {u"己巳", u"甲申", "甲己 巳申"},
                          {u"壬午", u"丁未", "丁壬 午未"}};
    for (const Row& r : breath) {
        SCOPED_TRACE(r.note);
        EXPECT_EQ(U8(PillarChars(TaiXiPillar(Pillar(r.pillar)))), U8(r.expected));
    }
}

// The life palace counted the old way: put the first month (寅) on 子 and count back to the
// birth month, put the birth hour there and count forward through the hours to 卯.
int32_t LifePalaceByCounting(int32_t monthBranch, int32_t hourBranch) {
    int32_t place = 0;  // 子 holds 寅
    for (int32_t month = 2; month != monthBranch; month = (month + 1) % 12) place = (place + 11) % 12;
    for (int32_t hour = hourBranch; hour != 3; hour = (hour + 1) % 12) place = (place + 1) % 12;
    return place;
}

TEST(Palaces, LifePalaceOfEveryMonthAndHour) {
    for (int32_t m = 0; m < 12; ++m) {
        for (int32_t h = 0; h < 12; ++h) {
            SCOPED_TRACE(U8(std::u16string{BRANCH_NAMES[static_cast<size_t>(m)], u'月', BRANCH_NAMES[static_cast<size_t>(h)], u'时'}));
            // Year 甲子; month and hour pillars of those branches (stems of matching polarity).
            const int32_t month = PillarOfStemBranch(m % 2, m), hour = PillarOfStemBranch(h % 2, h);
            EXPECT_EQ(MingGongPillar(0, month, hour) % 12, LifePalaceByCounting(m, h));
        }
    }
}

TEST(Palaces, WorkedExamples) {
    struct Row {
        std::u16string_view year, month, hour, life, body;
        const char* note;
    };
    const Row rows[] = {
        // 亥 10 + 戌 9 = 19, 26 − 19 = 7: 申, 壬 year so 戊申; body 10 + 戌 11 = 21 − 12 = 9: 戌, 庚戌.
        {u"壬申", u"辛亥", u"壬戌", u"戊申", u"庚戌", "the example birth 1992-12-03 19:00"},
        // 寅 1 + 卯 2 = 3, 14 − 3 = 11: 子, 甲 year so 丙子 (子 after 亥); body 1 + 卯 4 = 5: 午, 庚午.
        {u"甲子", u"丙寅", u"丁卯", u"丙子", u"庚午", "first month, 卯 hour"},
        // 子 11 + 子 11 = 22, 26 − 22 = 4: 巳, 乙 year so 辛巳; body 11 + 1 = 12: 丑, 己丑.
        {u"乙丑", u"戊子", u"丙子", u"辛巳", u"己丑", "sum above 14"},
        // 丑 12 + 寅 1 = 13, 14 − 13 = 1: 寅, 丙 year so 庚寅; body 12 + 寅 3 = 15 − 12 = 3: 辰, 壬辰.
        {u"丙寅", u"辛丑", u"庚寅", u"庚寅", u"壬辰", "sum 13, palace 寅"},
        // 卯 2 + 亥 10 = 12, 14 − 12 = 2: 卯, 戊 year so 乙卯; body 2 + 亥 12 = 14 − 12 = 2: 卯, 乙卯.
        {u"戊辰", u"乙卯", u"癸亥", u"乙卯", u"乙卯", "both palaces on 卯"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        EXPECT_EQ(U8(PillarChars(MingGongPillar(Pillar(r.year), Pillar(r.month), Pillar(r.hour)))), U8(r.life));
        EXPECT_EQ(U8(PillarChars(ShenGongPillar(Pillar(r.year), Pillar(r.month), Pillar(r.hour)))), U8(r.body));
    }
}

}  // namespace
}  // namespace tavrin
