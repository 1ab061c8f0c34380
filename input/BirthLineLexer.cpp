#include "input/BirthLineLexer.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "base/SimplifiedChinese.h"
#include "chart/ChineseNumerals.h"
#include "input/Token.h"

namespace tavrin {

namespace {

constexpr char16_t CHAR_MONTH = u'月';
constexpr char16_t CHAR_HOUR = u'时';
constexpr char16_t CHAR_CLOCK = u'点';
constexpr char16_t CHAR_CALENDAR = u'历';
constexpr char16_t CHAR_NOON = u'午';
constexpr char16_t CHAR_UPPER = u'上';
constexpr char16_t CHAR_ZERO_SIGN = u'〇';  // U+3007, outside the ideographs
constexpr char16_t CHAR_BRANCH_ZI = u'子';

// The character sets of the scanner; every member lies in U+4E00..U+9FA5.
enum class ScanSet : uint8_t {
    OTHER,
    NUMERAL,          // 一 .. 十, 廿, 卅, 零, 两: start and continue a Chinese numeral
    NUMERAL_START,    // 初: only starts one
    MONTH_WORD,       // 正, 冬, 腊 before 月
    STEM,             // 甲 .. 癸
    BRANCH,           // 子 .. 亥
    GENDER,           // 乾, 男, 坤, 女
    CALENDAR,         // 公, 阳, 新, 农, 阴 before 历
    NOON_PREFIX,      // 上, 下, 中 before 午
    MORNING_EVENING,  // 早, 晚
    NIGHT,            // 夜 before an hour or a branch
    UNIT,             // 年 月 日 号 时 点 闰 润 半 刻
};

struct ScanSetMembers {
    ScanSet set;
    std::u16string_view members;
};

constexpr std::u16string_view Names(const auto& names) { return {names.data(), names.size()}; }

constexpr std::array<ScanSetMembers, 12> SCAN_SET_MEMBERS = {{
    {ScanSet::NUMERAL, CHINESE_DIGITS},
    {ScanSet::NUMERAL, u"廿卅零两"},
    {ScanSet::NUMERAL_START, u"初"},
    {ScanSet::MONTH_WORD, u"正冬腊"},
    {ScanSet::STEM, Names(STEM_NAMES)},
    {ScanSet::BRANCH, Names(BRANCH_NAMES)},
    {ScanSet::GENDER, u"乾男坤女"},
    {ScanSet::CALENDAR, u"公阳新农阴"},
    {ScanSet::NOON_PREFIX, u"上下中"},
    {ScanSet::MORNING_EVENING, u"早晚"},
    {ScanSet::NIGHT, u"夜"},
    {ScanSet::UNIT, u"年月日号时点闰润半刻"},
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
static_assert(SCAN_SET_TABLE[u'刻' - SCAN_TABLE_FIRST] == ScanSet::UNIT);

ScanSet ScanSetOf(char16_t c) {
    if (c == CHAR_ZERO_SIGN) return ScanSet::NUMERAL;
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
        case u'半': return UNIT_HALF;
        case u'刻': return UNIT_QUARTER;
        default: return UNIT_LEAP;  // 闰, 润
    }
}

// Words of two units that the scanner reads whole wherever they start a token: the half-day
// and night words and the era of the Republic.
struct TwoUnitWord {
    char16_t first;
    char16_t second;
    int32_t unit;
};
constexpr TwoUnitWord TWO_UNIT_WORDS[] = {
    {u'傍', u'晚', UNIT_PM},       {u'黄', u'昏', UNIT_PM},       {u'夜', u'晚', UNIT_PM},
    {u'夜', u'里', UNIT_NIGHT},    {u'夜', u'间', UNIT_NIGHT},    {u'深', u'夜', UNIT_NIGHT},
    {u'凌', u'晨', UNIT_AM},       {u'清', u'晨', UNIT_AM},       {u'早', u'晨', UNIT_AM},
    {u'拂', u'晓', UNIT_AM},       {u'半', u'夜', UNIT_MIDNIGHT}, {u'午', u'夜', UNIT_MIDNIGHT},
    {u'民', u'国', UNIT_REPUBLIC},
};

// One bit per unit of U+4E00..U+9FFF: set for the first units of the two-unit words, so that
// the units of an ordinary line are passed in one lookup.
constexpr auto WORD_INITIAL_BITS = [] {
    std::array<uint64_t, (IDEOGRAPH_LAST_UNIT - IDEOGRAPH_FIRST_UNIT + 1) / 64> bits{};
    for (const TwoUnitWord& word : TWO_UNIT_WORDS) {
        const size_t at = static_cast<size_t>(word.first - IDEOGRAPH_FIRST_UNIT);
        bits[at / 64] |= uint64_t{1} << (at % 64);
    }
    return bits;
}();

// True when first is the first unit of a two-unit word: the test before the unit after it is
// read.
bool OpensTwoUnitWord(char16_t first) {
    if (!IsUnifiedIdeograph(first)) return false;
    const size_t bit = static_cast<size_t>(first - IDEOGRAPH_FIRST_UNIT);
    return (WORD_INITIAL_BITS[bit / 64] >> (bit % 64) & 1) != 0;
}

const TwoUnitWord* FindTwoUnitWord(char16_t first, char16_t second) {
    if (!OpensTwoUnitWord(first)) return nullptr;
    for (const TwoUnitWord& word : TWO_UNIT_WORDS) {
        if (word.first == first && word.second == second) return &word;
    }
    return nullptr;
}

// The units a numeral stands before when it is a date or time number.
bool IsNumberUnit(char16_t c) {
    switch (c) {
        case u'年': case u'月': case u'日': case u'号': case u'时': case u'点': case u'分': case u'秒': case u'刻': return true;
        default: return false;
    }
}

// Opening and closing brackets of the kinds a remark is written in; ASCII and full-width
// parentheses close each other.
constexpr std::array<std::u16string_view, 4> OPENING_BRACKETS = {u"(（", u"【", u"「", u"["};
constexpr std::array<std::u16string_view, 4> CLOSING_BRACKETS = {u")）", u"】", u"」", u"]"};

// The blocks every bracket above lies in: ASCII, CJK punctuation and the full-width forms.
// Every other unit, ideographs above all, is no bracket without a search.
constexpr bool MayBeBracket(char16_t c) {
    return c < 0x80 || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF);
}
static_assert([] {
    for (const auto& kinds : {OPENING_BRACKETS, CLOSING_BRACKETS}) {
        for (std::u16string_view brackets : kinds) {
            for (char16_t c : brackets) {
                if (!MayBeBracket(c)) return false;
            }
        }
    }
    return true;
}(), "every bracket lies in a block MayBeBracket passes");

int BracketKind(char16_t c, const std::array<std::u16string_view, 4>& brackets) {
    if (!MayBeBracket(c)) return -1;
    for (size_t i = 0; i < brackets.size(); ++i) {
        if (brackets[i].find(c) != std::u16string_view::npos) return static_cast<int>(i);
    }
    return -1;
}

// Only these continue the ideograph run of a text token: U+4E01..U+9FA4.
bool IsTextIdeograph(char16_t c) {
    return c > 0x4E00 && c < 0x9FA5;
}

bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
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

char16_t CBirthLineLexer::Peek(size_t ahead) const {
    return SimplifiedUnit(cursor.CharAt(ahead));
}

CToken& CBirthLineLexer::NextToken() {
    SkipWhitespace();
    if (PeekChar() == 0) return MakeToken(TOKEN_END);
    const char16_t c = SimplifiedUnit(AdvanceChar());
    if (IsAsciiDigit(c)) return ScanNumber(c);
    // Most units open no two-unit word: one lookup passes them.
    if (OpensTwoUnitWord(c)) {
        if (CToken* word = ScanWord(c)) return *word;
    }
    // The set that holds c decides; when its condition on the next unit fails, the text
    // rule applies.
    switch (ScanSetOf(c)) {
        case ScanSet::NUMERAL:
        case ScanSet::NUMERAL_START: return ScanNumeral();
        case ScanSet::MONTH_WORD: return ScanMonthWord(c);
        case ScanSet::STEM: return ScanStemBranch();
        case ScanSet::BRANCH: return ScanBranchHour(c);
        case ScanSet::GENDER: return CreateToken<CTokenGender>(c);
        case ScanSet::CALENDAR: return ScanCalendarWord(c);
        case ScanSet::NOON_PREFIX:
        case ScanSet::MORNING_EVENING: return ScanHalfDay(c);
        case ScanSet::NIGHT: return ScanNight();
        case ScanSet::UNIT: return CreateToken<CTokenTimeUnit>(c, UnitOf(c));
        case ScanSet::OTHER: break;
    }
    // An ideograph opens neither a remark nor am or pm: most units that reach here are names.
    if (!IsUnifiedIdeograph(c)) {
        if (CToken* remark = ScanRemark(c)) return *remark;
        if (CToken* latin = ScanLatinHalfDay(c)) return *latin;
    }
    return ScanText(LastOffset());
}

// The two-unit words (深夜, 凌晨, 民国, ...) with c as their first unit (OpensTwoUnitWord).
CToken* CBirthLineLexer::ScanWord(char16_t c) {
    const TwoUnitWord* word = FindTwoUnitWord(c, Peek());
    if (word == nullptr) return nullptr;
    AdvanceChar();
    return &CreateToken<CTokenTimeUnit>(c, word->unit);
}

size_t CBirthLineLexer::NumeralRunEnd(size_t from) const {
    // from is the cursor or after it
    size_t end = from;
    while (IsChineseNumeralChar(Peek(end - cursor.offset))) ++end;
    return end;
}

bool CBirthLineLexer::NumeralIsNumber(size_t from, size_t end) const {
    const std::u16string_view text = cursor.text;
    const char16_t next = end < text.size() ? SimplifiedUnit(text[end]) : u'\0';
    if (IsNumberUnit(next)) return true;
    const char16_t before = from > 0 ? SimplifiedUnit(text[from - 1]) : u'\0';
    if (before == CHAR_MONTH) return true;  // 十二月初三, 三月三
    if (before != CHAR_CLOCK && before != CHAR_HOUR) return false;
    // 8点三十: a minute without its 分 ends where the words do.
    return next == 0 || IsLexWhitespace(next) || (!IsLexLetter(next) && !IsAsciiDigit(next));
}

// 二十三, 初八, 一九九二, 二〇〇〇 where they are numbers; a numeral inside a word (王五,
// 四川) goes on as text.
CToken& CBirthLineLexer::ScanNumeral() {
    const size_t start = LastOffset();
    const size_t end = NumeralRunEnd(cursor.offset);
    while (cursor.offset < end) AdvanceChar();
    if (!NumeralIsNumber(start, end)) return ScanText(start);
    return CreateToken<CTokenIntChina>(LexemeFrom(start));
}

// 正月, 冬月, 腊月: the month word alone; 月 becomes the next token.
CToken& CBirthLineLexer::ScanMonthWord(char16_t c) {
    if (Peek() != CHAR_MONTH) return ScanText(LastOffset());
    return CreateToken<CTokenIntChina>(LexemeFrom(LastOffset()), MonthWordValue(c));
}

// 甲子 .. 癸亥 (and pairs of different parity such as 壬巳, which name nothing).
CToken& CBirthLineLexer::ScanStemBranch() {
    if (!IsEarthlyBranchChar(Peek())) return ScanText(LastOffset());
    const size_t start = LastOffset();
    AdvanceChar();
    return CreateToken<CTokenIntEra>(LexemeFrom(start));  // no stem or branch has a traditional form
}

// 子时, 寅月: the branch alone; the unit becomes the next token.
CToken& CBirthLineLexer::ScanBranchHour(char16_t branch) {
    const char16_t next = Peek();
    if (next != CHAR_MONTH && next != CHAR_HOUR) return ScanText(LastOffset());
    return CreateToken<CTokenIntDizhi>(branch);
}

// 公历, 阳历, 新历, 农历, 阴历 (and 農曆).
CToken& CBirthLineLexer::ScanCalendarWord(char16_t initial) {
    if (Peek() != CHAR_CALENDAR) return ScanText(LastOffset());
    AdvanceChar();
    const char16_t simplified[2] = {initial, CHAR_CALENDAR};
    return CreateToken<CTokenCalendar>(std::u16string_view(simplified, 2));
}

// 上午, 下午, 中午 consume their 午; 早上, 晚上 consume their 上; 早 and 晚 alone are words
// before a numeral, a digit or a branch (早八点, 晚8点, 晚子时), which stay for the next token.
CToken& CBirthLineLexer::ScanHalfDay(char16_t initial) {
    const char16_t next = Peek();
    const int32_t unit = (initial == u'上' || initial == u'早') ? UNIT_AM : UNIT_PM;
    if (ScanSetOf(initial) == ScanSet::NOON_PREFIX) {
        if (next != CHAR_NOON) return ScanText(LastOffset());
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
    return ScanText(LastOffset());
}

// 夜子时 is the late 子 hour, as 晚子时; 夜11点 is the night of 夜里.
CToken& CBirthLineLexer::ScanNight() {
    const char16_t next = Peek();
    if (next == CHAR_BRANCH_ZI) return CreateToken<CTokenTimeUnit>(u'夜', UNIT_PM);
    if (IsChineseNumeralChar(next) || IsAsciiDigit(next)) return CreateToken<CTokenTimeUnit>(u'夜', UNIT_NIGHT);
    return ScanText(LastOffset());
}

// am, pm, AM, PM, a.m., p.m. standing alone (no letter before or after): 上午 and 下午 of a
// clock time. Whether a clock time comes before is the grammar's to see.
CToken* CBirthLineLexer::ScanLatinHalfDay(char16_t c) {
    const char16_t lower = static_cast<char16_t>(c | 0x20);
    if (lower != u'a' && lower != u'p') return nullptr;
    const size_t start = LastOffset();
    if (start > 0 && IsAsciiLetter(cursor.text[start - 1])) return nullptr;
    size_t length = 0;  // units after c
    if ((Peek() | 0x20) == u'm') {
        length = 1;
    } else if (Peek() == u'.' && (Peek(1) | 0x20) == u'm') {
        length = Peek(2) == u'.' ? 3 : 2;
    } else {
        return nullptr;
    }
    if (IsAsciiLetter(Peek(length))) return nullptr;
    for (size_t i = 0; i < length; ++i) AdvanceChar();
    return &CreateToken<CTokenTimeUnit>(c, lower == u'a' ? UNIT_AM : UNIT_PM);
}

// A remark from an opening bracket up to its closing one, whatever it holds: one text token.
// Nothing when the bracket is never closed: it is then read as any other unit.
CToken* CBirthLineLexer::ScanRemark(char16_t c) {
    const int kind = BracketKind(c, OPENING_BRACKETS);
    if (kind < 0) return nullptr;
    const size_t start = LastOffset();
    size_t& noClosing = noClosingFrom[static_cast<size_t>(kind)];
    if (noClosing <= cursor.offset) return nullptr;
    const std::u16string_view text = cursor.text;
    size_t end = cursor.offset;
    while (end < text.size() && text[end] != 0 && BracketKind(text[end], CLOSING_BRACKETS) != kind) ++end;
    if (end >= text.size() || text[end] == 0) {
        noClosing = cursor.offset;
        return nullptr;
    }
    while (cursor.offset <= end) AdvanceChar();
    return &CreateToken<CTextToken>(LexemeFrom(start));
}

// The units from start to the cursor, and the ideographs after them that open no word of
// their own: 生日, 王小明, 王五 and 四川成都 are one token each, while 男, numbers, stem-branch
// names, calendar and half-day words end the run.
CToken& CBirthLineLexer::ScanText(size_t start) {
    for (;;) {
        if (IsChineseNumeralChar(Peek())) {
            const size_t end = NumeralRunEnd(cursor.offset);
            if (NumeralIsNumber(cursor.offset, end)) break;
            while (cursor.offset < end) AdvanceChar();
            continue;
        }
        if (!TextContinues()) break;
        AdvanceChar();
    }
    return CreateToken<CTextToken>(LexemeFrom(start));
}

bool CBirthLineLexer::TextContinues() const {
    const char16_t u = Peek();
    if (!IsTextIdeograph(u)) return false;
    // The unit after u is read only where it decides.
    if (OpensTwoUnitWord(u) && FindTwoUnitWord(u, Peek(1)) != nullptr) return false;
    switch (ScanSetOf(u)) {
        case ScanSet::GENDER:
        case ScanSet::NUMERAL: return false;
        case ScanSet::STEM: return !IsEarthlyBranchChar(Peek(1));
        case ScanSet::CALENDAR: return Peek(1) != CHAR_CALENDAR;
        case ScanSet::MORNING_EVENING: return Peek(1) != CHAR_UPPER;
        default: return true;
    }
}

}  // namespace tavrin
