// The professional sheet (命盘详表) of a chart: every fact of the four pillars, the palaces,
// the relations, the element counts and the luck with its years, read from the pillars and
// the luck of one chart by the tables of this folder.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

#include "chart/DateTime.h"
#include "chart/FiveElements.h"
#include "chart/Gender.h"
#include "chart/GrowthStages.h"
#include "chart/HiddenStems.h"
#include "chart/PillarRelations.h"
#include "chart/Spirits.h"
#include "chart/TenGods.h"
#include "chart/TermSource.h"

namespace tavrin {

constexpr int32_t SHEET_LUCK_STEPS = 8;
constexpr int32_t SHEET_YEARS_PER_STEP = 10;
constexpr int32_t SHEET_MONTHS = 12;

// A hidden stem (0..9) and its ten god to the day stem (副星).
struct SheetHiddenStem {
    int32_t stem = -1;
    TenGod tenGod = TenGod::TEN_GOD_BI_JIAN;
    HiddenQi qi = HiddenQi::QI_MAIN;  // 本气 中气 余气
};

// The hidden stems of a branch, main qi first: count 1..3.
struct SheetHiddenStems {
    int32_t count = 0;
    std::array<SheetHiddenStem, HIDDEN_STEMS_MAX> stems{};

    const SheetHiddenStem* begin() const { return stems.data(); }
    const SheetHiddenStem* end() const { return stems.data() + count; }
};

// One of the four pillars.
struct SheetPillar {
    int32_t pillar = -1;                  // sexagenary index 0..59
    TenGod tenGod = TenGod::TEN_GOD_BI_JIAN;  // 主星: of the stem; TEN_GOD_DAY_MASTER for the day
    SheetHiddenStems hidden;              // 藏干 with 副星
    GrowthStage growth = GrowthStage::GROWTH_BIRTH;    // 星运: the day stem at this branch
    GrowthStage selfSeat = GrowthStage::GROWTH_BIRTH;  // 自坐: this stem at this branch
    std::array<int32_t, 2> voidBranches{-1, -1};       // 空亡 of this pillar's decade, branches 0..11
    std::u16string_view nayin;            // 纳音
    SpiritSet spirits = 0;                // 神煞 standing here
};

// One year of a luck step (流年) or before the first step (小运: tenGod unused).
struct SheetYear {
    int32_t year = 0;    // Gregorian
    int32_t age = 0;     // 虚岁: year − birth year + 1
    int32_t pillar = -1; // 0..59
    TenGod tenGod = TenGod::TEN_GOD_BI_JIAN;  // of the stem (流年 only)
    // 流年 only: the branch's hidden stems with their ten gods, the day stem's growth stage at
    // the branch (星运), the nayin, the void branches of the year's decade, and for each natal
    // pillar (year, month, day, hour) the kinds of relation the year has with it (bit k for
    // RelationKind k, PairRelationKinds).
    SheetHiddenStems hidden;
    GrowthStage growth = GrowthStage::GROWTH_BIRTH;
    std::u16string_view nayin;
    std::array<int32_t, 2> voidBranches{-1, -1};
    std::array<uint32_t, 4> natal{};
};

// One luck step (大运).
struct SheetLuckStep {
    int32_t pillar = -1;    // 0..59
    int32_t startYear = 0;  // the calendar year of handOver
    int32_t startAge = 0;   // 虚岁 in startYear
    int32_t fullAge = -1;   // 周岁 at handOver: whole years from the birth; -1 without a birth
    DateTimeValue handOver; // the start of luck plus ten calendar years a step
    TenGod tenGod = TenGod::TEN_GOD_BI_JIAN;
    SheetHiddenStems hidden;
    GrowthStage growth = GrowthStage::GROWTH_BIRTH;  // the day stem at the step's branch
    GrowthStage selfSeat = GrowthStage::GROWTH_BIRTH; // 自坐: the step's stem at its branch
    std::array<int32_t, 2> voidBranches{-1, -1};      // 空亡 of the step pillar's decade
    std::u16string_view nayin;
    // SHEET_YEARS_PER_STEP years from startYear on. On the heap: the annual facts of eight steps
    // would make the sheet (and every reading that holds one) too large a value for a stack frame.
    std::vector<SheetYear> years;
};

// One month of the current year (流月), from its jie term.
struct SheetMonth {
    int32_t pillar = -1;       // 0..59
    std::u16string_view term;  // the jie that opens it, 立春 .. 小寒
    DateTimeValue moment;      // that term's moment, from the chart's term source
};

// The sentence a hand-over is told by: every step begins in the years of the same stem, five
// years after them the branch takes over (逢癸、戊年), on the same day after the same jie term
// (小寒后第17天交运): read from the first hand-over, in the pillar year in force then.
struct SheetLuckSentence {
    std::array<int32_t, 2> stems{-1, -1};  // the year stem of the hand-over, and the one five on
    std::u16string_view term;              // the last jie at or before the hand-over
    int32_t daysAfter = -1;                // calendar days from that term's date to the hand-over's
};

struct ChartSheet {
    std::array<SheetPillar, 4> pillars{};  // year, month, day, hour
    int32_t taiYuan = -1;                  // 胎元, 0..59
    int32_t taiXi = -1;                    // 胎息
    int32_t mingGong = -1;                 // 命宫
    int32_t shenGong = -1;                 // 身宫
    std::vector<PillarRelation> relations;
    std::array<int32_t, ELEMENT_COUNT> elements{};           // over the eight characters
    std::array<int32_t, ELEMENT_COUNT> elementsWithHidden{}; // the four stems and every hidden stem
    std::array<SheetLuckStep, SHEET_LUCK_STEPS> luck{};
    SheetLuckSentence luckSentence;  // empty (stems -1) without a start of luck
    std::vector<SheetYear> minorLuck;  // 小运: birth year to the year before the first step
    std::vector<SheetYear> yearsBeforeLuck;  // 流年 of the minor luck's years, with their ten gods
    // The year in force at the clock reading: its Gregorian year, or the year before until
    // that year's 立春 (YearInForce); 0 without a clock.
    int32_t currentYear = 0;
    // Where the annual table finds currentYear: the step 0..7 whose ten years hold it,
    // SHEET_BEFORE_LUCK when it lies among yearsBeforeLuck, SHEET_NO_YEAR otherwise.
    int32_t annualStep = -2;
    std::vector<SheetMonth> months;    // twelve of currentYear's pillar year, none without a clock
    DateTimeValue now{0.0, DateTimeStatus::Null};  // the clock reading the sheet was read at
};

constexpr int32_t SHEET_BEFORE_LUCK = -1;
constexpr int32_t SHEET_NO_YEAR = -2;

// What the sheet is read from: the chart's pillars and luck.
struct SheetBasis {
    std::array<int32_t, 4> pillars{};  // year, month, day, hour, sexagenary indices 0..60
    std::array<int32_t, SHEET_LUCK_STEPS> luckPillars{};  // indices 0..59, the first step first
    bool luckForward = true;           // the luck steps run forward (for the minor luck)
    DateTimeValue luckStart;           // the moment the first step begins
    int32_t birthYear = 0;             // Gregorian
    DateTimeValue birth{0.0, DateTimeStatus::Null};  // for the 周岁 of the steps; null for none
    DateTimeValue now{0.0, DateTimeStatus::Null};  // the query's clock reading; null for none
    TermSource terms = TermSource::TERMS_FORMULA;  // for the months' jie terms
    Gender gender = Gender::GENDER_MALE;           // for the spirits that turn on it (元辰)
};

// The sheet of basis. Pillars outside 0..60 are a caller's fault (asserted): only a chart in
// range has a sheet; a luck pillar outside 0..59 gives a step without a pillar (-1) and
// without the facts of one.
ChartSheet ReadChartSheet(const SheetBasis& basis);

// The hidden stems of branch with their ten gods to dayStem.
SheetHiddenStems HiddenStemsWithGods(int32_t dayStem, int32_t branch);

// The moment ten calendar years a step after start: same month, day and time, 29 February
// of a common year read as 28 February. Invalid when start is.
DateTimeValue LuckHandOver(DateTimeValue start, int32_t step);

// The Gregorian year whose pillar is in force at now: now's year from the moment of its
// 立春 (to the second), the year before until then. 0 when now has no fields.
int32_t YearInForce(DateTimeValue now, TermSource terms);

// Whole calendar years from birth to moment (周岁): the years since, less one when moment
// comes before the birthday's moment of its year (29 February read as 28 in a common year).
// -1 when either has no fields.
int32_t FullYearsBetween(DateTimeValue birth, DateTimeValue moment);

// The sentence of a hand-over moment (SheetLuckSentence); empty without fields.
SheetLuckSentence LuckSentenceOf(DateTimeValue handOver, TermSource terms);

// The twelve months of the pillar year that begins at 立春 of Gregorian year y, 寅 to 丑,
// each from its jie term (the last, 小寒, in y + 1).
std::vector<SheetMonth> MonthsOfYear(int32_t y, TermSource terms);

void PrintTo(const SheetYear& year, std::ostream* os);
void PrintTo(const SheetMonth& month, std::ostream* os);

}  // namespace tavrin
