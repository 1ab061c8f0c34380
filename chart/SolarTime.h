// Local mean and true (apparent) solar time of a birthplace, from Beijing standard time.
//
// Beijing standard time is the mean time of the meridian 120°E (UTC+8). A place's local mean
// time runs 4 minutes per degree of longitude ahead of it east of that meridian and behind it
// west of it; its true solar time, the time a sundial shows, adds the equation of time.
#pragma once

#include "chart/DateTime.h"

namespace tavrin {

constexpr double BEIJING_MERIDIAN_DEGREES = 120.0;  // east of Greenwich
constexpr double MINUTES_PER_DEGREE = 4.0;          // 1440 minutes per 360°
constexpr double BEIJING_UTC_OFFSET_HOURS = 8.0;

// Apparent minus mean solar time in minutes (−14.3 in mid-February, +16.4 in early November) at
// the instant given in Beijing standard time. From 1900-01-01 to 2051-01-01 it comes from the
// ephemeris of the term table (EquationOfTimeTable.h), within 0.03 s of an independent one;
// outside from Smart's series, a few seconds off. NaN for a moment whose status is not valid.
double EquationOfTimeMinutes(DateTimeValue beijingTime);

// (longitude − 120°) × 4 minutes; the longitude in degrees east, −180..180.
double MeanTimeOffsetMinutes(double longitudeDegrees);

// Every step from Beijing standard time to a place's true solar time.
struct SolarTimeCorrection {
    double longitudeDegrees = 0.0;       // east positive
    double meanOffsetMinutes = 0.0;      // MeanTimeOffsetMinutes(longitude)
    double equationOfTimeMinutes = 0.0;  // EquationOfTimeMinutes(beijingTime)
    DateTimeValue meanSolarTime;         // beijingTime + meanOffset
    DateTimeValue trueSolarTime;         // meanSolarTime + equationOfTime
};

// The offsets are not rounded: the two moments carry fractions of a second. For a moment whose
// status is not valid, or a longitude outside −180..180 (NaN included), both moments are invalid
// and the offsets 0.
SolarTimeCorrection CorrectToSolarTime(DateTimeValue beijingTime, double longitudeDegrees);

}  // namespace tavrin
