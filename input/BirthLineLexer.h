// The lexer of the birth-input line: a CBaseLex whose NextToken knows the vocabulary of
// Chinese birth dates (Arabic and Chinese numerals, month words, stem-branch names,
// branches as double hours, gender, calendar, half-day and unit words).
//
// Each token is decided from its first unit and at most the unit after it; the scanner
// never backtracks, and a unit that opens no word starts a text token.
#pragma once

#include <cstdint>

#include "chart/Sexagenary.h"
#include "input/BaseLex.h"

namespace tavrin {

// 一..十 and 廿 (not 零 or 初): the units a Chinese numeral continues with.
bool IsChineseNumeralChar(char16_t c);
// 正 1, 冬 11, 腊 12; 0 for any other unit.
int32_t MonthWordValue(char16_t c);
inline bool IsEarthlyBranchChar(char16_t c) { return EarthlyBranchIndex(c) >= 0; }

class CBirthLineLexer : public CBaseLex {
public:
    CBirthLineLexer() = default;

    CToken& NextToken() override;

private:
    // The scanners below start from the unit NextToken has just consumed.
    CToken& ScanNumeral();
    CToken& ScanMonthWord(char16_t c);
    CToken& ScanStemBranch();
    CToken& ScanBranchHour(char16_t branch);
    CToken& ScanCalendarWord();
    CToken& ScanHalfDay(char16_t initial);
    CToken& ScanText();
    bool TextContinues() const;
};

}  // namespace tavrin
