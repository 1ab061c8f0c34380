// The equation of time: from the ephemeris table over 1900-01-01 .. 2051-01-01, outside it
// by Smart's series in the Sun's mean longitude, the mean anomaly, the eccentricity of the
// Earth's orbit and the obliquity of the ecliptic (J. Meeus, Astronomical Algorithms, 2nd ed.,
// eq. 28.3 with 25.2, 25.3, 25.4 and 22.2), in Julian centuries from J2000.0, which lies up
// to 4 s off. No chart asks for an instant outside the table.
#include "chart/SolarTime.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "chart/EquationOfTimeTable.h"

namespace tavrin {
namespace {

// Julian day of 1899-12-30 00:00 UT, day 0 of DateTimeValue.
constexpr double JULIAN_DAY_OF_DAY_ZERO = 2415018.5;
constexpr double JULIAN_DAY_J2000 = 2451545.0;
constexpr double DAYS_PER_JULIAN_CENTURY = 36525.0;
constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180.0;
constexpr double MINUTES_PER_RADIAN = MINUTES_PER_DEGREE / RADIANS_PER_DEGREE;

// Smart's series at linearDays of Beijing standard time. The difference between universal
// and terrestrial time moves it by less than 0.1 s and is left out.
double SmartEquationOfTimeMinutes(double linearDays) {
    const double julianDay = JULIAN_DAY_OF_DAY_ZERO + linearDays - BEIJING_UTC_OFFSET_HOURS / 24.0;
    const double t = (julianDay - JULIAN_DAY_J2000) / DAYS_PER_JULIAN_CENTURY;  // from J2000.0
    // Degrees, not reduced to one turn; the series takes their sines and cosines.
    const double meanLongitude = 280.46646 + t * (36000.76983 + t * 0.0003032);       // 25.2
    const double meanAnomaly = 357.52911 + t * (35999.05029 - t * 0.0001537);         // 25.3
    const double obliquitySeconds = 21.448 - t * (46.8150 + t * (0.00059 - t * 0.001813));
    const double obliquity = 23.0 + (26.0 + obliquitySeconds / 60.0) / 60.0;          // 22.2
    const double e = 0.016708634 - t * (0.000042037 + t * 0.0000001267);  // 25.4; 0.0167
    const double y = std::pow(std::tan(obliquity * RADIANS_PER_DEGREE / 2.0), 2.0);   // 0.0430
    const double l0 = meanLongitude * RADIANS_PER_DEGREE;
    const double m = meanAnomaly * RADIANS_PER_DEGREE;
    const double radians = y * std::sin(2.0 * l0) - 2.0 * e * std::sin(m) +
                           4.0 * e * y * std::sin(m) * std::cos(2.0 * l0) -
                           0.5 * y * y * std::sin(4.0 * l0) - 1.25 * e * e * std::sin(2.0 * m);
    return radians * MINUTES_PER_RADIAN;  // −14.3..+16.5
}

}  // namespace

double EquationOfTimeMinutes(DateTimeValue beijingTime) {
    if (!beijingTime.IsValid()) return std::numeric_limits<double>::quiet_NaN();
    const double linearDays = DateDifference(beijingTime, EPOCH_DATE_TIME).value;
    if (const std::optional<double> seconds = TableEquationOfTimeSeconds(linearDays)) return *seconds / 60.0;
    return SmartEquationOfTimeMinutes(linearDays);
}

double MeanTimeOffsetMinutes(double longitudeDegrees) {
    return (longitudeDegrees - BEIJING_MERIDIAN_DEGREES) * MINUTES_PER_DEGREE;
}

SolarTimeCorrection CorrectToSolarTime(DateTimeValue beijingTime, double longitudeDegrees) {
    SolarTimeCorrection c;
    c.longitudeDegrees = longitudeDegrees;
    if (!beijingTime.IsValid() || !(longitudeDegrees >= -180.0 && longitudeDegrees <= 180.0)) {
        c.meanSolarTime = {beijingTime.value, DateTimeStatus::Invalid};
        c.trueSolarTime = c.meanSolarTime;
        return c;
    }
    c.meanOffsetMinutes = MeanTimeOffsetMinutes(longitudeDegrees);
    c.equationOfTimeMinutes = EquationOfTimeMinutes(beijingTime);
    c.meanSolarTime = AddSpan(beijingTime, SpanFromParts(0.0, 0.0, c.meanOffsetMinutes, 0.0));
    c.trueSolarTime =
        AddSpan(c.meanSolarTime, SpanFromParts(0.0, 0.0, c.equationOfTimeMinutes, 0.0));
    return c;
}

}  // namespace tavrin
