#include "input/BirthInput.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <optional>

#include "chart/LunarCalendar.h"
#include "chart/Sexagenary.h"
#include "chart/SolarConversion.h"
#include "base/Utf.h"
#include "input/BirthLineLexer.h"

namespace tavrin {

namespace {

// The date part reached last (lastDateUnit).
constexpr int32_t DATE_UNIT_NONE = 0;
constexpr int32_t DATE_UNIT_YEAR = 1;
constexpr int32_t DATE_UNIT_MONTH = 2;
constexpr int32_t DATE_UNIT_DAY = 3;

constexpr int32_t CALENDAR_UNDECIDED = -1;
constexpr int32_t CALENDAR_SOLAR = 0;
constexpr int32_t CALENDAR_LUNAR = 1;

// The gender words' codes (CTokenGender::gender), and none read yet.
constexpr int32_t GENDER_NONE = -1;
constexpr int32_t GENDER_WORD_FEMALE = 1;

// Four-digit numbers in this range read as a year and restart the date.
constexpr int32_t YEAR_WORD_FIRST = 1900;
constexpr int32_t YEAR_WORD_LAST = 2499;

constexpr DateTimeValue NO_DATE{0.0, DateTimeStatus::Invalid};

// The last hour a clock time may have (24 is the midnight that ends a day) and the last minute.
constexpr int32_t HOUR_LAST = 24;
constexpr int32_t MINUTE_LAST = 59;
constexpr int32_t SECOND_LAST = 59;
constexpr int32_t NOON_HOUR = 12;
constexpr int32_t LATE_ZI_HOUR = 23;
constexpr int32_t MINUTES_PER_QUARTER = 15;
constexpr int32_t HALF_HOUR_MINUTES = 30;
// 民国 N年 is the year 1911 + N.
constexpr int32_t REPUBLIC_YEAR_ZERO = 1911;
constexpr int32_t REPUBLIC_LAST_YEAR = 999;  // a larger number is a year of its own

// What a half-day or night word makes of the hour after it.
enum class DayPart {
    NONE,      // no such word, or a morning word: the hour stands
    PM,        // 下午 中午 傍晚 黄昏 夜晚 pm: 0..11 gain 12
    EVENING,   // 晚上 晚: as PM, and 12 is the midnight that ends the date
    NIGHT,     // 夜里 夜间 深夜: 6..11 gain 12, 0..5 stand, 12 is that midnight
    MIDNIGHT,  // 半夜 午夜: 12 is that midnight, every other hour stands
};

// True for a numeral that only a lunar date has: 初五, 廿三, 卅, and the month words 正 冬 腊.
bool IsLunarOnlyNumeral(const CIntToken& token) {
    const auto* china = dynamic_cast<const CTokenIntChina*>(&token);
    if (china == nullptr || china->text.empty()) return false;
    if (MonthWordValue(china->text[0]) > 0) return true;
    return china->text[0] == u'初' || china->text.find_first_of(u"廿卅") != std::u16string_view::npos;
}

bool IsBracket(const CToken& token, std::u16string_view ascii, std::u16string_view fullWidth) {
    const CTextToken* text = AsText(token);
    return text != nullptr && (text->text == ascii || text->text == fullWidth);
}

bool IsColon(const CToken& token) {
    return IsBracket(token, u":", u"：");
}

bool IsDayUnit(const CToken& token) {
    const CTokenTimeUnit* unit = AsTimeUnit(token);
    return unit != nullptr && unit->unit == UNIT_DAY;
}

DateNumber NumberOf(const CIntToken& token) {
    return {token.value, token.literalType, AsDigitString(token) != nullptr};
}

// True when date opens with four stem-branch names: BuildDateTime searches the pillars.
bool StartsWithPillars(const DateNumbers& date) {
    const auto& f = date.fields;
    return date.count >= 4 && std::all_of(f.begin(), f.begin() + 4, [](const DateNumber& number) {
               return number.literalType == LITERAL_INTERA;
           });
}

// True when BuildDateTime takes year, month and day of date as fields (not a compact number,
// not four pillars) and none of them is a run of digits too long to be a number.
bool ReadsAsLunarFields(const DateNumbers& date) {
    if (date.count < 3) return false;
    const auto& f = date.fields;
    return !StartsWithPillars(date) && !f[0].digitString && !f[1].digitString && !f[2].digitString;
}

// True when NormalizeYear reads the clock for number: a stem-branch name or a short year.
bool YearNeedsClock(const DateNumber& number) {
    return number.literalType == LITERAL_INTERA || number.value < 100;
}

// The ordered list of the date's numbers, as far as the assembly can read it: the first
// DATE_NUMBER_FIELDS, the DATE_NUMBER_FIELDS from the year's position on, and the last one
// (which a year word may make the year). The numbers between and after are counted, not
// kept, so a line of a million numbers costs no more than one of a dozen.
class CNumberList {
public:
    size_t Size() const { return count; }
    int64_t YearIndex() const { return yearIndex; }  // -1 while no year is placed

