// The birth-input grammar: one typed line to at most one birth moment.
//
// The line is cut with a CDateTimeParser and read once from left to right; the integer
// tokens of the date are collected in reading order, the calendar, leap, afternoon,
// gender and name words are noted on the way. The moment is then built from solar
// fields, through LunarToSolar or PillarsToSolar, or from a compact 8- or 10-digit
// number. A female birth carries 1 in the seconds, a male birth or a line without a
// gender word 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/DateTime.h"
#include "chart/TermSource.h"
#include "input/DateTimeParser.h"
#include "input/Token.h"

namespace tavrin {

// parser: newly constructed, owned by the caller, who destroys it after reading the
// results; the grammar tokenizes with it and registers the tokens it derives.
// maleFlag: set to 1, then to 0 when the line names a female.
// name: while empty, receives the first text token of 1 to 3 code units.
// results: the birth moment is appended when the line yields one.
// terms: the term source of the chart the moment is meant for; a pillar date is searched and
// checked on it.
// Returns the size of results after the call. A line that yields no date appends nothing.
int32_t ParseBirthInput(CDateTimeParser& parser, std::u16string text, uint8_t& maleFlag,
                        std::u16string& name, std::vector<DateTimeValue>& results,
                        TermSource terms = TermSource::TERMS_FORMULA);

// numbers in the order year, month, day, hour, minute (a single number is read as a
// compact YYYYMMDD or YYYYMMDDHH). Lunar dates carry hours and minutes beyond their
// ranges into later days; solar fields must form a moment as they are. Not a date:
// an invalid value or the epoch value. Pillars are searched on the term source terms.
DateTimeValue BuildDateTime(bool lunar, bool leap, const std::vector<CIntToken*>& numbers,
                            TermSource terms = TermSource::TERMS_FORMULA);

// Completes a year in place against CurrentYear(): a stem-branch name becomes the latest
// year up to now with that name; 51..99 become 1951..1999, 0 up to the current year's
// last two digits 2000..; other values below 100 stay (and give no date later).
void NormalizeYear(CIntToken& token);

// The Gregorian year of CurrentDateTime(), -1 when the clock cannot be read.
int32_t CurrentYear();

}  // namespace tavrin
