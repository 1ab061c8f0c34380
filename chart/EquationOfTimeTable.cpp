// The equation of time table and its interpolation.
#include "chart/EquationOfTimeTable.h"

#include <cmath>
#include <iterator>

namespace tavrin {
namespace {

constexpr int32_t EQUATION_TABLE[] = {
#include "chart/EquationOfTimeTable.inc"
};

static_assert(std::size(EQUATION_TABLE) == EQUATION_TABLE_SIZE,
              "chart/EquationOfTimeTable.inc does not hold the samples its span names");
// The instants the table answers for keep a sample before and two after their interval.
static_assert(EQUATION_TABLE_FIRST_INSTANT - EQUATION_TABLE_STEP_DAYS >= EQUATION_TABLE_FIRST_DAY);
static_assert(EQUATION_TABLE_LAST_INSTANT + 2 * EQUATION_TABLE_STEP_DAYS <=
              EQUATION_TABLE_FIRST_DAY + (EQUATION_TABLE_SIZE - 1) * EQUATION_TABLE_STEP_DAYS);

// Every sample lies within the equation's yearly range, ±17 minutes.
constexpr bool SamplesInRange() {
    for (const int32_t ms : EQUATION_TABLE) {
        if (ms < -17 * 60 * 1000 || ms > 17 * 60 * 1000) return false;
    }
    return true;
}
static_assert(SamplesInRange(), "a sample of chart/EquationOfTimeTable.inc is not an equation of time");

}  // namespace

std::optional<double> TableEquationOfTimeSeconds(double beijingDays) {
    if (!(beijingDays >= EQUATION_TABLE_FIRST_INSTANT && beijingDays <= EQUATION_TABLE_LAST_INSTANT)) {
        return std::nullopt;
    }
    const double x = (beijingDays - EQUATION_TABLE_FIRST_DAY) / EQUATION_TABLE_STEP_DAYS;  // 1..13789
    const double whole = std::floor(x);
    const auto i = static_cast<int32_t>(whole);  // samples i - 1 .. i + 2 exist
    const double t = x - whole;                  // 0..1 between samples i and i + 1
    const double p0 = EQUATION_TABLE[static_cast<size_t>(i - 1)];
    const double p1 = EQUATION_TABLE[static_cast<size_t>(i)];
    const double p2 = EQUATION_TABLE[static_cast<size_t>(i + 1)];
    const double p3 = EQUATION_TABLE[static_cast<size_t>(i + 2)];
    // Lagrange's cubic through the samples at -1, 0, 1 and 2.
    const double ms = -t * (t - 1) * (t - 2) / 6 * p0 + (t + 1) * (t - 1) * (t - 2) / 2 * p1 -
                      (t + 1) * t * (t - 2) / 2 * p2 + (t + 1) * t * (t - 1) / 6 * p3;
    return ms / 1000.0;
}

}  // namespace tavrin
