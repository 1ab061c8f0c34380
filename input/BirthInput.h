// The birth-input grammar: one typed line to at most one birth moment.
//
// The line is cut with a CBirthLineLexer and read once from left to right, one token at a
// time; the integers of the date are collected in reading order, the calendar, leap,
// afternoon, gender and name words are noted on the way. The moment is then built from solar
// fields, through LunarToSolar or PillarsToSolar, or from a compact 8- or 10-digit number.
// The gender word, the name and the moment come back side by side (BirthLine).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "chart/DateTime.h"
#include "chart/Gender.h"
#include "chart/TermSource.h"
#include "input/BirthLineLexer.h"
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
// (year, month, day, hour, minute, second; later ones are ignored) and how many there are in
// all. The grammar fills the second's field only when the line writes a second (19:30:15,
// 15秒); it then counts no number beyond the minute.
constexpr size_t DATE_NUMBER_FIELDS = 6;
struct DateNumbers {
    std::array<DateNumber, DATE_NUMBER_FIELDS> fields{};
    size_t count = 0;
};

// What one line says of a birth.
struct BirthLine {
    // The moment as the line gives it, to the second the line writes (0 without one); present
    // exactly when status is BIRTH_FOUND.
    std::optional<DateTimeValue> moment;
    Gender gender = Gender::GENDER_MALE;  // male also for a line without a gender word
    std::u16string name;  // the first text of 1 to 3 code units; empty when there is none
    BirthLineStatus status = BirthLineStatus::BIRTH_NO_DATE;
    // A midnight word (半夜, 午夜) stood before an hour other than 12, which keeps its hour on
    // the date written: the night of that date, the next day's small hours, may be meant.
    bool midnightWordKeptHour = false;
    // The moment was read as a lunar date (its year then begins at the lunar new year).
    bool lunar = false;
};

void PrintTo(const BirthLine& line, std::ostream* os);

// Reads text once, left to right, to at most one birth moment. now: the query's clock
// reading; a month and day alone fall in its year, two-digit and stem-branch years are
// completed against it, and a pillar date is searched back from it. terms: the term source
// of the chart the moment is meant for; a pillar date is searched and checked on it.
// A line that puts no number into the date gives no moment, and then its gender word has no
// effect either.
BirthLine ParseBirthInput(std::u16string text, DateTimeValue now, TermSource terms = TermSource::TERMS_FORMULA);
// The same with the caller's parser, new or done with the lines it read before; the grammar
// gives each token back to it once read, and the parser lets go of the text at the end.
BirthLine ParseBirthInput(CBirthLineLexer& parser, std::u16string text, DateTimeValue now,
                          TermSource terms = TermSource::TERMS_FORMULA);
// The same, giving the text back in *textWithoutDate when the line yields no moment (for a
// message that names what is missing), and leaving it untouched otherwise.
BirthLine ParseBirthInput(CBirthLineLexer& parser, std::u16string text, DateTimeValue now, TermSource terms,
                          std::u16string* textWithoutDate);

// numbers in the order year, month, day, hour, minute, second (a single number is read as a
// compact YYYYMMDD or YYYYMMDDHH). Lunar dates carry hours, minutes and seconds beyond their
// ranges into later days; solar fields must form a moment as they are. A run of 11 or more
// digits used as one of the fields gives no date. Not a date: a value whose status is
// not valid. Pillars are searched back from currentYear on the term source terms.
DateTimeValue BuildDateTime(bool lunar, bool leap, const DateNumbers& numbers, int32_t currentYear,
                            TermSource terms = TermSource::TERMS_FORMULA);

// True when lunar year, month and day are written well but the year lies outside the lunar
// table: a year a solar date may have (100..9999), month 1..12 and day 0..30.
bool IsLunarDateOutsideTable(int32_t year, int32_t month, int32_t day);

// Completes a year in place against currentYear: a stem-branch name becomes the latest
// year up to currentYear with that name; 51..99 become 1951..1999, 0 up to the current
// year's last two digits 2000..; other values below 100 stay (and give no date later).
void NormalizeYear(DateNumber& number, int32_t currentYear);

// The Gregorian year of a clock reading, -1 when it has no fields.
int32_t YearOfClock(DateTimeValue now);

}  // namespace tavrin
