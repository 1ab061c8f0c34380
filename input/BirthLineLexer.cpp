#include "input/BirthLineLexer.h"

#include <array>
#include <string_view>

#include "chart/ChineseNumerals.h"
#include "input/Token.h"

namespace tavrin {

namespace {

constexpr char16_t CHAR_MONTH = u'月';
constexpr char16_t CHAR_HOUR = u'时';
constexpr char16_t CHAR_CALENDAR = u'历';
constexpr char16_t CHAR_NOON = u'午';
constexpr char16_t CHAR_UPPER = u'上';

// The character sets of the scanner; every member lies in U+4E00..U+9FA5.
enum class ScanSet : uint8_t {
    OTHER,
    NUMERAL,          // 一 .. 十, 廿: start and continue a Chinese numeral
    NUMERAL_START,    // 零, 初: only start one
    MONTH_WORD,       // 正, 冬, 腊 before 月
    STEM,             // 甲 .. 癸
    BRANCH,           // 子 .. 亥
    GENDER,           // 乾, 男, 坤, 女
    CALENDAR,         // 公, 阳, 农, 阴 before 历
    NOON_PREFIX,      // 上, 下, 中 before 午
    MORNING_EVENING,  // 早, 晚
    UNIT,             // 年 月 日 号 时 点 闰 润
};

struct ScanSetMembers {
    ScanSet set;
    std::u16string_view members;
};

constexpr std::u16string_view Names(const auto& names) { return {names.data(), names.size()}; }

constexpr std::array<ScanSetMembers, 11> SCAN_SET_MEMBERS = {{
    {ScanSet::NUMERAL, CHINESE_DIGITS},
    {ScanSet::NUMERAL, u"廿"},
    {ScanSet::NUMERAL_START, u"零初"},
    {ScanSet::MONTH_WORD, u"正冬腊"},
    {ScanSet::STEM, Names(STEM_NAMES)},
    {ScanSet::BRANCH, Names(BRANCH_NAMES)},
    {ScanSet::GENDER, u"乾男坤女"},
    {ScanSet::CALENDAR, u"公阳农阴"},
    {ScanSet::NOON_PREFIX, u"上下中"},
    {ScanSet::MORNING_EVENING, u"早晚"},
    {ScanSet::UNIT, u"年月日号时点闰润"},
}};

constexpr char16_t SCAN_TABLE_FIRST = 0x4E00;  // 一
constexpr char16_t SCAN_TABLE_LAST = 0x9FA5;

// The set of every unit from U+4E00 to U+9FA5, one byte each: each unit of a line is
// classified here, so a lookup replaces a chain of comparisons.
constexpr auto SCAN_SET_TABLE = [] {
    std::array<ScanSet, SCAN_TABLE_LAST - SCAN_TABLE_FIRST + 1> table{};
    for (const ScanSetMembers& entry : SCAN_SET_MEMBERS) {
        for (char16_t c : entry.members) table[static_cast<size_t>(c - SCAN_TABLE_FIRST)] = entry.set;
    }
    return table;
}();
static_assert(SCAN_SET_TABLE[u'亥' - SCAN_TABLE_FIRST] == ScanSet::BRANCH);
static_assert(SCAN_SET_TABLE[u'润' - SCAN_TABLE_FIRST] == ScanSet::UNIT);

ScanSet ScanSetOf(char16_t c) {
    if (c < SCAN_TABLE_FIRST || c > SCAN_TABLE_LAST) return ScanSet::OTHER;
    return SCAN_SET_TABLE[static_cast<size_t>(c - SCAN_TABLE_FIRST)];
}

// Unit code of a unit character (ScanSet::UNIT).
int32_t UnitOf(char16_t c) {
    switch (c) {
        case u'年': return UNIT_YEAR;
        case u'月': return UNIT_MONTH;
        case u'日':
        case u'号': return UNIT_DAY;
        case u'时':
        case u'点': return UNIT_HOUR;
        default: return UNIT_LEAP;  // 闰, 润
    }
}

// Only these continue the ideograph run of a text token: U+4E01..U+9FA4.
bool IsTextIdeograph(char16_t c) {
    return c > 0x4E00 && c < 0x9FA5;
}

}  // namespace

bool IsChineseNumeralChar(char16_t c) {
    return ScanSetOf(c) == ScanSet::NUMERAL;
}

int32_t MonthWordValue(char16_t c) {
    switch (c) {
        case u'正': return 1;
        case u'冬': return 11;
        case u'腊': return 12;
        default: return 0;
    }
}

CToken& CBirthLineLexer::NextToken() {
    SkipWhitespace();
    if (PeekChar() == 0) return MakeToken(TOKEN_END);
    const char16_t c = AdvanceChar();
    if (IsAsciiDigit(c)) return ScanNumber(c);
    // The set that holds c decides; when its condition on the next unit fails, the text
    // rule applies.
    switch (ScanSetOf(c)) {
        case ScanSet::NUMERAL:
        case ScanSet::NUMERAL_START: return ScanNumeral();
        case ScanSet::MONTH_WORD: return ScanMonthWord(c);
        case ScanSet::STEM: return ScanStemBranch();
        case ScanSet::BRANCH: return ScanBranchHour(c);
        case ScanSet::GENDER: return CreateToken<CTokenGender>(c);
        case ScanSet::CALENDAR: return ScanCalendarWord();
        case ScanSet::NOON_PREFIX:
        case ScanSet::MORNING_EVENING: return ScanHalfDay(c);
        case ScanSet::UNIT: return CreateToken<CTokenTimeUnit>(c, UnitOf(c));
        case ScanSet::OTHER: break;
    }
    return ScanText();
}

// 二十三, 初八, 一九九二: the starter just consumed and every numeral unit after it.
CToken& CBirthLineLexer::ScanNumeral() {
    const int32_t start = LastOffset();
    while (IsChineseNumeralChar(PeekChar())) AdvanceChar();
    return CreateToken<CTokenIntChina>(LexemeFrom(start));
}

// 正月, 冬月, 腊月: the month word alone; 月 becomes the next token.
CToken& CBirthLineLexer::ScanMonthWord(char16_t c) {
    if (PeekChar() != CHAR_MONTH) return ScanText();
    return CreateToken<CTokenIntChina>(LexemeFrom(LastOffset()), MonthWordValue(c));
}

// 甲子 .. 癸亥 (and unequal-parity pairs such as 甲丑, whose value the token model fixes).
CToken& CBirthLineLexer::ScanStemBranch() {
    if (!IsEarthlyBranchChar(PeekChar())) return ScanText();
    const int32_t start = LastOffset();
    AdvanceChar();
    return CreateToken<CTokenIntEra>(LexemeFrom(start));
}

// 子时, 寅月: the branch alone; the unit becomes the next token.
CToken& CBirthLineLexer::ScanBranchHour(char16_t branch) {
    const char16_t next = PeekChar();
    if (next != CHAR_MONTH && next != CHAR_HOUR) return ScanText();
    return CreateToken<CTokenIntDizhi>(branch);
}

// 公历, 阳历, 农历, 阴历.
CToken& CBirthLineLexer::ScanCalendarWord() {
    if (PeekChar() != CHAR_CALENDAR) return ScanText();
    const int32_t start = LastOffset();
    AdvanceChar();
    return CreateToken<CTokenCalendar>(LexemeFrom(start));
}

// 上午, 下午, 中午 consume their 午; 早上, 晚上 consume their 上; 早 and 晚 alone are words
// before a numeral, a digit or a branch (早八点, 晚8点, 晚子时), which stay for the next token.
CToken& CBirthLineLexer::ScanHalfDay(char16_t initial) {
    const char16_t next = PeekChar();
    const int32_t unit = (initial == u'上' || initial == u'早') ? UNIT_AM : UNIT_PM;
    if (ScanSetOf(initial) == ScanSet::NOON_PREFIX) {
        if (next != CHAR_NOON) return ScanText();
        AdvanceChar();
        return CreateToken<CTokenTimeUnit>(initial, unit);
    }
    if (next == CHAR_UPPER) {
        AdvanceChar();
        return CreateToken<CTokenTimeUnit>(initial, unit);
    }
    // The digit test accepts ASCII digits only: other scripts' digits never form numbers
    // in this lexer, so 晚 before one of them would stand for an hour that is never read.
    if (IsChineseNumeralChar(next) || IsAsciiDigit(next) || IsEarthlyBranchChar(next)) {
        return CreateToken<CTokenTimeUnit>(initial, unit);
    }
    return ScanText();
}

// The unit just consumed, whatever it is, and the ideographs after it that open no word of
// their own: 生日 and 王小明 are one token each, while 男, numerals, stem-branch names, calendar
// words and 早上/晚上 end the run.
CToken& CBirthLineLexer::ScanText() {
    const int32_t start = LastOffset();
    while (TextContinues()) AdvanceChar();
    return CreateToken<CTextToken>(LexemeFrom(start));
}

bool CBirthLineLexer::TextContinues() const {
    const char16_t u = PeekChar();
    if (!IsTextIdeograph(u)) return false;
    switch (ScanSetOf(u)) {
        case ScanSet::GENDER:
        case ScanSet::NUMERAL: return false;
        case ScanSet::STEM: return !IsEarthlyBranchChar(PeekNextChar());
        case ScanSet::CALENDAR: return PeekNextChar() != CHAR_CALENDAR;
        case ScanSet::MORNING_EVENING: return PeekNextChar() != CHAR_UPPER;
        default: return true;
    }
}

}  // namespace tavrin
