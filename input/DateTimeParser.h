// The lexer of the birth-input line: a CBaseLex whose NextToken knows the vocabulary of
// Chinese birth dates (Arabic and Chinese numerals, month words, stem-branch names,
// branches as double hours, gender, calendar, half-day and unit words).
//
// Each token is decided from its first unit and at most the unit after it; the scanner
// never backtracks, and a unit that opens no word starts a text token.
#pragma once

#include <cstdint>

#include "input/BaseLex.h"

namespace tavrin {

// 一..十 and 廿 (not 零 or 初): the units a Chinese numeral continues with.
bool IsChineseNumeralChar(char16_t c);
// 正 1, 冬 11, 腊 12; 0 for any other unit.
int32_t MonthWordValue(char16_t c);
bool IsEarthlyBranchChar(char16_t c);

class CDateTimeParser : public CBaseLex {
public:
    CDateTimeParser() = default;

    CToken& NextToken() override;

    // The date part the grammar reached last: 0 none, 1 year, 2 month, 3 day. Owned by
    // the birth-input grammar; the scanner neither reads nor writes it.
    int32_t lastDateUnit = 0;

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
