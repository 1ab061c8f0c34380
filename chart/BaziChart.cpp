// The chart of one birth moment: construction steps, lunar texts, pillars, void branches
// and luck cycles.
//
// Construction stores the lunar date and the terms; everything else is derived on each call
// from what is stored. Every computation reads the birth through DateTimeFields (rounded to
// the second; read once and reused while birth is unchanged), and a chart whose birth is
// invalid or outside 1900-01-31 .. 2050-12-31 reads no table at all.
#include "chart/BaziChart.h"

#include <optional>

#include "chart/DayCount.h"
#include "chart/LunarCalendar.h"
#include "chart/Sexagenary.h"
#include "chart/SolarTerms.h"
#include "base/Utf.h"

namespace tavrin {
namespace {

// A 甲子 year and the month-count origin of the year and month pillar bases.
constexpr int32_t PILLAR_YEAR_ORIGIN = 1865;
constexpr int32_t PILLAR_MONTH_ORIGIN = 22789;
// Start of luck: 3 days of real time are one year of age, so one minute is two hours.
constexpr int32_t LUCK_MINUTES_PER_YEAR = 4320;
constexpr int32_t LUCK_MINUTES_PER_MONTH = 360;
constexpr int32_t LUCK_MINUTES_PER_DAY = 12;
constexpr int32_t LUCK_HOURS_PER_MINUTE = 2;
constexpr double LUCK_MINUTES_LIMIT = 1e9;  // far beyond any span between a birth and its terms

// The jie term that opens the solar month belonging to Gregorian month m (1..12).
int32_t JieTermOf(int32_t m) { return 2 * m - 1; }

void ConvertSolarToLunar(CBaziChart& chart, const DateTimeFieldSet& f) {
    const std::optional<LunarDate> date = SolarToLunar(f.year, f.month, f.day);
    if (!date) return;  // CoveredBirthFields has ruled this out
    chart.lunarYear = date->year;
    chart.lunarMonth = date->month;
    chart.leapMonthOfYear = date->leapMonthOfYear;
    chart.isLeapMonth = date->leap ? 1 : 0;
    chart.lunarDay = date->day;
}

// Term n with its moment into a slot. Every term name is two units, which TwoUnitText
// writes in place; a plain assign of the view costs as much as the table look-up.
void FillSlot(TermSlot& slot, int32_t n, DateTimeValue moment) {
    const std::u16string_view name = TermName(n);
    if (name.size() == 2) {
        slot.name = TwoUnitText(name[0], name[1]);
    } else {
        slot.name.assign(name);
    }
    slot.moment = moment;
}

// Term n of year y from the chart's source into a slot.
void FillSlot(TermSlot& slot, TermSource source, int32_t year, int32_t n) {
    FillSlot(slot, n, SolarTermInstant(source, year, n).moment);
}

// Every term of a year the chart covers falls in its own month (the term tests sweep both
// sources), so the term's moment is also the moment with the birth's month and the term's day.
void ComputeMonthTerms(CBaziChart& chart, const DateTimeFieldSet& f) {
    FillSlot(chart.monthTerms[0], chart.TermSourceUsed(), f.year, JieTermOf(f.month));
    FillSlot(chart.monthTerms[1], chart.TermSourceUsed(), f.year, JieTermOf(f.month) + 1);
}

// [0] is this month's jie term exactly when the birth is at or after its moment, and [1]
// then the next one: the two are never the same term. The pillars read that decision back
// (AfterMonthJie). The term's day value is exact (the formula's, or the table's to the
// millisecond), not the moment printed: a birth on the printed minute or second may lie
// before it.
void ComputeBoundaryTerms(CBaziChart& chart, const DateTimeFieldSet& f) {
    const TermSource source = chart.TermSourceUsed();
    const int32_t thisJie = JieTermOf(f.month);
    const TermInstant jie = SolarTermInstant(source, f.year, thisJie);
    // 1-based day of the year, the birth to its second, summed as the table's day values are.
    const double g = DayOfYear(f.month, f.year, f.day) + f.hour / 24.0 + (f.minute / 60.0) / 24.0 +
                     f.second / static_cast<double>(SECONDS_PER_DAY);
    if (g < jie.day) {
        if (f.month == 1) {
            FillSlot(chart.boundaryTerms[0], source, f.year - 1, JieTermOf(12));
        } else {
            FillSlot(chart.boundaryTerms[0], source, f.year, JieTermOf(f.month - 1));
        }
        FillSlot(chart.boundaryTerms[1], thisJie, jie.moment);
    } else {
        FillSlot(chart.boundaryTerms[0], thisJie, jie.moment);
        if (f.month == 12) {
            FillSlot(chart.boundaryTerms[1], source, f.year + 1, JieTermOf(1));
        } else {
            FillSlot(chart.boundaryTerms[1], source, f.year, JieTermOf(f.month + 1));
        }
    }
}

// True when the birth lies at or after the moment of its month's jie term, as decided when
// the boundary terms were filled; the month pillar turns exactly there.
bool AfterMonthJie(const CBaziChart& chart, const DateTimeFieldSet& f) {
    return chart.boundaryTerms[0].name == TermName(JieTermOf(f.month));
}

}  // namespace

CBaziChart::CBaziChart(DateTimeValue birthMoment, TermSource terms)
    : birth(birthMoment), termSource(terms), fieldsOfBirth(birthMoment), birthFields(DateTimeFields(birthMoment)) {
    const std::optional<DateTimeFieldSet>& f = birthFields;
    birthCovered = f && IsLunarTableDate(f->year, f->month, f->day);
    if (!birthCovered) return;
    ConvertSolarToLunar(*this, *f);
    ComputeMonthTerms(*this, *f);
    ComputeBoundaryTerms(*this, *f);
}

CBaziChart::CBaziChart(DateTimeValue birthMoment, TermSource terms, DateTimeValue dayHour, ZiHourSchool ziHour)
    : CBaziChart(birthMoment, terms) {
    ziHourSchool = ziHour;
    dayHourMoment = dayHour;
    // Cut, not rounded: a true solar time of 04:59:59.8 is still the 寅 hour.
    if (dayHour.status != DateTimeStatus::Null) dayHourFields = DateTimeFields(WholeSecondOf(dayHour));
}

bool CBaziChart::BirthUnchanged() const {
    return birth.value == fieldsOfBirth.value && birth.status == fieldsOfBirth.status;
}

std::optional<DateTimeFieldSet> CBaziChart::BirthFields() const {
    return BirthUnchanged() ? birthFields : DateTimeFields(birth);
}

std::optional<DateTimeFieldSet> CBaziChart::CoveredBirthFields() const {
    if (BirthUnchanged()) return birthCovered ? birthFields : std::nullopt;
    std::optional<DateTimeFieldSet> f = DateTimeFields(birth);
    if (f && !IsLunarTableDate(f->year, f->month, f->day)) f.reset();
    return f;
}

bool CBaziChart::IsInRange() const { return CoveredBirthFields().has_value(); }

std::optional<DateTimeFieldSet> CBaziChart::DayHourFields() const {
    if (dayHourMoment.status == DateTimeStatus::Null) return CoveredBirthFields();
    return IsInRange() ? dayHourFields : std::nullopt;
}

int32_t CBaziChart::BirthYear() const {
    const std::optional<DateTimeFieldSet> f = BirthFields();
    return f ? f->year : -1;
}
int32_t CBaziChart::BirthMonth() const {
    const std::optional<DateTimeFieldSet> f = BirthFields();
    return f ? f->month : -1;
}
int32_t CBaziChart::BirthDay() const {
    const std::optional<DateTimeFieldSet> f = BirthFields();
    return f ? f->day : -1;
}
int32_t CBaziChart::BirthHour() const {
    const std::optional<DateTimeFieldSet> f = BirthFields();
    return f ? f->hour : -1;
}
int32_t CBaziChart::BirthMinute() const {
    const std::optional<DateTimeFieldSet> f = BirthFields();
    return f ? f->minute : -1;
}
int32_t CBaziChart::BirthSecond() const {
    const std::optional<DateTimeFieldSet> f = BirthFields();
    return f ? f->second : -1;
}

std::u16string CBaziChart::LunarYearText() const {
    if (!IsLunarTableYear(lunarYear)) return {};
    const auto index = static_cast<size_t>((lunarYear - 4) % SEXAGENARY_CYCLE);  // 4 CE was a 甲子 year
    std::u16string text(3, STEM_NAMES[index % 10]);  // as PillarText(index), written in place
    text[1] = BRANCH_NAMES[index % 12];
    text[2] = u'年';
    return text;
}

std::u16string CBaziChart::LunarMonthText() const {
    if (lunarMonth < 1 || lunarMonth > 12) return {};
    const std::u16string_view name = LUNAR_MONTH_NAMES[static_cast<size_t>(lunarMonth - 1)];  // two units
    if (isLeapMonth != 1) return TwoUnitText(name[0], name[1]);
    std::u16string text(3, u'闰');
    text[1] = name[0];
    text[2] = name[1];
    return text;
}

std::u16string CBaziChart::LunarDayText() const { return LunarDayName(lunarDay); }

namespace {

// The pillar steps below take the birth's fields as read once by their caller.

int32_t YearIndexOf(const CBaziChart& chart, const DateTimeFieldSet& f) {
    const int32_t base = (f.year - PILLAR_YEAR_ORIGIN) % SEXAGENARY_CYCLE;  // 0..59: year Y - 1
    // 立春 is February's jie term, so January is always before it and March on after it.
    const bool afterSpring = f.month > 2 || (f.month == 2 && AfterMonthJie(chart, f));
    return base + (afterSpring ? 1 : 0);  // 0..60
}

int32_t MonthIndexOf(const CBaziChart& chart, const DateTimeFieldSet& f) {
    // The solar month that month M's jie term closes; 1900-01 gives 12 (丙子).
    const int32_t base = (f.month + 12 * f.year - PILLAR_MONTH_ORIGIN) % SEXAGENARY_CYCLE;  // 0..59
    return base + (AfterMonthJie(chart, f) ? 1 : 0);  // 0..60
}

// The pillar of the calendar day of f, then of the day a chart at f shows: only the school
// of the next day turns it at 23:00.
int32_t CalendarDayIndexOf(const DateTimeFieldSet& f) {
    return DayPillarOfDayNumber(static_cast<int64_t>(DayNumber(f.year, f.month, f.day)));  // 0..59
}

int32_t DayIndexOf(const DateTimeFieldSet& f, ZiHourSchool school) {
    const bool nextDay = f.hour >= 23 && school == ZiHourSchool::ZI_NEXT_DAY;
    return (CalendarDayIndexOf(f) + (nextDay ? 1 : 0)) % SEXAGENARY_CYCLE;  // 0..59
}

int32_t HourIndexOf(const DateTimeFieldSet& f, ZiHourSchool school) {
    // The hour cycle runs on the calendar day's stem; from 23:00 the 子 hour belongs to the
    // next day's cycle except where the school keeps it in the calendar day's.
    const int32_t stem = CalendarDayIndexOf(f) % 10;
    const bool nextCycle = f.hour == 23 && school != ZiHourSchool::ZI_SAME_DAY;
    // 甲 and 己 days start with 甲子; each double hour is one step, 23:00 opens the 子 hour.
    const int32_t step = f.hour == 23 ? 0 : (f.hour + 1) / 2;                  // 0..11
    const int32_t v = 12 * (stem + (nextCycle ? 1 : 0)) + step;                 // 0..131
    return v % SEXAGENARY_CYCLE;
}

}  // namespace

int32_t YearPillarIndex(const CBaziChart& chart) {
    const std::optional<DateTimeFieldSet> f = chart.CoveredBirthFields();
    return f ? YearIndexOf(chart, *f) : -1;
}

int32_t MonthPillarIndex(const CBaziChart& chart) {
    const std::optional<DateTimeFieldSet> f = chart.CoveredBirthFields();
    return f ? MonthIndexOf(chart, *f) : -1;
}

int32_t DayPillarIndex(const CBaziChart& chart) {
    const std::optional<DateTimeFieldSet> f = chart.DayHourFields();
    return f ? DayIndexOf(*f, chart.ZiHour()) : -1;
}

int32_t HourPillarIndex(const CBaziChart& chart) {
    const std::optional<DateTimeFieldSet> f = chart.DayHourFields();
    return f ? HourIndexOf(*f, chart.ZiHour()) : -1;
}

std::u16string CBaziChart::YearPillarText() const { return PillarText(YearPillarIndex(*this)); }
std::u16string CBaziChart::MonthPillarText() const { return PillarText(MonthPillarIndex(*this)); }
std::u16string CBaziChart::DayPillarText() const { return PillarText(DayPillarIndex(*this)); }
std::u16string CBaziChart::HourPillarText() const { return PillarText(HourPillarIndex(*this)); }

std::u16string CBaziChart::VoidBranchesText() const {
    const int32_t day = DayPillarIndex(*this);
    if (day < 0) return {};
    // The ten days of a decade pair ten stems with ten branches; the two left over are void.
    const int32_t first = 10 - 2 * (day / 10);  // 0..10
    return TwoUnitText(BRANCH_NAMES[static_cast<size_t>(first)], BRANCH_NAMES[static_cast<size_t>(first + 1)]);
}

LuckCycles ComputeLuckCycles(const CBaziChart& chart, Gender gender) {
    LuckCycles cycles;
    const std::optional<DateTimeFieldSet> f = chart.CoveredBirthFields();
    if (!f) return cycles;
    const int32_t year = YearIndexOf(chart, *f);
    int32_t m = MonthIndexOf(chart, *f);
    const bool forward = (year % 2 == 0) == (gender == Gender::GENDER_MALE);  // a yang year runs forward for men
    cycles.forward = forward;
    for (int32_t& pillar : cycles.pillars) {
        m = (m + (forward ? 1 : SEXAGENARY_CYCLE - 1)) % SEXAGENARY_CYCLE;  // 0..59
        pillar = m;
    }
    // The span runs from the birth itself for either gender, seconds included; the terms are
    // whole minutes (or the table's seconds).
    const DateTimeValue from = chart.birth;
    const DateSpanValue s = forward ? DateDifference(chart.boundaryTerms[1].moment, from)
                                    : DateDifference(from, chart.boundaryTerms[0].moment);
    const double moved = s.value >= 0 ? s.value + HALF_SECOND_DAYS : s.value - HALF_SECOND_DAYS;
    const double minutes = moved * 1440;  // -1..44640: a jie month at most
    // Only terms overwritten by hand lie farther off; they get no start rather than a wild cast.
    if (!(minutes > -LUCK_MINUTES_LIMIT && minutes < LUCK_MINUTES_LIMIT)) return cycles;
    const auto c = static_cast<int32_t>(minutes);
    LuckStart& start = cycles.start;
    start.years = c / LUCK_MINUTES_PER_YEAR;
    start.months = (c - start.years * LUCK_MINUTES_PER_YEAR) / LUCK_MINUTES_PER_MONTH;
    start.days = (c % LUCK_MINUTES_PER_MONTH) / LUCK_MINUTES_PER_DAY;
    start.hours = (c % LUCK_MINUTES_PER_DAY) * LUCK_HOURS_PER_MINUTE;
    return cycles;
}

LuckStart CBaziChart::ComputeLuckCycles(Gender gender, std::vector<std::u16string>& list) const {
    const LuckCycles cycles = tavrin::ComputeLuckCycles(*this, gender);
    for (const int32_t pillar : cycles.pillars) {
        // PillarText(m) built in its place: moving a small string into the list costs a copy call.
        if (pillar < 0) {
            list.emplace_back();
            continue;
        }
        std::u16string& text = list.emplace_back(2, STEM_NAMES[static_cast<size_t>(pillar % 10)]);
        text[1] = BRANCH_NAMES[static_cast<size_t>(pillar % 12)];
    }
    return cycles.start;
}

void PrintTo(const LuckStart& s, std::ostream* os) {
    *os << s.years << " years " << s.months << " months " << s.days << " days " << s.hours
        << " hours";
}

void PrintTo(const TermSlot& t, std::ostream* os) {
    *os << '"' << Utf16ToUtf8(t.name) << "\" ";
    PrintTo(t.moment, os);
}

}  // namespace tavrin
