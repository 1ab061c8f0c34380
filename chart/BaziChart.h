// The chart of one birth moment: lunar date, the terms around the birth, and the
// pillars, void branches and luck cycles computed from them on demand.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "chart/DateTime.h"
#include "chart/Gender.h"
#include "chart/TermSource.h"
#include "chart/ZiHourSchool.h"

namespace tavrin {

struct TermSlot {
    std::u16string name;   // one of the 24 term names; empty until filled
    DateTimeValue moment;  // cut to the minute (the formula) or to the second (the term table)
};

// Number of luck periods a chart gives.
constexpr int32_t LUCK_PILLAR_COUNT = 8;

// Start of luck as an age span.
struct LuckStart {
    int32_t years = 0;
    int32_t months = 0;  // 0..11
    int32_t days = 0;    // 0..29
    int32_t hours = 0;   // even, 0..22
};

class CBaziChart {
public:
    // terms: where every term moment of this chart comes from (its boundary and month terms,
    // and through them its year and month pillars and its start of luck).
    explicit CBaziChart(DateTimeValue birthMoment, TermSource terms = TermSource::TERMS_FORMULA);
    // dayHourMoment: the local time the day and hour pillars (and so the void branches) are
    // read from, such as the birthplace's true solar time; status null reads them from birth
    // as the constructor above does. It is read cut to the second, not rounded (a moment a
    // fraction of a second before an hour lies in the hour before). Everything else (lunar date, terms, year and month
    // pillars, start of luck) follows birth, the instant in Beijing time. A moment whose
    // status is invalid gives day and hour pillars of -1. ziHour: how the day and hour
    // pillars read a moment between 23:00 and 24:00.
    CBaziChart(DateTimeValue birthMoment, TermSource terms, DateTimeValue dayHourMoment,
               ZiHourSchool ziHour = ZiHourSchool::ZI_NEXT_DAY);
    CBaziChart(const CBaziChart&) = delete;
    CBaziChart& operator=(const CBaziChart&) = delete;

    TermSource TermSourceUsed() const { return termSource; }
    ZiHourSchool ZiHour() const { return ziHourSchool; }

    // False when the birth moment is invalid or its date lies outside 1900-01-31 ..
    // 2050-12-31; then the lunar fields are -1, the lunar texts empty, and no table is read.
    bool IsInRange() const;

    // Fields of DateTimeFields(birth), -1 when unavailable.
    int32_t BirthYear() const;
    int32_t BirthMonth() const;
    int32_t BirthDay() const;
    int32_t BirthHour() const;
    int32_t BirthMinute() const;
    int32_t BirthSecond() const;

    std::u16string LunarYearText() const;   // 壬申年
    std::u16string LunarMonthText() const;  // 十一, 闰二月
    std::u16string LunarDayText() const;    // 初十

    // Two characters each, stem first; empty out of range.
    std::u16string YearPillarText() const;
    std::u16string MonthPillarText() const;
    std::u16string DayPillarText() const;
    std::u16string HourPillarText() const;
    std::u16string VoidBranchesText() const;

    // Appends the eight luck pillar texts to list, first period first. Out of range: eight
    // empty texts and a zero start.
    LuckStart ComputeLuckCycles(Gender gender, std::vector<std::u16string>& list) const;

    std::array<TermSlot, 2> boundaryTerms;  // [0] last jie term at or before birth, [1] the next one
    DateTimeValue birth;
    std::array<TermSlot, 2> monthTerms;     // jie and qi term of the birth's Gregorian month
    int32_t lunarYear = -1;        // Gregorian year in which the lunar year begins
    int32_t lunarMonth = -1;       // 1..12
    int32_t leapMonthOfYear = -1;  // 0 none, else the month the leap month follows
    int32_t isLeapMonth = -1;      // 1 inside the leap month after lunarMonth, else 0
    int32_t lunarDay = -1;         // 1..30

    // DateTimeFields(birth) when IsInRange(), else empty.
    std::optional<DateTimeFieldSet> CoveredBirthFields() const;

    // The moment given for the day and hour pillars; status null when they follow birth.
    DateTimeValue DayHourMoment() const { return dayHourMoment; }
    // The fields the day and hour pillars read: DateTimeFields(DayHourMoment()) or, without
    // one, CoveredBirthFields(); empty when the birth is not in range either way.
    std::optional<DateTimeFieldSet> DayHourFields() const;

private:
    TermSource termSource;
    ZiHourSchool ziHourSchool = ZiHourSchool::ZI_NEXT_DAY;
    // DateTimeFields(birth) as the constructor read it, and the birth it read: every
    // accessor reuses it while birth is unchanged and reads birth afresh otherwise.
    DateTimeValue fieldsOfBirth;
    std::optional<DateTimeFieldSet> birthFields;
    bool birthCovered = false;  // birthFields lie within the chart's range
    DateTimeValue dayHourMoment{0.0, DateTimeStatus::Null};
    std::optional<DateTimeFieldSet> dayHourFields;  // DateTimeFields(dayHourMoment)

    bool BirthUnchanged() const;
    std::optional<DateTimeFieldSet> BirthFields() const;
};

// Sexagenary indices from 0 (甲子); year and month may also be 60, which names 甲子.
// Out of range they are -1. Year and month read the birth, day and hour DayHourFields().
int32_t YearPillarIndex(const CBaziChart& chart);
int32_t MonthPillarIndex(const CBaziChart& chart);
int32_t DayPillarIndex(const CBaziChart& chart);
int32_t HourPillarIndex(const CBaziChart& chart);

// The luck cycles of a chart for a birth of gender: the start of luck and the eight luck
// pillars' sexagenary indices (0..59), the first period first. Out of range: indices -1 and
// a zero start.
struct LuckCycles {
    LuckStart start;
    bool forward = true;  // the pillars run forward from the month pillar (a yang year for men)
    std::array<int32_t, LUCK_PILLAR_COUNT> pillars{-1, -1, -1, -1, -1, -1, -1, -1};
};
LuckCycles ComputeLuckCycles(const CBaziChart& chart, Gender gender);

void PrintTo(const LuckStart& s, std::ostream* os);
void PrintTo(const TermSlot& t, std::ostream* os);

}  // namespace tavrin
