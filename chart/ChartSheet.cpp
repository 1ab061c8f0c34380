#include "chart/ChartSheet.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <optional>

#include "base/Utf.h"
#include "chart/DayCount.h"
#include "chart/Nayin.h"
#include "chart/Palaces.h"
#include "chart/SolarTerms.h"
#include "chart/StemBranch.h"

namespace tavrin {
namespace {

constexpr int32_t DAY_PILLAR = 2;

SheetPillar ReadPillar(int32_t pillar, int32_t dayStem, bool isDay) {
    SheetPillar p;
    p.pillar = pillar % SEXAGENARY_CYCLE;
    const int32_t stem = StemOfPillar(p.pillar);
    const int32_t branch = BranchOfPillar(p.pillar);
    p.tenGod = isDay ? TenGod::TEN_GOD_DAY_MASTER : TenGodOf(dayStem, stem);
    p.hidden = HiddenStemsWithGods(dayStem, branch);
    p.growth = GrowthStageOf(dayStem, branch);
    p.selfSeat = GrowthStageOf(stem, branch);
    p.voidBranches = VoidBranchesOf(p.pillar);
    p.nayin = NayinName(p.pillar);
    return p;
}

void CountElements(ChartSheet& sheet) {
    for (const SheetPillar& p : sheet.pillars) {
        const auto stem = static_cast<size_t>(StemElement(StemOfPillar(p.pillar)));
        ++sheet.elements[stem];
        ++sheet.elements[static_cast<size_t>(BranchElement(BranchOfPillar(p.pillar)))];
        ++sheet.elementsWithHidden[stem];
        for (const SheetHiddenStem& h : p.hidden) ++sheet.elementsWithHidden[static_cast<size_t>(StemElement(h.stem))];
    }
}

// The annual pillar of year with what the sheet reads of it against the natal pillars.
SheetYear AnnualYear(int32_t year, int32_t birthYear, int32_t pillar, const std::array<int32_t, 4>& natal) {
    const int32_t dayStem = StemOfPillar(natal[DAY_PILLAR]);
    SheetYear y;
    y.year = year;
    y.age = year - birthYear + 1;
    y.pillar = pillar;
    y.tenGod = TenGodOf(dayStem, StemOfPillar(pillar));
    y.hidden = HiddenStemsWithGods(dayStem, BranchOfPillar(pillar));
    y.growth = GrowthStageOf(dayStem, BranchOfPillar(pillar));
    y.nayin = NayinName(pillar);
    y.voidBranches = VoidBranchesOf(pillar);
    for (size_t i = 0; i < 4; ++i) y.natal[i] = PairRelationKinds(pillar, natal[i]);
    return y;
}

// The ten years from first on: each year's pillar one on from the year before's.
void AnnualYears(std::vector<SheetYear>& years, int32_t first, int32_t birthYear, const std::array<int32_t, 4>& natal) {
    int32_t pillar = YearPillarOfYear(first);
    years.clear();
    years.reserve(SHEET_YEARS_PER_STEP);
    for (int32_t k = 0; k < SHEET_YEARS_PER_STEP; ++k) {
        years.push_back(AnnualYear(first + k, birthYear, pillar, natal));
        pillar = pillar == SEXAGENARY_CYCLE - 1 ? 0 : pillar + 1;
    }
}

std::array<int32_t, 4> NatalPillars(const SheetBasis& basis) {
    std::array<int32_t, 4> natal{};
    for (size_t i = 0; i < 4; ++i) natal[i] = basis.pillars[i] % SEXAGENARY_CYCLE;
    return natal;
}

// LuckHandOver of start, whose fields are f.
DateTimeValue HandOver(DateTimeValue start, const DateTimeFieldSet& f, int32_t step) {
    const int32_t year = f.year + SHEET_YEARS_PER_STEP * step;
    const int32_t day = std::min(f.day, GregorianMonthLength(year, f.month));
    return AddSpan(start, SpanFromParts(DayNumber(year, f.month, day) - DayNumber(f.year, f.month, f.day), 0, 0, 0));
}

void ReadLuckStep(SheetLuckStep& s, const SheetBasis& basis, const std::optional<DateTimeFieldSet>& start,
                  int32_t step, int32_t dayStem) {
    s.pillar = basis.luckPillars[static_cast<size_t>(step)];
    if (start) {
        s.handOver = HandOver(basis.luckStart, *start, step);
        s.startYear = start->year + SHEET_YEARS_PER_STEP * step;
    } else {
        s.handOver = {0.0, DateTimeStatus::Invalid};
    }
    s.startAge = s.startYear - basis.birthYear + 1;
    s.fullAge = FullYearsBetween(basis.birth, s.handOver);
    AnnualYears(s.years, s.startYear, basis.birthYear, NatalPillars(basis));
    if (s.pillar < 0 || s.pillar >= SEXAGENARY_CYCLE) {
        s.pillar = -1;
        return;
    }
    s.tenGod = TenGodOf(dayStem, StemOfPillar(s.pillar));
    s.hidden = HiddenStemsWithGods(dayStem, BranchOfPillar(s.pillar));
    s.growth = GrowthStageOf(dayStem, BranchOfPillar(s.pillar));
    s.selfSeat = GrowthStageOf(StemOfPillar(s.pillar), BranchOfPillar(s.pillar));
    s.voidBranches = VoidBranchesOf(s.pillar);
    s.nayin = NayinName(s.pillar);
}

// 小运: the hour pillar one step on in the luck's direction in the birth year, one more
// each year, up to the year before the first step begins; and the annual pillars of those
// years.
void MinorLuck(ChartSheet& sheet, const SheetBasis& basis, int32_t firstStepYear) {
    for (int32_t year = basis.birthYear; year < firstStepYear; ++year) {
        const int32_t steps = year - basis.birthYear + 1;  // 1.. (虚岁)
        SheetYear& minor = sheet.minorLuck.emplace_back();
        minor.year = year;
        minor.age = steps;
        minor.pillar = PillarAfter(basis.pillars[3], basis.luckForward ? steps : -steps);
        sheet.yearsBeforeLuck.push_back(AnnualYear(year, basis.birthYear, YearPillarOfYear(year), NatalPillars(basis)));
    }
}

int32_t AnnualStepOf(const ChartSheet& sheet) {
    if (sheet.currentYear == 0) return SHEET_NO_YEAR;
    for (size_t k = 0; k < sheet.luck.size(); ++k) {
        const int32_t first = sheet.luck[k].startYear;
        if (sheet.currentYear >= first && sheet.currentYear < first + SHEET_YEARS_PER_STEP) return static_cast<int32_t>(k);
    }
    for (const SheetYear& y : sheet.yearsBeforeLuck)
        if (y.year == sheet.currentYear) return SHEET_BEFORE_LUCK;
    return SHEET_NO_YEAR;
}

}  // namespace

SheetHiddenStems HiddenStemsWithGods(int32_t dayStem, int32_t branch) {
    SheetHiddenStems result;
    for (const int32_t stem : HiddenStemsOf(branch)) {
        result.stems[static_cast<size_t>(result.count)] = {stem, TenGodOf(dayStem, stem), HiddenQiOf(branch, result.count)};
        ++result.count;
    }
    return result;
}

DateTimeValue LuckHandOver(DateTimeValue start, int32_t step) {
    const auto f = DateTimeFields(start);
    return f ? HandOver(start, *f, step) : DateTimeValue{0.0, DateTimeStatus::Invalid};
}

int32_t FullYearsBetween(DateTimeValue birth, DateTimeValue moment) {
    const std::optional<DateTimeFieldSet> b = DateTimeFields(birth);
    const std::optional<DateTimeFieldSet> m = DateTimeFields(moment);
    if (!b || !m) return -1;
    const int32_t day = std::min(b->day, GregorianMonthLength(m->year, b->month));
    const DateTimeValue birthday = DateTimeFromFields(m->year, b->month, day, b->hour, b->minute, b->second);
    const bool before = DateDifference(moment, birthday).value < 0;
    return m->year - b->year - (before ? 1 : 0);
}

SheetLuckSentence LuckSentenceOf(DateTimeValue handOver, TermSource terms) {
    SheetLuckSentence sentence;
    const std::optional<DateTimeFieldSet> f = DateTimeFields(handOver);
    if (!f) return sentence;
    const int32_t stem = StemOfPillar(YearPillarOfYear(YearInForce(handOver, terms)));
    sentence.stems = {stem, (stem + 5) % 10};
    // The jie of the hand-over's month, or of the month before when it comes later.
    int32_t year = f->year;
    int32_t term = 2 * f->month - 1;
    if (DateDifference(handOver, SolarTermInstant(terms, year, term).moment).value < 0) {
        term -= 2;
        if (term < 1) {
            term = 23;
            --year;
        }
    }
    const std::optional<DateTimeFieldSet> t = DateTimeFields(SolarTermInstant(terms, year, term).moment);
    if (!t) return sentence;
    sentence.term = TermName(term);
    sentence.daysAfter = static_cast<int32_t>(DayNumber(f->year, f->month, f->day) - DayNumber(t->year, t->month, t->day));
    return sentence;
}

int32_t YearInForce(DateTimeValue now, TermSource terms) {
    const std::optional<DateTimeFieldSet> f = DateTimeFields(now);
    if (!f) return 0;
    const DateTimeValue spring = SolarTermInstant(terms, f->year, 3).moment;  // 立春
    const double seconds = DateDifference(now, spring).value * static_cast<double>(SECONDS_PER_DAY);
    return std::llround(seconds) >= 0 ? f->year : f->year - 1;
}

std::vector<SheetMonth> MonthsOfYear(int32_t y, TermSource terms) {
    std::vector<SheetMonth> months;
    months.reserve(SHEET_MONTHS);
    const int32_t yearStem = StemOfPillar(YearPillarOfYear(y));
    for (int32_t m = 0; m < SHEET_MONTHS; ++m) {
        // 立春 is term 3 of y, each later jie two terms on; the twelfth, 小寒, is term 1 of y + 1.
        const int32_t term = m < SHEET_MONTHS - 1 ? 3 + 2 * m : 1;
        const int32_t termYear = m < SHEET_MONTHS - 1 ? y : y + 1;
        const int32_t branch = (m + 2) % BRANCH_COUNT;  // 寅 .. 丑
        months.push_back({MonthPillarOfYearStem(yearStem, branch), TermName(term),
                          SolarTermInstant(terms, termYear, term).moment});
    }
    return months;
}

ChartSheet ReadChartSheet(const SheetBasis& basis) {
    for ([[maybe_unused]] const int32_t p : basis.pillars)
        assert(p >= 0 && p <= SEXAGENARY_CYCLE && "a sheet needs a chart in range: the caller checks IsInRange");
    ChartSheet sheet;
    const int32_t dayStem = StemOfPillar(basis.pillars[DAY_PILLAR]);
    for (size_t i = 0; i < 4; ++i) sheet.pillars[i] = ReadPillar(basis.pillars[i], dayStem, i == DAY_PILLAR);
    std::array<int32_t, 4> indices{};
    for (size_t i = 0; i < 4; ++i) indices[i] = sheet.pillars[i].pillar;
    const std::array<SpiritSet, 4> spirits = FindSpirits(indices, basis.gender);
    for (size_t i = 0; i < 4; ++i) sheet.pillars[i].spirits = spirits[i];

    sheet.taiYuan = TaiYuanPillar(indices[1]);
    sheet.taiXi = TaiXiPillar(indices[2]);
    sheet.mingGong = MingGongPillar(indices[0], indices[1], indices[3]);
    sheet.shenGong = ShenGongPillar(indices[0], indices[1], indices[3]);
    sheet.relations = FindPillarRelations(indices);
    CountElements(sheet);

    const std::optional<DateTimeFieldSet> start = DateTimeFields(basis.luckStart);
    for (int32_t step = 0; step < SHEET_LUCK_STEPS; ++step)
        ReadLuckStep(sheet.luck[static_cast<size_t>(step)], basis, start, step, dayStem);
    MinorLuck(sheet, basis, sheet.luck[0].startYear);
    sheet.luckSentence = LuckSentenceOf(sheet.luck[0].handOver, basis.terms);

    sheet.now = basis.now;
    if (DateTimeFields(basis.now)) {
        sheet.currentYear = YearInForce(basis.now, basis.terms);
        sheet.months = MonthsOfYear(sheet.currentYear, basis.terms);
    }
    sheet.annualStep = AnnualStepOf(sheet);
    return sheet;
}

void PrintTo(const SheetYear& year, std::ostream* os) {
    *os << "{year " << year.year << ", age " << year.age << ", pillar " << year.pillar << ", ten god "
        << static_cast<int32_t>(year.tenGod) << '}';
}

void PrintTo(const SheetMonth& month, std::ostream* os) {
    *os << "{pillar " << month.pillar << ", term " << Utf16ToUtf8(month.term) << ", ";
    PrintTo(month.moment, os);
    *os << '}';
}

}  // namespace tavrin
