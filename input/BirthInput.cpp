#include "input/BirthInput.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

#include "chart/Sexagenary.h"
#include "chart/SolarConversion.h"

namespace tavrin {

namespace {

// The date part reached last, kept in CDateTimeParser::lastDateUnit.
constexpr int32_t DATE_UNIT_NONE = 0;
constexpr int32_t DATE_UNIT_YEAR = 1;
constexpr int32_t DATE_UNIT_MONTH = 2;
constexpr int32_t DATE_UNIT_DAY = 3;

constexpr int32_t CALENDAR_UNDECIDED = -1;
constexpr int32_t CALENDAR_SOLAR = 0;
constexpr int32_t CALENDAR_LUNAR = 1;

constexpr int32_t GENDER_NONE = -1;
constexpr int32_t GENDER_FEMALE = 1;

// Four-digit numbers in this range read as a year and restart the date.
constexpr int32_t YEAR_WORD_FIRST = 1900;
constexpr int32_t YEAR_WORD_LAST = 2499;

constexpr DateTimeValue NO_DATE{0.0, DateTimeStatus::Invalid};

bool IsLiteral(const CToken& token, int32_t literalType) {
    const CLiteralToken* literal = AsLiteral(token);
    return literal != nullptr && literal->literalType == literalType;
}

bool IsBracket(const CToken& token, std::u16string_view ascii, std::u16string_view fullWidth) {
    const CTextToken* text = AsText(token);
    return text != nullptr && (text->text == ascii || text->text == fullWidth);
}

// Working state of one ParseBirthInput call; each Read... function is one row of the
// table of token effects and returns false where reading stops.
class CBirthReading {
public:
    CBirthReading(CDateTimeParser& parser, std::u16string& name, TermSource terms)
        : parser(parser), name(name), terms(terms) {
        numbers.reserve(8);  // a date has at most five numbers, a few more before a year
    }

    void Read(const std::vector<CToken*>& tokens);
    // Empty when no token entered numbers; then the line has no date and the gender
    // word, if any, has no effect either.
    std::optional<DateTimeValue> Assemble();

    int32_t gender = GENDER_NONE;

private:
    bool ReadToken(CToken& token);
    bool ReadLiteral(CToken& token);
    void ReadInteger(CIntToken& token);
    void ReadChineseNumeral(CIntToken& token);
    void ReadBranchHour(CIntToken& token);
    void ReadText(const CTextToken& token);
    bool ReadTimeUnit(const CTokenTimeUnit& token);
    bool ReadYearWord();
    bool ReadCalendar(const CTokenCalendar& token);
    bool ReadGender(const CTokenGender& token);
    size_t SkipRemark(const std::vector<CToken*>& tokens, size_t next) const;

    bool ChooseYear();
    void AdjustHour();

