// Everything a description of one chart prints, read from the chart once per query: the
// report, the JSON record and the window all write this value and never ask the chart.
// A new fact of a chart is one field here, filled in ReadChart, and one line in each writer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "chart/BaziChart.h"
#include "chart/BirthClock.h"
#include "chart/ChartSheet.h"
#include "chart/DateTime.h"
#include "chart/Gender.h"
#include "chart/TermSource.h"

namespace tavrin {

enum PillarPosition : int32_t { PILLAR_YEAR = 0, PILLAR_MONTH = 1, PILLAR_DAY = 2, PILLAR_HOUR = 3 };
constexpr size_t PILLAR_COUNT = 4;

// The texts of a reading point into the program's name tables, which live as long as the
// program: a reading copies as a value and owns no memory but its term names.
struct PillarReading {
    int32_t index = -1;        // sexagenary index from 0 (甲子) to 59; -1 for none
    std::u16string_view text;  // stem then branch; empty for none
};

struct ChartReading {
    // The moment the chart is cast on (the instant of clock), to the second as the line gave
    // it, and its fields; the fields are all -1 when the moment has none.
    DateTimeValue birth{0.0, DateTimeStatus::Null};
    DateTimeFieldSet birthFields{-1, -1, -1, -1, -1, -1};
    Gender gender = Gender::GENDER_MALE;
    TermSource terms = TermSource::TERMS_FORMULA;
    // How the line's reading became the chart's moments (summer time, true solar time).
    BirthClock clock;
    DateTimeValue now{0.0, DateTimeStatus::Null};  // the clock reading the current period is marked by

    int32_t lunarYear = -1;        // Gregorian year in which the lunar year begins
    int32_t lunarMonth = -1;       // 1..12
    bool leapMonth = false;        // inside the leap month after lunarMonth
    int32_t leapMonthOfYear = -1;  // 0 none, else the month the year's leap month follows
    int32_t lunarDay = -1;         // 1..30
    std::u16string_view lunarYearText, lunarMonthText, lunarDayText;  // 壬申年, 十一 or 闰二月, 初十

    std::array<PillarReading, PILLAR_COUNT> pillars;  // by PillarPosition
    std::u16string_view voidBranches;                 // two branch characters
    std::array<TermSlot, 2> boundaryTerms;  // [0] last jie term at or before birth, [1] the next one
    std::array<TermSlot, 2> monthTerms;     // jie and qi term of the birth's Gregorian month

    LuckStart luckStart;
    // The moment the first period begins: LuckStartMoment of the birth's counting moment.
    DateTimeValue luckStartMoment{0.0, DateTimeStatus::Null};
    bool luckForward = true;  // the periods run forward from the month pillar
    std::array<PillarReading, LUCK_PILLAR_COUNT> luckPillars;  // the first period first
    // Index into luckPillars of the period that holds now; outside 0..7 none is current.
    int64_t currentLuck = -1;

    // False for a birth whose hour is not known: the chart was cast at noon of its date, and
    // the hour pillar is none (index -1, no text).
    bool hourKnown = true;

    // The professional sheet (命盘详表), when the query asked for it (ReadSheet).
    std::optional<ChartSheet> sheet;

    bool HasCurrentLuck() const { return currentLuck >= 0 && currentLuck < LUCK_PILLAR_COUNT; }
};

// The moment the first luck period begins: luckFrom (the birth) plus the start of luck in
// the calendar, as its sentence (1年1月19日上运) reads: the years and months onto the date (a
// day the month lacks read as its last), then the days and hours.
DateTimeValue LuckStartMoment(DateTimeValue luckFrom, const LuckStart& start);

// The index of the luck period that contains now, counted from 0 for the period that starts
// at the start of luck (LuckStartMoment of luckFrom, the birth): period k holds from its
// hand-over (LuckHandOver, the start plus 10k calendar years, the moment the sheet prints)
// to the second before the next one, so the mark and the printed dates agree to the second.
// Before the start of luck, or without a moment, -1; 8 or more after the eighth period.
int64_t CurrentLuckIndex(DateTimeValue luckFrom, const LuckStart& start, DateTimeValue now);

// The reading of chart, cast on clock (its birth is clock.instant), for a birth of gender,
// with the current luck period of now. Reads no clock.
ChartReading ReadChart(const CBaziChart& chart, Gender gender, const BirthClock& clock, DateTimeValue now);

// The sheet of a reading of a chart in range (its pillars all found): the reading's pillars,
// luck pillars, direction, start of luck, birth year, clock reading and term source.
ChartSheet ReadSheet(const ChartReading& reading);

void PrintTo(const PillarReading& pillar, std::ostream* os);
void PrintTo(const ChartReading& reading, std::ostream* os);

}  // namespace tavrin
