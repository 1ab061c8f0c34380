#include "chart/TermSource.h"

#include <array>
#include <cassert>
#include <ostream>

#include "chart/DayCount.h"
#include "chart/SolarTermTable.h"

namespace tavrin {
namespace {

// The table's entries as instants, made once: a chart then reads a term from the table at
// the cost of one look-up, as it reads the formula's from its cache. The moment is cut to the
// second, as the report and the record print it; the day value keeps the milliseconds, so a
// birth on the whole second before the term, also in the term's own second, lies before it.
using TableInstants = std::array<TermInstant, TERM_TABLE_SIZE>;

TermInstant InstantOf(const SolarTermTableEntry& e) {
    TermInstant instant;
    instant.moment = DateTimeFromFields(e.year, e.month, e.day, e.hour, e.minute, e.second);
    assert(instant.moment.IsValid() && "SolarTermTable.inc names a day its month does not have");
    // Summed as the chart sums a birth's fields, so that a term on a whole minute compares
    // equal to a birth on that minute; the seconds and milliseconds come last.
    const double second = e.second + e.millisecond / 1000.0;  // 0..59.999
    instant.day = DayOfYear(e.month, e.year, e.day) + e.hour / 24.0 + (e.minute / 60.0) / 24.0 +
                  second / static_cast<double>(SECONDS_PER_DAY);  // 1..367
    return instant;
}

const TableInstants& TableTerms() {
    static const TableInstants instants = [] {
        TableInstants all{};
        for (int32_t i = 0; i < TERM_TABLE_SIZE; ++i) all[static_cast<size_t>(i)] = InstantOf(SolarTermTableAt(i));
        return all;
    }();
    return instants;
}

}  // namespace

TermInstant PreciseTermInstant(int32_t y, int32_t n) {
    const int32_t index = SolarTermTableIndex(y, n);
    if (index < 0) return FormulaTermInstant(y, n);
    TermInstant instant = TableTerms()[static_cast<size_t>(index)];
    // Terms beyond 24 (or below 1) fall in a neighbouring year: their day continues the count
    // of year y, as the formula's does.
    if (n < 1 || n > 24) {
        const int32_t year = SolarTermTableAt(index).year;
        instant.day += DayNumber(year, 1, 0) - DayNumber(y, 1, 0);
    }
    return instant;
}

std::string_view TermSourceName(TermSource source) {
    return source == TermSource::TERMS_PRECISE ? "precise" : "formula";
}

std::optional<TermSource> TermSourceFromName(std::string_view name) {
    if (name == TermSourceName(TermSource::TERMS_FORMULA)) return TermSource::TERMS_FORMULA;
    if (name == TermSourceName(TermSource::TERMS_PRECISE)) return TermSource::TERMS_PRECISE;
    return std::nullopt;
}

void PrintTo(TermSource source, std::ostream* os) { *os << TermSourceName(source); }

}  // namespace tavrin