    // position < Size() and kept: below DATE_NUMBER_FIELDS, in the year's window, or the last.
    DateNumber& At(size_t position);
    void Append(const DateNumber& number);
    // Empties the list; the number appended next is the year.
    void RestartWithYear();
    // The last number is the year (-1, no year, when the list is empty).
    void PlaceYearAtLast();
    void PlaceYearAtFirst() { yearIndex = 0; }
    void RemoveLast();
    // Size() > 0: the last number gets value.
    void SetLastValue(int32_t value);
    // Size() < DATE_NUMBER_FIELDS: number goes before the first and is the year.
    void InsertYearFirst(const DateNumber& number);
    // The numbers from the year on, from the first when no year is placed; the one after the
    // minute only when withSecond, else none after the minute.
    DateNumbers FromYear(bool withSecond);

private:
    static constexpr size_t FIELDS = DATE_NUMBER_FIELDS;

    bool InWindow(size_t position) const {
        return yearIndex >= 0 && position >= static_cast<size_t>(yearIndex) &&
               position - static_cast<size_t>(yearIndex) < FIELDS;
    }

    std::array<DateNumber, FIELDS> head{};    // positions 0 .. FIELDS - 1
    std::array<DateNumber, FIELDS> window{};  // positions yearIndex + i from FIELDS on
    DateNumber last;                          // position count - 1 while lastKept
    bool lastKept = false;
    size_t count = 0;
    int64_t yearIndex = -1;
};

DateNumber& CNumberList::At(size_t position) {
    assert(position < count && "the assembly reads past the numbers it counted");
    if (position < FIELDS) return head[position];
    if (InWindow(position)) return window[position - static_cast<size_t>(yearIndex)];
    assert(lastKept && position == count - 1 && "the assembly reads a number that is not kept");
    return last;
}

void CNumberList::Append(const DateNumber& number) {
    const size_t position = count++;
    if (position < FIELDS) {
        head[position] = number;
    } else if (InWindow(position)) {
        window[position - static_cast<size_t>(yearIndex)] = number;
    }
    last = number;
    lastKept = true;
}

void CNumberList::RestartWithYear() {
    count = 0;
    lastKept = false;
    yearIndex = 0;
}

void CNumberList::PlaceYearAtLast() {
    yearIndex = static_cast<int64_t>(count) - 1;
    if (count > FIELDS) window[0] = last;
}

void CNumberList::RemoveLast() {
    --count;
    lastKept = false;  // the one before it may not be kept; reading ends right after
}

void CNumberList::SetLastValue(int32_t value) {
    assert(count > 0 && lastKept);
    const size_t position = count - 1;
    if (position < FIELDS) {
        head[position].value = value;
    } else if (InWindow(position)) {
        window[position - static_cast<size_t>(yearIndex)].value = value;
    }
    last.value = value;
}

void CNumberList::InsertYearFirst(const DateNumber& number) {
    assert(count < FIELDS);
    std::copy_backward(head.begin(), head.begin() + static_cast<ptrdiff_t>(count),
                       head.begin() + static_cast<ptrdiff_t>(count) + 1);
    head[0] = number;
    ++count;
    last = head[count - 1];
    lastKept = true;
    yearIndex = 0;
}

DateNumbers CNumberList::FromYear(bool withSecond) {
    const size_t first = yearIndex > 0 ? static_cast<size_t>(yearIndex) : 0;
    DateNumbers date;
    date.count = first < count ? count - first : 0;
    if (!withSecond) date.count = std::min(date.count, FIELDS - 1);
    for (size_t i = 0; i < std::min(date.count, FIELDS); ++i) date.fields[i] = At(first + i);
    return date;
}

// r plus hour hours, minute minutes and second seconds, carried across days; no date when the
// sum leaves the representable range.
DateTimeValue AddTime(DateTimeValue r, int32_t hour, int32_t minute, int32_t second = 0) {
    const DateSpanValue span = SpanFromParts(0.0, hour, minute, second);
    if (!span.IsValid()) return NO_DATE;
    const DateTimeValue moment = AddSpan(r, span);
    if (!DateTimeFields(moment)) return NO_DATE;
    return moment;
}

// Working state of one ParseBirthInput call; each Read... function is one row of the
// table of token effects and returns false where reading stops.
class CBirthReading {
public:
    CBirthReading(CBirthLineLexer& parser, std::u16string& name, DateTimeValue now, TermSource terms)
        : parser(parser), name(name), now(now), terms(terms) {}