    CDateTimeParser& parser;
    std::u16string& name;
    TermSource terms;  // of the chart the moment is for: pillar dates are searched on it
    std::vector<CIntToken*> numbers;  // the date's integers in reading order
    int32_t yearIndex = -1;           // position of the year in numbers, -1 while none
    int32_t calendar = CALENDAR_UNDECIDED;
    bool afternoon = false;
    bool leap = false;
};

void CBirthReading::Read(const std::vector<CToken*>& tokens) {
    parser.lastDateUnit = DATE_UNIT_NONE;
    for (size_t i = 0; i < tokens.size(); ++i) {
        CToken& token = *tokens[i];
        if (!ReadToken(token)) return;
        if (const CTokenTimeUnit* unit = AsTimeUnit(token); unit != nullptr && unit->unit == UNIT_DAY) {
            i = SkipRemark(tokens, i + 1) - 1;
        }
    }
}

bool CBirthReading::ReadToken(CToken& token) {
    switch (token.kind) {
        case TOKEN_LITERAL: return ReadLiteral(token);
        case TOKEN_TEXT: ReadText(*AsText(token)); return true;
        case TOKEN_TIMEUNIT: return ReadTimeUnit(*AsTimeUnit(token));
        case TOKEN_CALENDAR: return ReadCalendar(*AsCalendar(token));
        case TOKEN_GENDER: return ReadGender(*AsGender(token));
        default: return true;  // the end token
    }
}

bool CBirthReading::ReadLiteral(CToken& token) {
    CIntToken* number = AsInt(token);
    if (number == nullptr) return true;  // a character literal means nothing here
    switch (number->literalType) {
        case LITERAL_INT: ReadInteger(*number); break;
        case LITERAL_INTCHINA: ReadChineseNumeral(*number); break;
        case LITERAL_INTERA: numbers.push_back(number); break;
        case LITERAL_INTDIZHI: ReadBranchHour(*number); break;
        default: break;
    }
    return true;
}

// A year such as 1992 among the first three numbers drops what came before it (the 三
// of 张三).
void CBirthReading::ReadInteger(CIntToken& token) {
    if (token.value >= YEAR_WORD_FIRST && token.value <= YEAR_WORD_LAST && numbers.size() <= 2) {
        numbers.clear();
        yearIndex = 0;
    }
    numbers.push_back(&token);
}

// A Chinese numeral right after 年 or 月 makes the date lunar (十二月初三).
void CBirthReading::ReadChineseNumeral(CIntToken& token) {
    if (parser.lastDateUnit == DATE_UNIT_YEAR) {
        parser.lastDateUnit = DATE_UNIT_MONTH;
        calendar = CALENDAR_LUNAR;
    } else if (parser.lastDateUnit == DATE_UNIT_MONTH) {
        parser.lastDateUnit = DATE_UNIT_DAY;
        calendar = CALENDAR_LUNAR;
    }
    if (token.value > 0) numbers.push_back(&token);
}

// A double hour after a day: 子 00, 丑 01, 寅 03, ..., 亥 21; 晚子 is 23 of the same day.
void CBirthReading::ReadBranchHour(CIntToken& token) {
    const bool afterDay = parser.lastDateUnit == DATE_UNIT_DAY;
    if (!afterDay && !(yearIndex >= 0 && numbers.size() == 3)) return;
    const int64_t start = 2 * int64_t{token.value} - 1;  // -1..21 for a branch
    int32_t hour = static_cast<int32_t>(std::clamp<int64_t>(start, 0, 23));
    if (afternoon && hour == 0) hour = 23;
    auto derived = std::make_unique<CIntToken>(token.location, hour);
    parser.RegisterToken(derived.get());
    numbers.push_back(derived.release());
}

void CBirthReading::ReadText(const CTextToken& token) {
    if (name.empty() && token.text.size() < 4) name = token.text;
}

bool CBirthReading::ReadTimeUnit(const CTokenTimeUnit& token) {
    switch (token.unit) {
        case UNIT_PM:
            afternoon = true;
            return true;
        case UNIT_DAY:
            parser.lastDateUnit = DATE_UNIT_DAY;
            return true;
        case UNIT_MONTH:
            parser.lastDateUnit = DATE_UNIT_MONTH;
            if (calendar == CALENDAR_UNDECIDED) calendar = CALENDAR_SOLAR;
            return true;
        case UNIT_LEAP:
            calendar = CALENDAR_LUNAR;
            leap = true;
            return true;
        case UNIT_YEAR:
            return ReadYearWord();
        default:
            return true;  // UNIT_AM, UNIT_HOUR
    }
}

// A second year word for a year that is not the first number drops that number and ends
// the reading (yearIndex may then point past numbers; Assemble refuses that).
bool CBirthReading::ReadYearWord() {
    parser.lastDateUnit = DATE_UNIT_YEAR;
    if (yearIndex > 0) {
        numbers.pop_back();
        return false;
    }
    yearIndex = static_cast<int32_t>(numbers.size()) - 1;
    return true;
}

bool CBirthReading::ReadCalendar(const CTokenCalendar& token) {
    if (calendar != CALENDAR_UNDECIDED) return false;
    calendar = token.calendar;
    return true;
}

bool CBirthReading::ReadGender(const CTokenGender& token) {
    if (gender != GENDER_NONE) return false;
    gender = token.gender;
    return true;
}

// After a day unit, a remark in brackets — 3日 ( 星期四 ) — is passed over when the
// bracket is a token of its own. Returns the index of the next token to read; the end
// of the list when the bracket never closes.
size_t CBirthReading::SkipRemark(const std::vector<CToken*>& tokens, size_t next) const {
    if (next >= tokens.size() || !IsBracket(*tokens[next], u"(", u"（")) return next;
    for (size_t i = next + 1; i < tokens.size(); ++i) {
        if (IsBracket(*tokens[i], u")", u"）")) return i + 1;
    }
    return tokens.size();
}

// Places the year: a month and day alone fall in the current year; 92 12 3 reads 92 as
// a year. False when a doubled year word left yearIndex outside numbers.
bool CBirthReading::ChooseYear() {
    const size_t n = numbers.size();
    if (yearIndex >= 0) {
        if (static_cast<size_t>(yearIndex) >= n) return false;
        NormalizeYear(*numbers[static_cast<size_t>(yearIndex)]);
        return true;
    }
    if (numbers[0]->value <= 12 && n < 3) {
        auto year = std::make_unique<CIntToken>(TokenLocation{}, CurrentYear());
        parser.RegisterToken(year.get());
        numbers.insert(numbers.begin(), year.release());
        yearIndex = 0;
    } else if (numbers[0]->value < 100 && n >= 3 && numbers[1]->value <= 12 && numbers[2]->value <= 24) {
        yearIndex = 0;
        NormalizeYear(*numbers[0]);
    }
    return true;
}

// 25点 was typed for 2点 5分 read as one number: keep the first digits. 下午3点 is 15:00.
void CBirthReading::AdjustHour() {
    if (yearIndex < 0 || static_cast<size_t>(yearIndex) + 3 >= numbers.size()) return;
    CIntToken& hour = *numbers[static_cast<size_t>(yearIndex) + 3];
    if (hour.value > 24) hour.value /= 10;
    if (afternoon && hour.value < 12) hour.value += 12;  // value below 12: no overflow
}

std::optional<DateTimeValue> CBirthReading::Assemble() {
    const size_t n = numbers.size();
    if (n == 0) return std::nullopt;
    if (n == 4 && IsLiteral(*numbers[3], LITERAL_INTERA)) {
        return PillarsToSolar(numbers[0]->value, numbers[1]->value, numbers[2]->value, numbers[3]->value, terms);
    }
    if (n == 3 && IsLiteral(*numbers[2], LITERAL_INTERA)) {
        // Three pillars: the 子 double hour of the day, whose stem the day stem fixes.
        const int32_t day = numbers[2]->value;
        return PillarsToSolar(numbers[0]->value, numbers[1]->value, day, (day % 5) * 12, terms);
    }
    if (!ChooseYear()) return NO_DATE;
    AdjustHour();
    if (yearIndex > 0) numbers.erase(numbers.begin(), numbers.begin() + yearIndex);
    return BuildDateTime(calendar == CALENDAR_LUNAR, leap, numbers, terms);
}

// 19921203 as "1992-12-03", 1992120319 as "1992-12-03 19:00:00"; empty for any other
// number of digits.
std::u16string CompactDateText(int32_t value) {
    // The magnitude in unsigned arithmetic, also for INT32_MIN.
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10u));
        magnitude /= 10u;
    } while (magnitude != 0);
    if (digits.size() != 8 && digits.size() != 10) return {};
    std::u16string text = digits.substr(0, 4) + u'-' + digits.substr(4, 2) + u'-' + digits.substr(6, 2);
    if (digits.size() == 10) text += u' ' + digits.substr(8, 2) + u":00:00";
    return text;
}

