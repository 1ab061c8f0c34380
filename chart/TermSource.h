// Where a chart takes its solar term moments from: the closed formula or the ephemeris table.
//
// A chart, and every search that checks its answers with charts, reads one source only, so
// its boundary and month terms, its year and month pillar turns and its start of luck all
// rest on the same moments.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string_view>

#include "chart/DateTime.h"
#include "chart/SolarTerms.h"

namespace tavrin {

enum class TermSource : int32_t {
    TERMS_FORMULA = 0,  // SolarTermDay: the closed formula, moments cut to the minute
    TERMS_PRECISE = 1,  // the ephemeris table (SolarTermTable.h), compared to the millisecond
};

// Every moment of the formula (cut to the minute) lies within this of the table's, over the
// whole table (the worst: 寒露 1981, 24.2 minutes). A birth this close to a formula term may
// lie on the other side of the true one.
constexpr double FORMULA_TERM_ERROR_MINUTES = 25.0;

// Term n of year y from source; n above 24 (or below 1) continues into the next (previous)
// year as SolarTermDay counts, the day still counted in year y.
// - formula: FormulaTermInstant, SolarTermDay and the moment cut to the minute.
// - precise: the table's moment cut to the second (as printed); its day is DayOfYear +
//   hour / 24 + (minute / 60) / 24 + (second + millisecond / 1000) / 86400, summed as the
//   chart sums a birth's fields, so that a birth on the term's whole minute compares equal to
//   a term on that whole minute and lies before one later in it. The table covers 1899's 大雪 to
//   2051's 立春, every term a chart of 1900-01-31 .. 2050-12-31 or a pillar search ending in
//   that span asks for; beyond it the formula answers, which only far candidates of the
//   pillar search see (their charts lie outside the range and are refused).
// Inline, so that a chart on the formula pays no call more than the formula's own look-up.
inline TermInstant SolarTermInstant(TermSource source, int32_t y, int32_t n);

// SolarTermInstant(TERMS_PRECISE, y, n).
TermInstant PreciseTermInstant(int32_t y, int32_t n);

inline TermInstant SolarTermInstant(TermSource source, int32_t y, int32_t n) {
    return source == TermSource::TERMS_PRECISE ? PreciseTermInstant(y, n) : FormulaTermInstant(y, n);
}

// "formula" or "precise": the source's name on the command line and in records.
std::string_view TermSourceName(TermSource source);

// The source a name from TermSourceName denotes; nothing for any other text.
std::optional<TermSource> TermSourceFromName(std::string_view name);

void PrintTo(TermSource source, std::ostream* os);

}  // namespace tavrin