    // Takes the tokens of the parser's text one at a time and gives each back once read.
    void Read();
    // Empty when no token entered numbers; then the line has no date and the gender
    // word, if any, has no effect either.
    std::optional<DateTimeValue> Assemble();

    int32_t gender = GENDER_NONE;
    bool outsideTable = false;  // Assemble found a lunar date of a year beyond the table
    // A midnight word (半夜, 午夜) with an hour other than 12: the night of the date written
    // may be meant.
    bool midnightWordKeptHour = false;
    bool lunarRead = false;  // Assemble read the date as a lunar one

private:
    bool ReadToken(const CToken& token);
    void NoteClockContext(const CToken& token);
    void ReadLiteral(const CToken& token);
    void ReadInteger(const CIntToken& token);
    void ReadChineseNumeral(const CIntToken& token);
    void ReadBranchHour(const CIntToken& token);
    void ReadText(const CTextToken& token);
    bool ReadTimeUnit(const CTokenTimeUnit& token);
    bool ReadYearWord();
    void ReadDayPart(const CTokenTimeUnit& token);
    void ReadHalfOrQuarter(const CTokenTimeUnit& token);
    bool ReadCalendar(const CTokenCalendar& token);
    bool ReadGender(const CTokenGender& token);
    bool PassRemark();

    bool ChooseYear();
    bool AdjustHour();
    bool SecondWritten() const;
    bool IsLunar() const;
    DateTimeValue Pillars(const std::array<DateNumber, 4>& pillars) const;

    CBirthLineLexer& parser;
    std::u16string& name;
    // The year of the query's clock (-1 without one), broken out of now only when a line
    // needs it: most lines write their year in full.
    int32_t CurrentYear() const {
        if (!currentYearRead) {
            currentYear = YearOfClock(now);
            currentYearRead = true;
        }
        return currentYear;
    }