// r plus hour hours and minute minutes, carried across days; no date when the sum leaves
// the representable range.
DateTimeValue AddHourMinute(DateTimeValue r, int32_t hour, int32_t minute) {
    const DateSpanValue span = SpanFromParts(0.0, hour, minute, 0.0);
    if (!span.IsValid()) return NO_DATE;
    const DateTimeValue moment = AddSpan(r, span);
    if (!DateTimeFields(moment)) return NO_DATE;
    return moment;
}

int32_t ValueAt(const std::vector<CIntToken*>& numbers, size_t i) {
    return i < numbers.size() ? numbers[i]->value : 0;
}

}  // namespace

int32_t CurrentYear() {
    const std::optional<DateTimeFieldSet> now = DateTimeFields(CurrentDateTime());
    return now ? now->year : -1;
}

void NormalizeYear(CIntToken& token) {
    // 64-bit: every intermediate stays far from overflow whatever value and clock hold.
    const int64_t v = token.value;
    const bool era = token.literalType == LITERAL_INTERA;
    if (!era && v >= 100) return;  // a full year; the clock is not read
    const int64_t c = CurrentYear();
    int64_t year = v;
    if (era) {
        // 甲子 years are those with year - 4 divisible by 60; the added term is -59..0.
        year = c + ((v - (c - 4) % SEXAGENARY_CYCLE - SEXAGENARY_CYCLE) % SEXAGENARY_CYCLE);
    } else if (v > 50) {
        year = 1900 + v;
    } else if (v <= c % 100) {
        year = 2000 + v;
    }
    token.value = static_cast<int32_t>(
        std::clamp<int64_t>(year, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

DateTimeValue BuildDateTime(bool lunar, bool leap, const std::vector<CIntToken*>& numbers, TermSource terms) {
    const size_t n = numbers.size();
    if (n == 1) {
        const std::u16string compact = CompactDateText(numbers[0]->value);
        if (!compact.empty()) return ParseDateTimeText(compact);
    }
    if (n >= 4 && std::all_of(numbers.begin(), numbers.begin() + 4,
                              [](const CIntToken* t) { return t->literalType == LITERAL_INTERA; })) {
        return PillarsToSolar(numbers[0]->value, numbers[1]->value, numbers[2]->value, numbers[3]->value, terms);
    }
    const bool hasDate = n >= 3;
    const int32_t year = hasDate ? numbers[0]->value : 0;
    const int32_t month = hasDate ? numbers[1]->value : 0;
    const int32_t day = hasDate ? numbers[2]->value : 0;
    const int32_t hour = ValueAt(numbers, 3);
    const int32_t minute = ValueAt(numbers, 4);  // numbers after the fifth are ignored
    if (lunar) {
        const DateTimeValue r = LunarToSolar(year, month, day, leap);
        return IsFoundDate(r) ? AddHourMinute(r, hour, minute) : r;
    }
    return DateTimeFromFields(year, month, day, hour, minute, 0);
}

int32_t ParseBirthInput(CDateTimeParser& parser, std::u16string text, uint8_t& maleFlag,
                        std::u16string& name, std::vector<DateTimeValue>& results, TermSource terms) {
    maleFlag = 1;
    std::vector<CToken*> tokens;
    parser.Tokenize(std::move(text), tokens);
    CBirthReading reading(parser, name, terms);
    reading.Read(tokens);
    if (const std::optional<DateTimeValue> outcome = reading.Assemble()) {
        const bool female = reading.gender == GENDER_FEMALE;
        if (IsFoundDate(*outcome)) {
            // Gender travels in the seconds: 1 for a female birth.
            results.push_back(female ? AddSpan(*outcome, SpanFromParts(0, 0, 0, 1)) : *outcome);
        }
        if (female) maleFlag = 0;
    }
    return static_cast<int32_t>(std::min<size_t>(results.size(), std::numeric_limits<int32_t>::max()));
}

}  // namespace tavrin
