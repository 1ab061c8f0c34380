// The lexer of the birth-input line: a CBaseLex whose NextToken knows the vocabulary of
// Chinese birth dates (Arabic and Chinese numerals, month words, stem-branch names,
// branches as double hours, gender, calendar, half-day, night and unit words, am and pm).
//
// A token is decided from its first units; the scanner never backtracks, and a unit that
// opens no word starts a text token. Traditional characters are read as their simplified
// forms (農曆 is 农历), while token texts keep the units as typed. A Chinese numeral is a
// number only where a date or a time has one (NumeralIsNumber); elsewhere it is part of a
// word (王五, 第二胎, 四川). A remark in brackets, closed later in the line, is one text token.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "chart/Sexagenary.h"
#include "input/BaseLex.h"

namespace tavrin {

// 一..十, 廿, 卅, 零, 〇 and 两 (not 初): the units a Chinese numeral continues with.
bool IsChineseNumeralChar(char16_t c);
// 正 1, 冬 11, 腊 12; 0 for any other unit.
int32_t MonthWordValue(char16_t c);
inline bool IsEarthlyBranchChar(char16_t c) { return EarthlyBranchIndex(c) >= 0; }

class CBirthLineLexer : public CBaseLex {
public:
    CBirthLineLexer() = default;

    CToken& NextToken() override;

protected:
    void ForgetText() override { noClosingFrom.fill(SIZE_MAX); }

private:
    // The unit at the cursor (ahead 0) or after it, as its simplified form.
    char16_t Peek(size_t ahead = 0) const;
    // The scanners below start from the unit NextToken has just consumed (c, simplified).
    CToken* ScanWord(char16_t c);
    CToken& ScanNumeral();
    CToken& ScanMonthWord(char16_t c);
    CToken& ScanStemBranch();
    CToken& ScanBranchHour(char16_t branch);
    CToken& ScanCalendarWord(char16_t initial);
    CToken& ScanHalfDay(char16_t initial);
    CToken& ScanNight();
    CToken* ScanLatinHalfDay(char16_t c);
    CToken* ScanRemark(char16_t c);
    CToken& ScanText(size_t start);
    bool TextContinues() const;
    // The offset just past the numeral units from offset from.
    size_t NumeralRunEnd(size_t from) const;
    // True when the numeral units [from, end) are a number of a date or a time: followed by
    // their unit (年 月 日 号 时 点 分 秒 刻), the day directly after 月, or the minute directly
    // after 点 or 时 that ends at the line's end, a space or punctuation.
    bool NumeralIsNumber(size_t from, size_t end) const;

    // Per kind of bracket, the offset from which no closing bracket of that kind follows; a
    // search never runs twice over the same units.
    std::array<size_t, 4> noClosingFrom{SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX};
};

}  // namespace tavrin