    DateTimeValue now;
    mutable int32_t currentYear = -1;
    mutable bool currentYearRead = false;
    TermSource terms;     // of the chart the moment is for: pillar dates are searched on it
    CNumberList numbers;  // the date's integers in reading order
    int32_t lastDateUnit = DATE_UNIT_NONE;  // the date part reached last: year, month or day
    int32_t calendar = CALENDAR_UNDECIDED;
    int32_t calendarWord = CALENDAR_UNDECIDED;  // 公历/农历 ... as read (the first one only)
    bool lunarOnlyWord = false;  // 初 廿 卅 正月 冬月 腊月 in the date
    bool dayUnitWritten = false;  // 日 or 号
    DayPart dayPart = DayPart::NONE;
    bool latinAm = false;      // am after a clock time: 12am is 0 o'clock
    bool republic = false;     // 民国 before the year
    bool noSuchPair = false;   // a stem and a branch that form no name of the cycle
    bool nextDay = false;      // the hour was the midnight that ends the date written
    int32_t branchHour = -1;   // a double hour read before the date was complete, 0..23
    // What the token before was, for the words that continue a clock time.
    bool afterHourUnit = false;     // 点 or 时
    bool afterHourNumber = false;   // a number right after 点 or 时 (一 of 3点一刻)
    bool afterClockNumber = false;  // an Arabic number or 点/时 (7:30 of 7:30pm)
    // The clock time written with colons (19:30:15): the field of the last Arabic number in it
    // (0 hour, 1 minute, 2 second), and whether a colon right after such a number came last.
    int32_t clockField = 0;
    bool afterClockColon = false;
    bool afterArabic = false;       // an Arabic number
    bool afterSecondsNumber = false;  // a number the list took, which 秒 makes a second
    // The position in numbers of the number the line writes as a second (19:30:15, 15秒),
    // -1 for none; Assemble takes it when it is the number after the minute.
    int64_t secondAt = -1;
    bool leap = false;
};

void CBirthReading::Read() {
    CToken* next = &parser.NextToken();
    for (;;) {
        CToken& token = *next;
        const bool goOn = ReadToken(token) && token.kind != TOKEN_END;
        NoteClockContext(token);
        const bool dayUnit = IsDayUnit(token);
        parser.ReleaseToken(token);
        if (!goOn) return;
        next = &parser.NextToken();
        // After a day unit, a remark in brackets — 3日 ( 星期四 ) — is passed over when the
        // bracket is a token of its own.
        if (dayUnit && IsBracket(*next, u"(", u"（")) {
            parser.ReleaseToken(*next);
            if (!PassRemark()) return;
            next = &parser.NextToken();
        }
    }
}

// Passes over the tokens of a remark up to and including its closing bracket; false when the
// text ends first, which ends the reading.
bool CBirthReading::PassRemark() {
    for (;;) {
        CToken& token = parser.NextToken();
        const bool closing = IsBracket(token, u")", u"）");
        const bool end = token.kind == TOKEN_END;
        parser.ReleaseToken(token);
        if (closing) return true;
        if (end) return false;
    }
}

void CBirthReading::NoteClockContext(const CToken& token) {
    const CTokenTimeUnit* unit = AsTimeUnit(token);
    const CIntToken* number = AsInt(token);
    const bool hourUnit = unit != nullptr && unit->unit == UNIT_HOUR;
    const bool arabic = number != nullptr && number->literalType == LITERAL_INT;
    afterHourNumber = afterHourUnit && number != nullptr;
    afterClockNumber = hourUnit || arabic;
    afterHourUnit = hourUnit;
    if (arabic) clockField = afterClockColon ? clockField + 1 : 0;
    afterClockColon = afterArabic && IsColon(token);
    afterArabic = arabic;
    afterSecondsNumber = arabic || (number != nullptr && number->literalType == LITERAL_INTCHINA && number->value > 0);
}

bool CBirthReading::ReadToken(const CToken& token) {
    switch (token.kind) {
        case TOKEN_LITERAL: ReadLiteral(token); return true;
        case TOKEN_TEXT: ReadText(*AsText(token)); return true;
        case TOKEN_TIMEUNIT: return ReadTimeUnit(*AsTimeUnit(token));
        case TOKEN_CALENDAR: return ReadCalendar(*AsCalendar(token));
        case TOKEN_GENDER: return ReadGender(*AsGender(token));
        default: return true;  // the end token
    }
}

void CBirthReading::ReadLiteral(const CToken& token) {
    const CIntToken* number = AsInt(token);
    if (number == nullptr) return;  // a character literal means nothing here
    switch (number->literalType) {
        case LITERAL_INT: ReadInteger(*number); break;
        case LITERAL_INTCHINA: ReadChineseNumeral(*number); break;
        case LITERAL_INTERA:
            if (number->value < 0) noSuchPair = true;
            numbers.Append(NumberOf(*number));
            break;
        case LITERAL_INTDIZHI: ReadBranchHour(*number); break;
        default: break;
    }
}

// A year such as 1992 among the first three numbers drops what came before it (the 三
// of 张三).
void CBirthReading::ReadInteger(const CIntToken& token) {
    if (token.value >= YEAR_WORD_FIRST && token.value <= YEAR_WORD_LAST && numbers.Size() <= 2) {
        numbers.RestartWithYear();
        secondAt = -1;
    }
    if (afterClockColon && clockField == 1) secondAt = static_cast<int64_t>(numbers.Size());  // the 15 of 19:30:15
    numbers.Append(NumberOf(token));
}

// A Chinese numeral right after 年 or 月 makes the date lunar (十二月初三).
void CBirthReading::ReadChineseNumeral(const CIntToken& token) {
    if (lastDateUnit == DATE_UNIT_YEAR) {
        lastDateUnit = DATE_UNIT_MONTH;
        calendar = CALENDAR_LUNAR;
    } else if (lastDateUnit == DATE_UNIT_MONTH) {
        lastDateUnit = DATE_UNIT_DAY;
        calendar = CALENDAR_LUNAR;
    }
    if (IsLunarOnlyNumeral(token)) lunarOnlyWord = true;
    if (token.value > 0) numbers.Append(NumberOf(token));
}

// A double hour after a day: 子 00, 丑 01, 寅 03, ..., 亥 21; 晚子 is 23 of the same day.
void CBirthReading::ReadBranchHour(const CIntToken& token) {
    const int64_t start = 2 * int64_t{token.value} - 1;  // -1..21 for a branch
    int32_t hour = static_cast<int32_t>(std::clamp<int64_t>(start, 0, 23));
    const bool late = dayPart == DayPart::PM || dayPart == DayPart::EVENING || dayPart == DayPart::NIGHT;
    if (late && hour == 0) hour = LATE_ZI_HOUR;
    const bool afterDay = lastDateUnit == DATE_UNIT_DAY;
    if (afterDay || (numbers.YearIndex() >= 0 && numbers.Size() == 3)) {
        numbers.Append(DateNumber{hour, LITERAL_INT, false});
    } else if (branchHour < 0) {
        branchHour = hour;  // 戌时 1992年12月3日: the hour of the date read after it
    }
}

void CBirthReading::ReadText(const CTextToken& token) {
    if (afterSecondsNumber && !token.text.empty() && token.text[0] == u'秒') secondAt = static_cast<int64_t>(numbers.Size()) - 1;
    const bool remark = !token.text.empty() && std::u16string_view(u"(（【「[").find(token.text[0]) != std::u16string_view::npos &&
                        token.text.size() > 1;
    if (name.empty() && token.text.size() < 4 && !remark) name = token.text;
}

bool CBirthReading::ReadTimeUnit(const CTokenTimeUnit& token) {
    switch (token.unit) {
        case UNIT_AM:
        case UNIT_PM:
        case UNIT_NIGHT:
        case UNIT_MIDNIGHT:
            ReadDayPart(token);
            return true;
        case UNIT_HALF:
        case UNIT_QUARTER:
            ReadHalfOrQuarter(token);
            return true;
        case UNIT_REPUBLIC:
            republic = true;
            return true;
        case UNIT_DAY:
            lastDateUnit = DATE_UNIT_DAY;
            dayUnitWritten = true;
            return true;
        case UNIT_MONTH:
            lastDateUnit = DATE_UNIT_MONTH;
            if (calendar == CALENDAR_UNDECIDED) calendar = CALENDAR_SOLAR;
            return true;
        case UNIT_LEAP:
            calendar = CALENDAR_LUNAR;
            leap = true;
            return true;
        case UNIT_YEAR:
            return ReadYearWord();
        default:
            return true;  // UNIT_HOUR
    }
}

// am and pm count only after a clock time (7:30pm); a morning word leaves the hour as it is.
void CBirthReading::ReadDayPart(const CTokenTimeUnit& token) {
    const bool latin = token.unitChar < 0x80;
    if (latin && !afterClockNumber) return;
    switch (token.unit) {
        case UNIT_AM:
            if (latin) latinAm = true;
            return;
        case UNIT_PM:
            dayPart = token.unitChar == u'晚' ? DayPart::EVENING : DayPart::PM;
            return;
        case UNIT_NIGHT:
            dayPart = DayPart::NIGHT;
            return;
        default:
            dayPart = DayPart::MIDNIGHT;
            return;
    }
}

// 3点半 is 3:30; 3点一刻, 两刻, 三刻 are 3:15, 3:30, 3:45. Elsewhere the words mean nothing.
void CBirthReading::ReadHalfOrQuarter(const CTokenTimeUnit& token) {
    if (token.unit == UNIT_HALF) {
        if (afterHourUnit) numbers.Append(DateNumber{HALF_HOUR_MINUTES, LITERAL_INT, false});
        return;
    }
    if (afterHourNumber && numbers.Size() > 0) {
        const int64_t minutes = int64_t{numbers.At(numbers.Size() - 1).value} * MINUTES_PER_QUARTER;
        numbers.SetLastValue(static_cast<int32_t>(std::clamp<int64_t>(minutes, 0, MINUTE_LAST + 1)));
    }
}

// A second year word for a year that is not the first number drops that number and ends
// the reading (the year's position may then lie past the numbers; Assemble refuses that).
bool CBirthReading::ReadYearWord() {
    lastDateUnit = DATE_UNIT_YEAR;
    if (numbers.YearIndex() > 0) {
        numbers.RemoveLast();
        return false;
    }
    numbers.PlaceYearAtLast();
    if (republic && numbers.Size() > 0) {
        republic = false;
        const DateNumber& year = numbers.At(numbers.Size() - 1);
        if (year.value >= 1 && year.value <= REPUBLIC_LAST_YEAR && year.literalType != LITERAL_INTERA) {
            numbers.SetLastValue(REPUBLIC_YEAR_ZERO + year.value);  // 民国81年 is 1992
        }
    }
    return true;
}

bool CBirthReading::ReadCalendar(const CTokenCalendar& token) {
    if (calendar != CALENDAR_UNDECIDED) return false;
    calendar = token.calendar;
    calendarWord = token.calendar;
    return true;
}

bool CBirthReading::ReadGender(const CTokenGender& token) {
    if (gender != GENDER_NONE) return false;
    gender = token.gender;
    return true;
}

// Places the year: a month and day alone fall in the current year; 92 12 3 reads 92 as
// a year. False when a doubled year word left the year's position outside the numbers.
bool CBirthReading::ChooseYear() {
    const size_t n = numbers.Size();
    if (numbers.YearIndex() >= 0) {
        const auto year = static_cast<size_t>(numbers.YearIndex());
        if (year >= n) return false;
        if (YearNeedsClock(numbers.At(year))) NormalizeYear(numbers.At(year), CurrentYear());
        return true;
    }
    if (numbers.At(0).value <= 12 && n < 3) {
        numbers.InsertYearFirst(DateNumber{CurrentYear(), LITERAL_INT, false});
    } else if (numbers.At(0).value < 100 && n >= 3 && numbers.At(1).value <= 12 && numbers.At(2).value <= 24) {
        numbers.PlaceYearAtFirst();
        NormalizeYear(numbers.At(0), CurrentYear());
    }
    return true;
}

// The hour as the half-day or night word before it means it: 下午3点 is 15:00, 夜里2点 02:00,
// 晚上12点 the midnight that ends the date. False for a time no clock shows: an hour above
// 24 or a minute above 59.
bool CBirthReading::AdjustHour() {
    const int64_t year = numbers.YearIndex();
    if (year < 0 || static_cast<size_t>(year) + 3 >= numbers.Size()) return true;
    const size_t hourAt = static_cast<size_t>(year) + 3;
    if (hourAt + 1 < numbers.Size() && numbers.At(hourAt + 1).value > MINUTE_LAST) return false;
    DateNumber& hour = numbers.At(hourAt);
    if (hour.value > HOUR_LAST) return false;
    const int32_t h = hour.value;  // 0..24
    const bool midnight = h == NOON_HOUR && dayPart != DayPart::PM && dayPart != DayPart::NONE;
    if (midnight) {
        hour.value = 0;
        nextDay = true;
    } else if (dayPart == DayPart::PM || dayPart == DayPart::EVENING) {
        if (h < NOON_HOUR) hour.value += NOON_HOUR;
    } else if (dayPart == DayPart::NIGHT) {
        if (h >= 6 && h < NOON_HOUR) hour.value += NOON_HOUR;  // 0..5 are the small hours
    } else if (dayPart == DayPart::MIDNIGHT) {
        midnightWordKeptHour = true;
    } else if (latinAm && h == NOON_HOUR) {
        hour.value = 0;  // 12:30am
    }
    return true;
}

// True when the number after the minute is written as a second (19:30:15, 30分15秒); a sixth
// number written any other way is not read.
bool CBirthReading::SecondWritten() const {
    const int64_t first = std::max<int64_t>(numbers.YearIndex(), 0);
    return secondAt >= 0 && secondAt == first + 5 && static_cast<size_t>(secondAt) < numbers.Size();
}

// A Chinese-numeral date is lunar (十二月初三) unless it is written the formal solar way, with
// its day in 日 or 号 and no lunar word (二〇〇〇年一月一日); 公历 always makes a date solar.
bool CBirthReading::IsLunar() const {
    if (calendar != CALENDAR_LUNAR || calendarWord == CALENDAR_SOLAR) return false;
    const bool lunarWritten = calendarWord == CALENDAR_LUNAR || leap || lunarOnlyWord;
    return lunarWritten || !dayUnitWritten;
}

// The pillar search for year, month, day and hour pillars; no date when one of them is a
// run of digits too long to be a number.
DateTimeValue CBirthReading::Pillars(const std::array<DateNumber, 4>& pillars) const {
    for (const DateNumber& pillar : pillars) {
        if (pillar.digitString) return NO_DATE;
    }
    return PillarsToSolar(pillars[0].value, pillars[1].value, pillars[2].value, pillars[3].value, CurrentYear(), terms)
        .value_or(NO_DATE);
}

std::optional<DateTimeValue> CBirthReading::Assemble() {
    const size_t n = numbers.Size();
    if (n == 0) return std::nullopt;
    if (noSuchPair) return NO_DATE;  // 壬巳月
    if (n == 4 && numbers.At(3).literalType == LITERAL_INTERA) {
        return Pillars({numbers.At(0), numbers.At(1), numbers.At(2), numbers.At(3)});
    }
    if (n == 3 && numbers.At(2).literalType == LITERAL_INTERA) {
        // Three pillars: the 子 double hour of the day, whose stem the day stem fixes.
        const DateNumber& day = numbers.At(2);
        return Pillars({numbers.At(0), numbers.At(1), day, DateNumber{(day.value % 5) * 12, LITERAL_INTERA, false}});
    }
    if (!ChooseYear()) return NO_DATE;
    if (branchHour >= 0 && numbers.YearIndex() >= 0 && numbers.Size() == static_cast<size_t>(numbers.YearIndex()) + 3) {
        numbers.Append(DateNumber{branchHour, LITERAL_INT, false});
    }
    if (!AdjustHour()) return NO_DATE;
    const bool second = SecondWritten();
    if (second && numbers.At(static_cast<size_t>(secondAt)).value > SECOND_LAST) return NO_DATE;
    const DateNumbers date = numbers.FromYear(second);
    const bool lunar = IsLunar();
    lunarRead = lunar;
    // The clock is read for a pillar date's search only.
    DateTimeValue outcome = BuildDateTime(lunar, leap, date, StartsWithPillars(date) ? CurrentYear() : -1, terms);
    if (nextDay && outcome.IsValid()) outcome = AddTime(outcome, 24, 0);
    outsideTable = lunar && !outcome.IsValid() && ReadsAsLunarFields(date) &&
                   IsLunarDateOutsideTable(date.fields[0].value, date.fields[1].value, date.fields[2].value);
    return outcome;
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


}  // namespace

void PrintTo(BirthLineStatus status, std::ostream* os) {
    switch (status) {
        case BirthLineStatus::BIRTH_FOUND: *os << "BIRTH_FOUND"; return;
        case BirthLineStatus::BIRTH_NO_DATE: *os << "BIRTH_NO_DATE"; return;
        case BirthLineStatus::BIRTH_OUTSIDE_TABLE: *os << "BIRTH_OUTSIDE_TABLE"; return;
    }
    *os << "BirthLineStatus(" << static_cast<int>(status) << ")";
}

int32_t YearOfClock(DateTimeValue now) {
    const std::optional<DateTimeFieldSet> f = DateTimeFields(now);
    return f ? f->year : -1;
}

void NormalizeYear(DateNumber& number, int32_t currentYear) {
    // 64-bit: every intermediate stays far from overflow whatever value and clock hold.
    const int64_t v = number.value;
    const bool era = number.literalType == LITERAL_INTERA;
    if (!era && v >= 100) return;  // a full year; the clock is not read
    const int64_t c = currentYear;
    int64_t year = v;
    if (era) {
        // 甲子 years are those with year - 4 divisible by 60; the added term is -59..0.
        year = c + ((v - (c - 4) % SEXAGENARY_CYCLE - SEXAGENARY_CYCLE) % SEXAGENARY_CYCLE);
    } else if (v > 50) {
        year = 1900 + v;
    } else if (v <= c % 100) {
        year = 2000 + v;
    }
    number.value = static_cast<int32_t>(
        std::clamp<int64_t>(year, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool IsLunarDateOutsideTable(int32_t year, int32_t month, int32_t day) {
    const bool solarYear = DateTimeFromFields(year, 1, 1, 0, 0, 0).IsValid();
    return solarYear && !IsLunarTableYear(year) && month >= 1 && month <= 12 && day >= 0 && day <= 30;
}

DateTimeValue BuildDateTime(bool lunar, bool leap, const DateNumbers& numbers, int32_t currentYear,
                            TermSource terms) {
    const size_t n = numbers.count;
    const auto& f = numbers.fields;
    if (n == 1) {
        const std::u16string compact = CompactDateText(f[0].value);
        if (!compact.empty()) return ParseDateTimeText(compact);
    }
    if (StartsWithPillars(numbers)) {
        return PillarsToSolar(f[0].value, f[1].value, f[2].value, f[3].value, currentYear, terms).value_or(NO_DATE);
    }
    // Year, month and day when there are three numbers, hour, minute and second when there
    // are four, five and six; numbers after the sixth are ignored.
    const size_t used = n >= 3 ? std::min(n, DATE_NUMBER_FIELDS) : 0;
    for (size_t i = 0; i < used; ++i) {
        if (f[i].digitString) return NO_DATE;  // 99999999999年 is no year 0
    }
    const auto valueAt = [&](size_t i) { return i < used ? f[i].value : 0; };
    const int32_t year = valueAt(0);
    const int32_t month = valueAt(1);
    const int32_t day = valueAt(2);
    const int32_t hour = valueAt(3);
    const int32_t minute = valueAt(4);
    const int32_t second = valueAt(5);
    if (lunar) {
        const std::optional<DateTimeValue> r = LunarToSolar(year, month, day, leap);
        return r ? AddTime(*r, hour, minute, second) : NO_DATE;
    }
    return DateTimeFromFields(year, month, day, hour, minute, second);
}

BirthLine ParseBirthInput(std::u16string text, DateTimeValue now, TermSource terms) {
    // The parser owns every token of the line; it ends here, once the line is read.
    CBirthLineLexer parser;
    return ParseBirthInput(parser, std::move(text), now, terms);
}

BirthLine ParseBirthInput(CBirthLineLexer& parser, std::u16string text, DateTimeValue now, TermSource terms) {
    return ParseBirthInput(parser, std::move(text), now, terms, nullptr);
}

BirthLine ParseBirthInput(CBirthLineLexer& parser, std::u16string text, DateTimeValue now, TermSource terms,
                          std::u16string* textWithoutDate) {
    BirthLine line;
    parser.Begin(std::move(text));
    CBirthReading reading(parser, line.name, now, terms);
    reading.Read();
    const std::optional<DateTimeValue> outcome = reading.Assemble();
    if (textWithoutDate != nullptr && !(outcome && outcome->IsValid())) *textWithoutDate = parser.Text();
    parser.End();
    if (outcome) {
        if (outcome->IsValid()) {
            line.moment = *outcome;
            line.status = BirthLineStatus::BIRTH_FOUND;
        } else if (reading.outsideTable) {
            line.status = BirthLineStatus::BIRTH_OUTSIDE_TABLE;
        }
        if (reading.gender == GENDER_WORD_FEMALE) line.gender = Gender::GENDER_FEMALE;
        line.midnightWordKeptHour = line.moment.has_value() && reading.midnightWordKeptHour;
        line.lunar = reading.lunarRead;
    }
    return line;
}

void PrintTo(const BirthLine& line, std::ostream* os) {
    PrintTo(line.status, os);
    *os << ' ';
    if (line.moment) {
        PrintTo(*line.moment, os);
    } else {
        *os << "no moment";
    }
    *os << ' ';
    PrintTo(line.gender, os);
    *os << " name \"" << Utf16ToUtf8(line.name) << '"';
}

}  // namespace tavrin
