// The birth-input grammar: one typed line to at most one birth moment.
//
// The line is cut with a CDateTimeParser and read once from left to right, one token at a
// time; the integers of the date are collected in reading order, the calendar, leap,
// afternoon, gender and name words are noted on the way. The moment is then built from solar
// fields, through LunarToSolar or PillarsToSolar, or from a compact 8- or 10-digit number.
// A female birth carries 1 in the seconds, a male birth or a line without a gender word 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/DateTime.h"
#include "chart/TermSource.h"
#include "input/DateTimeParser.h"
#include "input/Token.h"

namespace tavrin {

// What became of a line's date.
enum class BirthLineStatus {
    BIRTH_FOUND,          // a moment was appended to the results
    BIRTH_NO_DATE,        // the line names no date that exists
    BIRTH_OUTSIDE_TABLE,  // a well-formed lunar date of a year the lunar table does not hold
};

void PrintTo(BirthLineStatus status, std::ostream* os);

// What the assembly reads of one number of the date: a copy of the integer token's value
// and kind, so that the token itself can end as soon as it is read.
struct DateNumber {
    int32_t value = 0;
    int32_t literalType = LITERAL_INT;
    bool digitString = false;  // 11 or more digits (CIntStringToken): the 0 stands for no number
};

// The numbers of a date from its year on: at most the first DATE_NUMBER_FIELDS of them
// (year, month, day, hour, minute; later ones are ignored) and how many there are in all.
constexpr size_t DATE_NUMBER_FIELDS = 5;
struct DateNumbers {
    std::array<DateNumber, DATE_NUMBER_FIELDS> fields{};
    size_t count = 0;
};

// parser: newly constructed, owned by the caller, who destroys it after reading the
// results; the grammar reads the text with it and gives each token back once read.
// maleFlag: set to 1, then to 0 when the line names a female.
// name: while empty, receives the first text token of 1 to 3 code units.
// results: the birth moment is appended when the line yields one.
// terms: the term source of the chart the moment is meant for; a pillar date is searched and
// checked on it.
// status: what became of the date.
// Returns the size of results after the call. A line that yields no date appends nothing.
int32_t ParseBirthInput(CDateTimeParser& parser, std::u16string text, uint8_t& maleFlag,
                        std::u16string& name, std::vector<DateTimeValue>& results, TermSource terms,
                        BirthLineStatus& status);
int32_t ParseBirthInput(CDateTimeParser& parser, std::u16string text, uint8_t& maleFlag,
                        std::u16string& name, std::vector<DateTimeValue>& results,
                        TermSource terms = TermSource::TERMS_FORMULA);

// numbers in the order year, month, day, hour, minute (a single number is read as a
// compact YYYYMMDD or YYYYMMDDHH). Lunar dates carry hours and minutes beyond their
// ranges into later days; solar fields must form a moment as they are. A run of 11 or more
// digits used as one of the fields gives no date. Not a date: an invalid value or the epoch
// value. Pillars are searched on the term source terms.
DateTimeValue BuildDateTime(bool lunar, bool leap, const DateNumbers& numbers,
                            TermSource terms = TermSource::TERMS_FORMULA);

// True when lunar year, month and day are written well but the year lies outside the lunar
// table: a year a solar date may have (100..9999), month 1..12 and day 0..30.
bool IsLunarDateOutsideTable(int32_t year, int32_t month, int32_t day);

// Completes a year in place against CurrentYear(): a stem-branch name becomes the latest
// year up to now with that name; 51..99 become 1951..1999, 0 up to the current year's
// last two digits 2000..; other values below 100 stay (and give no date later).
void NormalizeYear(DateNumber& number);

// The Gregorian year of CurrentDateTime(), -1 when the clock cannot be read.
int32_t CurrentYear();

}  // namespace tavrin
