// The parts of a birth line and the role of each: a piece of the moment, the gender, a
// quantity that is not the moment (a weight, a score, a phone number), a remark.
//
// ReadLineParts looks at the whole line before the grammar does. It gives every number of
// the line a role or names the one it cannot place; it reads the shapes the grammar's
// left-to-right reading would get wrong (a month and day with a time, a time written before
// the date, an English date, a clock phrase, a range, a festival) and hands the grammar the
// line written the way it reads it. A line it finds nothing to change in goes to the grammar
// as typed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <optional>
#include <string>
#include <vector>

#include "chart/DateTime.h"
#include "chart/Gender.h"

namespace tavrin {

enum class PartRole {
    ROLE_DATE,         // a date, its calendar given in value (日期（公历）)
    ROLE_TIME,         // a clock time; value HH:MM
    ROLE_CALENDAR,     // 农历, 阴历, 公历, 阳历
    ROLE_DAY_PART,     // 下午, 凌晨: the next time's half of the day
    ROLE_BRANCH_HOUR,  // 申时, 子初
    ROLE_FESTIVAL,     // 端午, 国庆节, 立春那天: a date
    ROLE_GENDER,       // 男, 女儿, Sex: F
    ROLE_QUANTITY,     // a weight, length, score, phone number, age, count or room: not the moment
    ROLE_RANGE,        // two times of one birth (早上9-11点)
    ROLE_UNKNOWN_HOUR, // 时辰不详: the date without its hour
    ROLE_ZODIAC,       // 属虎: a check of the year, never the year
};

// One part of the line: its text as typed, its role and what it stands for (a date as
// YYYY-MM-DD, a time as HH:MM, 女, 不用（体重）).
struct LinePart {
    std::u16string text;
    PartRole role = PartRole::ROLE_DATE;
    std::u16string value;
};

// The name of a role as the explanation and the JSON record write it: date, time, ...
const char* PartRoleName(PartRole role);

struct LineReading {
    std::vector<LinePart> parts;
    // Not empty when the line must not be charted: one line naming the part not understood
    // (无法确定“评分10分”是不是时间, 只有时间，没有日期).
    std::u16string refusal;
    // The line as the grammar is to read it; empty when it reads the line as typed.
    std::u16string grammarText;
    bool rewritten = false;
    // The gender a person word or a gender word gives; none when the line states none.
    std::optional<Gender> gender;
    // A range inside one double hour, charted at its start: the range as typed (9-11点).
    std::u16string range;
    // A range across double hours (7点到10点, 下午四五点): the range as typed and its length in
    // minutes from the time the grammar reads, which is its start; 0 for none. The query lists
    // every chart from the start to the last whole minute before start + windowMinutes.
    std::u16string window;
    int32_t windowMinutes = 0;
    // Checks the moment must pass (CheckMoment): the zodiac animal written (0 鼠 .. 11 猪), the
    // weekday (1 Monday .. 7 Sunday), a lunar month and day written beside a solar date, and
    // whether the date was counted from the clock by a word such as 今天 (then it may not lie
    // after the clock).
    int32_t zodiac = -1;
    int32_t weekday = -1;
    int32_t lunarMonth = -1;
    int32_t lunarDay = -1;
    bool lunarLeap = false;
    bool fromClock = false;
    int32_t age = -1;  // an age written (今年25岁), in years; -1 for none
};

// A line longer than this (in UTF-16 units) is no birth as people write one: ReadLineParts
// leaves it to the grammar as typed, which reads any length in one pass.
constexpr size_t LINE_PARTS_MAX_UNITS = 1024;

// What kinds of unit a line holds (LineUnitKinds), so that a caller skips a search for what
// is not there.
constexpr uint32_t LINE_HAS_BRACKET = 1;        // （ ( 【 [ 「 『
constexpr uint32_t LINE_HAS_NUMERAL = 2;        // a Chinese numeral unit or 〇
constexpr uint32_t LINE_HAS_PLACE_WORD = 4;     // 在 现 居 住 工: the words before a place or a home
uint32_t LineUnitKinds(std::u16string_view line);

// Reads the parts of line; now is the query's clock reading (今天, 昨晚 and a month and day
// without a year count from it). Never fails: a line it cannot account for gets a refusal.
LineReading ReadLineParts(const std::u16string& line, DateTimeValue now);

// ReadLineParts without its shortcuts for the lines whose reading is known from one pass over
// them: every line goes through the whole reading. The same reading for every line; slower.
LineReading ReadLinePartsInFull(const std::u16string& line, DateTimeValue now);

// The line naming why moment, as the grammar read it from reading's line, is not the birth:
// a weekday, lunar date or age that disagrees with it, or a moment after now that a word such
// as 今天 counted from the clock. Empty when it passes.
std::u16string CheckMoment(const LineReading& reading, DateTimeValue moment, DateTimeValue now);

// How the zodiac animal written disagrees with moment's year (1990年属马，不属狗), for a warning:
// the date written is charted. Empty when the line names no animal or the animal agrees. The
// animal's year begins at 立春, or at the lunar new year when lunar (the line's date was lunar).
std::u16string ZodiacMismatch(const LineReading& reading, DateTimeValue moment, bool lunar);

// The line with what can be no birthplace blanked: a numeral of a date or time (二〇二七年 holds
// 二七) and the text inside brackets (「龙文」 is a name). Empty when nothing is blanked.
// opensPlace: whether two units open a place's name; a numeral run is blanked only where one may.
std::u16string PlaceSearchText(const std::u16string& line, bool (*opensPlace)(char16_t, char16_t));

// Adds to parts the date and the time the grammar read from line as written (1992年12月3日 →
// 日期（公历）, 晚上7点 → 19:00), where no part covers them yet, in the order of the line. moment:
// what the grammar read; lunar: it read a lunar date.
void CompleteLineParts(std::vector<LinePart>& parts, const std::u16string& line, DateTimeValue moment, bool lunar);

// The line naming what is missing from a line the grammar found no moment in: the date as
// far as it is written (日期不完整：1990年5月, 没有这一天：1991年2月29日); empty for a line that holds
// no number and no date word, which has nothing to name.
std::u16string NameMissingDate(const std::u16string& line);

}  // namespace tavrin
