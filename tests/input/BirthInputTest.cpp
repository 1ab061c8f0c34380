#include <gtest/gtest.h>

#include "chart/Clock.h"
#include "chart/Gender.h"
#include "chart/SolarConversion.h"
#include "input/BirthInput.h"
#include "tests/input/InputTestSupport.h"

namespace tavrin {
namespace {

using test::SecondText;
using test::U16;
using test::U8;

constexpr const char* NONE = "none";

// The clock reading of every line here: the current year is 2024.
const DateTimeValue NOW = DateTimeFromFields(2024, 6, 1, 12, 0, 0);

struct Parsed {
    std::string moment = NONE;  // SecondText of the moment
    Gender gender = Gender::GENDER_MALE;
    std::string name;
};

Parsed Parse(std::string_view line) {
    const BirthLine read = ParseBirthInput(U16(line), NOW);
    Parsed out;
    if (read.moment) out.moment = SecondText(*read.moment);
    out.gender = read.gender;
    out.name = U8(read.name);
    return out;
}

std::string Lunar(int32_t y, int32_t m, int32_t d, bool leap = false, double hours = 0) {
    const std::optional<DateTimeValue> day = LunarToSolar(y, m, d, leap);
    return day ? SecondText(AddSpan(*day, SpanFromParts(0, hours, 0, 0))) : NONE;
}

std::string Pillars(int32_t y, int32_t m, int32_t d, int32_t h) {
    const std::optional<DateTimeValue> moment = PillarsToSolar(y, m, d, h, 2024);
    return moment ? SecondText(*moment) : NONE;
}

class BirthInput : public ::testing::Test {};

struct Row {
    const char* line;
    std::string expected;
    const char* note;
};

// The line as a failure names it: long lines by their start and length.
std::string Shortened(std::string_view line) {
    constexpr size_t SHOWN_BYTES = 60;
    if (line.size() <= SHOWN_BYTES) return std::string(line);
    return std::string(line.substr(0, SHOWN_BYTES)) + "... (" + std::to_string(line.size()) + " bytes)";
}

void ExpectMoments(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        SCOPED_TRACE(Shortened(row.line) + " / " + row.note);
        const Parsed parsed = Parse(row.line);
        EXPECT_EQ(parsed.moment, row.expected);
    }
}

TEST_F(BirthInput, AcceptedForms) {
    ExpectMoments({
        {"张三 男 1992年12月3日19点", "1992-12-03 19:00:00", "name, gender, full date"},
        {"李四 女 1992年12月3日19点", "1992-12-03 19:00:00", "female: the same moment"},
        {"1992年12月3日19点30分", "1992-12-03 19:30:00", "hour and minute"},
        {"1992-12-3 19:30", "1992-12-03 19:30:00", "separators instead of units"},
        {"1992年12月3号", "1992-12-03 00:00:00", "day with 号, no hour"},
        {"92年12月3日", "1992-12-03 00:00:00", "two-digit year with 年"},
        {"92 12 3 19", "1992-12-03 19:00:00", "two-digit year, no units"},
        {"11月3日", "2024-11-03 00:00:00", "month and day in the current year"},
        {"19921203", "1992-12-03 00:00:00", "compact 8 digits"},
        {"1992120319", "1992-12-03 19:00:00", "compact 10 digits"},
        {"1992年12月3日下午3点", "1992-12-03 15:00:00", "下午"},
        {"1992年12月3日晚上8点", "1992-12-03 20:00:00", "晚上"},
        {"1992年12月3日中午12点", "1992-12-03 12:00:00", "中午 12 stays"},
        {"1992年12月3日上午10点", "1992-12-03 10:00:00", "上午"},
        {"1992年12月3日早上8点", "1992-12-03 08:00:00", "早上"},
        {"1992年12月3日申时", "1992-12-03 15:00:00", "申 double hour"},
        {"1992年12月3日子时", "1992-12-03 00:00:00", "子 double hour"},
        {"1992年12月3日晚子时", "1992-12-03 23:00:00", "late 子 of the same day"},
        {"农历1992年腊月初八", Lunar(1992, 12, 8), "lunar by calendar word"},
        {"一九九二年十二月初三", Lunar(1992, 12, 3), "lunar by numerals after 年 and 月"},
        {"农历1990年闰五月初一", Lunar(1990, 5, 1, true), "leap month"},
        {"庚午年五月初五", Lunar(1990, 5, 5), "stem-branch year, lunar"},
        {"庚午年辛巳月甲子日", Pillars(6, 17, 0, 0), "three pillars"},
        {"庚午年辛巳月甲子日丙寅时", Pillars(6, 17, 0, 2), "four pillars"},
    });
}

TEST_F(BirthInput, EdgesOfReading) {
    ExpectMoments({
        {"男 女 1992年12月3日", NONE, "a second gender word stops before any number"},
        {"1992年12月3日农历", "1992-12-03 00:00:00", "月 chose solar; the calendar word stops"},
        {"1992年12月农历3日", NONE, "stops before the day"},
        {"1992年12月初三", Lunar(1992, 12, 3), "numeral after 月 makes it lunar"},
        {"12月3日", "2024-12-03 00:00:00", "current year"},
        {"1992年12月3日25点", NONE, "no clock shows hour 25"},
        {"1992年12月3日240点", NONE, "hour 240 neither"},
        {"1992年12月3日24点", NONE, "hour 24 is no solar time"},
        {"农历1992年十一月初十24点", Lunar(1992, 11, 10, false, 24), "in a lunar date 24 is the next day's 00:00"},
        {"农历1992年十一月初十240点", NONE, "no clock shows hour 240, lunar or not"},
        {"农历1992年十一月初十23点90分", NONE, "nor minute 90"},
        {"1992年12月3日下午12点", "1992-12-03 12:00:00", ""},
        {"1992年12月3日晚上12点", "1992-12-04 00:00:00", "the midnight that ends the date"},
        {"1992年12月3日下午0点", "1992-12-03 12:00:00", ""},
        {"1992年12月3日早上20点", "1992-12-03 20:00:00", "morning words never change the hour"},
        {"子时12月3日", "2024-12-03 00:00:00", "a branch before any day is ignored"},
        {"1992年12月3日 ( 星期四 ) 19点", "1992-12-03 19:00:00", "bracketed remark passed over"},
        {"1992年12月3日 （ 星期四 ） 19点", "1992-12-03 19:00:00", "full-width brackets"},
        {"1992年12月3日 ( 星期四 19点", "1992-12-03 00:00:00", "an open bracket ends the reading"},
        {"1850年1月1日", "1850-01-01 00:00:00", "no range on solar years"},
        {"1899年12月30日", "1899-12-30 00:00:00", "the first day of the day count is a date like any other"},
        {"农历19921203", "1992-12-03 00:00:00", "a compact number stays solar"},
        {"19921399", NONE, "compact number that names no date"},
        {"1992年2月30日", NONE, "day beyond the month"},
        {"1992年13月1日", NONE, "month 13"},
        {"1992年12月3日19点60分", NONE, "minute 60"},
        {"农历1992年闰五月初一", NONE, "1992 has no leap month"},
        {"农历2051年1月1日", NONE, "lunar year after the table"},
        {"庚午年丙寅月甲子日", NONE, "丙寅 is no month of a 庚 year"},
        {"3日", NONE, "a lone day"},
        {"你好", NONE, "no number at all"},
        {"5 6 7 1992年12月3日19点", "1992-12-03 19:00:00", "numbers before a late year are dropped"},
        {"3 5年年", NONE, "doubled year word leaves the year outside the list"},
        {"1 2 3 4年年", NONE, "doubled year word, longer list"},
    });
}

// 半 after an hour is 30 minutes; 一刻, 两刻, 三刻 are 15, 30 and 45.
TEST_F(BirthInput, HalfAndQuarterHours) {
    ExpectMoments({
        {"1985年3月5日3点半", "1985-03-05 03:30:00", "半 alone"},
        {"1985年3月5日下午3点半", "1985-03-05 15:30:00", "半 with an afternoon word"},
        {"1985年3月5日3点一刻", "1985-03-05 03:15:00", "一刻"},
        {"1985年3月5日3点两刻", "1985-03-05 03:30:00", "两刻"},
        {"1985年3月5日晚上8点三刻", "1985-03-05 20:45:00", "三刻 in the evening"},
        {"1985年3月5日8点半 男", "1985-03-05 08:30:00", "a gender word after"},
        {"张三 男 1985年3月5日十九时半", "1985-03-05 19:30:00", "Chinese-numeral hour with 时"},
        {"1985年3月5日两点", "1985-03-05 02:00:00", "两 is 2"},
        {"1985年3月5日半 3点", "1985-03-05 03:00:00", "半 before any hour means nothing"},
        {"1985年3月5日3点四刻", NONE, "四刻 is minute 60"},
    });
}

TEST_F(BirthInput, EveningAndNightWords) {
    ExpectMoments({
        {"1985年3月5日傍晚6点", "1985-03-05 18:00:00", "傍晚 joins the afternoon words"},
        {"1985年3月5日黄昏7点", "1985-03-05 19:00:00", "黄昏"},
        {"1985年3月5日夜晚9点", "1985-03-05 21:00:00", "夜晚"},
        {"1985年3月5日夜里11点", "1985-03-05 23:00:00", "夜里 adds 12 to 6..11"},
        {"1985年3月5日夜间6点", "1985-03-05 18:00:00", "夜间 at 6"},
        {"1985年3月5日深夜11点半", "1985-03-05 23:30:00", "深夜 with 半"},
        {"1985年3月5日夜里2点", "1985-03-05 02:00:00", "夜里 leaves 0..5"},
        {"1985年3月5日深夜5点", "1985-03-05 05:00:00", "深夜 at 5"},
        {"1985年3月5日凌晨3点", "1985-03-05 03:00:00", "凌晨 is a morning word"},
        {"1985年3月5日清晨6点", "1985-03-05 06:00:00", "清晨"},
        {"1985年3月5日早晨7点", "1985-03-05 07:00:00", "早晨"},
        {"1985年3月5日拂晓5点", "1985-03-05 05:00:00", "拂晓"},
        {"1985年3月5日中午1点", "1985-03-05 13:00:00", "中午 1"},
        {"1985年3月5日中午2点", "1985-03-05 14:00:00", "中午 2"},
        {"1985年3月5日夜子时", "1985-03-05 23:00:00", "夜子时 is 晚子时"},
        {"1985年3月5日夜11点", "1985-03-05 23:00:00", "夜 alone before an hour reads as 夜里"},
        {"张三 男 1985年3月5日 深夜 11点", "1985-03-05 23:00:00", "the word apart from its hour"},
    });
}

// 12 with a night word is the midnight that ends the date written; 中午 and 下午 keep noon.
TEST_F(BirthInput, MidnightWith12) {
    ExpectMoments({
        {"1985年3月5日半夜12点", "1985-03-06 00:00:00", "半夜 12"},
        {"1985年3月5日午夜12点", "1985-03-06 00:00:00", "午夜 12"},
        {"1985年3月5日晚上12点", "1985-03-06 00:00:00", "晚上 12"},
        {"1985年3月5日夜里12点", "1985-03-06 00:00:00", "夜里 12"},
        {"1985年3月5日深夜12点30分", "1985-03-06 00:30:00", "深夜 12:30"},
        {"1985年2月28日半夜12点", "1985-03-01 00:00:00", "across the end of a month"},
        {"农历1992年十一月初十半夜12点", Lunar(1992, 11, 10, false, 24), "a lunar date too"},
        {"1985年3月5日午夜0点32分", "1985-03-05 00:32:00", "半夜/午夜 with another hour change nothing"},
        {"1985年3月5日半夜2点", "1985-03-05 02:00:00", "半夜 2"},
        {"1985年3月5日中午12点", "1985-03-05 12:00:00", "中午 12 stays noon"},
        {"1985年3月5日下午12点", "1985-03-05 12:00:00", "下午 12 stays noon"},
    });
}

// With an hour other than 12 a midnight word keeps the hour on the date written, and the line
// says so for the warnings; 12, the other night words and a line without a date say nothing.
TEST_F(BirthInput, MidnightWordKeptHour) {
    struct FlagRow {
        const char* line;
        bool kept;
        const char* note;
    };
    const FlagRow rows[] = {
        {"1985年3月5日半夜2点", true, "半夜 2"},
        {"张三 男 1985年3月5日午夜0点32分", true, "午夜 0:32 in a full line"},
        {"农历1992年十一月初十 半夜1点", true, "a lunar date"},
        {"1985年3月5日半夜12点", false, "12 is the midnight that ends the date"},
        {"1985年3月5日夜里2点", false, "夜里 2 is plainly the small hours"},
        {"1985年3月5日半夜", false, "no hour"},
        {"1985年2月30日半夜2点", false, "no date"},
    };
    for (const FlagRow& row : rows) {
        SCOPED_TRACE(std::string(row.line) + " / " + row.note);
        EXPECT_EQ(ParseBirthInput(U16(row.line), NOW).midnightWordKeptHour, row.kept);
    }
}

// The seconds a line writes as a clock's (19:30:15) or with 秒 are kept; a number after the
// minute written any other way is not a second.
TEST_F(BirthInput, Seconds) {
    ExpectMoments({
        {"1992年12月3日 19:30:15", "1992-12-03 19:30:15", "a clock time with seconds"},
        {"李四 女 1992-12-3 19:30:15", "1992-12-03 19:30:15", "in a full line, female"},
        {"1992年12月3日19：30：15", "1992-12-03 19:30:15", "full-width colons"},
        {"1992年12月3日19点30分15秒", "1992-12-03 19:30:15", "秒"},
        {"1992年12月3日十九点三十分十五秒", "1992-12-03 19:30:15", "Chinese numerals with 秒"},
        {"1992年12月3日19:30:00", "1992-12-03 19:30:00", "zero seconds"},
        {"1992年12月3日 19:30:59", "1992-12-03 19:30:59", "the last second"},
        {"1992年12月3日 19:30:60", NONE, "a second above 59 gives no date"},
        {"农历1992年十一月初十 19:30:15", Lunar(1992, 11, 10, false, 19.5 + 15.0 / 3600), "a lunar date"},
        {"1992年12月3日 19:30 15", "1992-12-03 19:30:00", "a number after the minute without a colon"},
        {"1992年12月3日19点30分 第15名", "1992-12-03 19:30:00", "a number before another word"},
        {"1992年12月3日 19:30:15:20", "1992-12-03 19:30:15", "a fourth clock field is no second"},
        {"19:30:15 1992年12月3日", "1992-12-03 00:00:00", "a clock time before the year is dropped with it"},
        {"1992年12月3日 19点15秒", "1992-12-03 19:15:00", "秒 right after the hour is no second"},
    });
}

// A branch hour counts wherever it stands; after a day it is read as before.
TEST_F(BirthInput, BranchHourAnywhere) {
    ExpectMoments({
        {"戌时 1992年12月3日", "1992-12-03 19:00:00", "before the date"},
        {"张三 男 申时 1992年12月3日", "1992-12-03 15:00:00", "between the gender and the date"},
        {"晚子时 1992年12月3日", "1992-12-03 23:00:00", "late 子 before the date"},
        {"戌时 1992年12月3日8点", "1992-12-03 08:00:00", "an hour of the date wins"},
        {"戌时 农历1992年十一月初十", Lunar(1992, 11, 10, false, 19), "before a lunar date"},
        {"1992年12月3日戌时", "1992-12-03 19:00:00", "after the day, as always"},
    });
}

// Hours above 24 and minutes above 59 are shown by no clock.
TEST_F(BirthInput, ImpossibleTimes) {
    ExpectMoments({
        {"1992年12月3日25点", NONE, "hour 25"},
        {"1992年12月3日99点", NONE, "hour 99"},
        {"1992年12月3日19点60分", NONE, "minute 60"},
        {"农历1992年十一月初十19点75分", NONE, "minute 75 in a lunar date"},
        {"92 12 3 25", NONE, "hour 25 without units"},
        {"1992年12月3日23点59分", "1992-12-03 23:59:00", "the last minute of the day"},
    });
}

// A Chinese numeral is a number only where a date or a time has one: names, places and
// other words keep theirs, and remarks in brackets are passed over.
TEST_F(BirthInput, NumeralsInsideOtherWords) {
    ExpectMoments({
        {"1992年12月3日19点 四川成都", "1992-12-03 19:00:00", "a place with 四"},
        {"1992年12月3日19点半 三亚", "1992-12-03 19:30:00", "a place with 三 after 半"},
        {"1992年12月3日19点 男 （星期四）", "1992-12-03 19:00:00", "a weekday in brackets"},
        {"1992年12月3日19点 第二胎", "1992-12-03 19:00:00", "第二胎"},
        {"1992年12月3日19点 排行老三", "1992-12-03 19:00:00", "排行老三"},
        {"1992年12月3日19点 体重七斤", "1992-12-03 19:00:00", "体重七斤"},
        {"1992年12月3日 王五", "1992-12-03 00:00:00", "a name after the date"},
        {"1992年12月3日 李十一", "1992-12-03 00:00:00", "a name of numerals"},
        {"1992年12月3日(星期四)19点", "1992-12-03 19:00:00", "brackets without spaces"},
        {"1992年12月3日【星期四】19点", "1992-12-03 19:00:00", "【】"},
        {"1992年12月3日「周四」19点", "1992-12-03 19:00:00", "「」"},
        {"1992年12月3日[四]19点", "1992-12-03 19:00:00", "[]"},
        {"1992年12月3日（星期四) 19点", "1992-12-03 19:00:00", "full-width opened, ASCII closed"},
        {"（备注：二胎）1992年12月3日19点", "1992-12-03 19:00:00", "a remark before the date"},
        {"1992年12月3日 ( 星期四 19点", "1992-12-03 00:00:00", "never closed: the reading ends as before"},
        {"十二月初三", Lunar(2024, 12, 3), "a lunar day directly after 月"},
        {"1992年12月3日8点三十", "1992-12-03 08:30:00", "a minute directly after 点 at the end"},
        {"1992年12月3日8点三十 男", "1992-12-03 08:30:00", "and before a space"},
    });
}

TEST_F(BirthInput, TraditionalCharacters) {
    ExpectMoments({
        {"李四 女 農曆1990年閏五月初一 8點", Lunar(1990, 5, 1, true, 8), "the leap month"},
        {"農曆1992年臘月二十三", Lunar(1992, 12, 23), "臘月"},
        {"陰曆1992年腊月初八", Lunar(1992, 12, 8), "陰曆"},
        {"1992年12月3號19時", "1992-12-03 19:00:00", "號 and 時"},
        {"陽曆一九九二年十二月三日", "1992-12-03 00:00:00", "陽曆 makes it solar"},
        {"1992年12月3日 夜裡11點", "1992-12-03 23:00:00", "夜裡"},
    });
}

// 零 and 〇 are the digit 0 in a year.
TEST_F(BirthInput, ZerosInChineseNumeralYears) {
    ExpectMoments({
        {"一九八零年五月初五", Lunar(1980, 5, 5), "零"},
        {"二〇〇〇年正月初一", Lunar(2000, 1, 1), "〇"},
        {"二零二零年四月初一", Lunar(2020, 4, 1), "two 零"},
        {"一九九零年腊月初八 8点零5分", Lunar(1990, 12, 8, false, 8 + 5.0 / 60), "a minute with its zero"},
    });
}

// A Chinese-numeral date with its day in 日 or 号 and no lunar word is solar; 公历, 阳历 or 新历
// make any date solar; every other Chinese-numeral date stays lunar.
TEST_F(BirthInput, ChineseNumeralSolarDates) {
    ExpectMoments({
        {"二〇〇〇年一月一日", "2000-01-01 00:00:00", "formal solar date"},
        {"一九八八年八月八日", "1988-08-08 00:00:00", "八月八日"},
        {"一九八八年八月八号", "1988-08-08 00:00:00", "with 号"},
        {"公历一九九二年十二月三日", "1992-12-03 00:00:00", "公历"},
        {"新历一九九二年十二月三", "1992-12-03 00:00:00", "新历 without 日"},
        {"一九八八年八月八", Lunar(1988, 8, 8), "no day unit: lunar"},
        {"农历一九八八年八月八日", Lunar(1988, 8, 8), "a lunar word"},
        {"一九九二年十二月初三日", Lunar(1992, 12, 3), "初 is lunar only"},
        {"一九九二年冬月廿三日", Lunar(1992, 11, 23), "冬月 and 廿"},
        {"一九九零年闰五月一日", Lunar(1990, 5, 1, true), "闰"},
        {"一九九二年十二月三日十九点", "1992-12-03 19:00:00", "with an hour"},
    });
}

TEST_F(BirthInput, AmAndPmAfterAClockTime) {
    ExpectMoments({
        {"1985/07/16 7:30pm", "1985-07-16 19:30:00", "pm"},
        {"1985/07/16 7:30 PM", "1985-07-16 19:30:00", "PM apart"},
        {"1985/07/16 7:30 p.m.", "1985-07-16 19:30:00", "p.m."},
        {"1985/07/16 7:30am", "1985-07-16 07:30:00", "am"},
        {"1985/07/16 12:30am", "1985-07-16 00:30:00", "12:30am is half past midnight"},
        {"1985/07/16 12:30pm", "1985-07-16 12:30:00", "12:30pm is half past noon"},
        {"1985/07/16 7点 pm", "1985-07-16 19:00:00", "after 点"},
        {"pm 1985/07/16 7:30", "1985-07-16 07:30:00", "pm before any clock time means nothing"},
    });
}

TEST_F(BirthInput, StemBranchPairsThatDoNotExist) {
    ExpectMoments({
        {"庚午年壬巳月甲子日", NONE, "壬巳: a stem and a branch of different parity"},
        {"甲丑年五月初五", NONE, "a year that names nothing"},
        {"庚午年辛巳月甲子日丙丑时", NONE, "an hour that names nothing"},
        {"庚午年辛巳月甲子日", Pillars(6, 17, 0, 0), "the real pairs"},
    });
}

TEST_F(BirthInput, YearsOfTheRepublic) {
    ExpectMoments({
        {"民国81年12月3日", "1992-12-03 00:00:00", "民国"},
        {"民國50年1月1日", "1961-01-01 00:00:00", "民國"},
        {"民国38年农历八月十五", Lunar(1949, 8, 15), "with a lunar date"},
        {"民国1992年12月3日", "1992-12-03 00:00:00", "a full year stays"},
    });
}

TEST_F(BirthInput, TwoDigitAndStemBranchYearsAgainstTheClock) {
    ExpectMoments({
        {"05年1月1日", "2005-01-01 00:00:00", "up to the current year's two digits: 2000s"},
        {"24年1月1日", "2024-01-01 00:00:00", "the current year itself"},
        {"25年1月1日", NONE, "later years up to 50 stay two-digit"},
        {"50年1月1日", NONE, ""},
        {"51年1月1日", "1951-01-01 00:00:00", "above 50: 1900s"},
        {"庚午年1月1日", "1990-01-01 00:00:00", "latest 庚午 year"},
        {"甲辰年1月1日", "2024-01-01 00:00:00", "the current year's name"},
        {"乙巳年1月1日", "1965-01-01 00:00:00", "next year's name goes 60 years back"},
    });
}

// The gender comes beside the moment; the moment itself is the same for both.
TEST_F(BirthInput, GenderAndName) {
    constexpr Gender MALE = Gender::GENDER_MALE;
    constexpr Gender FEMALE = Gender::GENDER_FEMALE;
    struct GenderRow {
        const char* line;
        std::string moment;
        Gender gender;
        const char* name;
    };
    const GenderRow rows[] = {
        {"1992年12月3日", "1992-12-03 00:00:00", MALE, ""},
        {"乾 1992年12月3日", "1992-12-03 00:00:00", MALE, ""},
        {"坤 1992年12月3日", "1992-12-03 00:00:00", FEMALE, ""},
        {"王小明 女 1992年12月3日", "1992-12-03 00:00:00", FEMALE, "王小明"},
        {"1992年12月3日19点 女", "1992-12-03 19:00:00", FEMALE, ""},
        {"欧阳小明 1992年12月3日", "1992-12-03 00:00:00", MALE, ""},  // four units are no name
        {"女 1992年13月3日", NONE, FEMALE, ""},                     // female even without a date
        {"女 你好", NONE, MALE, "你好"},                             // no number: nothing applied
        {"男 女 1992年12月3日", NONE, MALE, ""},                     // reading stops at the second word
    };
    for (const GenderRow& row : rows) {
        SCOPED_TRACE(row.line);
        const Parsed parsed = Parse(row.line);
        EXPECT_EQ(parsed.moment, row.moment);
        EXPECT_EQ(parsed.gender, row.gender);
        EXPECT_EQ(parsed.name, row.name);
    }
}

// The line's year comes from the reading it is given, never from the clock.
TEST_F(BirthInput, ReadsNoClock) {
    int readings = 0;
    SetClock([&readings] {
        ++readings;
        return DateTimeFromFields(1990, 1, 1, 0, 0, 0);
    });
    const std::string monthDay = Parse("3月27日").moment;
    const std::string twoDigits = Parse("24年1月1日").moment;
    const std::string pillars = Parse("甲子年丙寅月甲子日甲子时").moment;
    SetClock(nullptr);
    EXPECT_EQ(readings, 0);
    EXPECT_EQ(monthDay, "2024-03-27 00:00:00");
    EXPECT_EQ(twoDigits, "2024-01-01 00:00:00");
    EXPECT_EQ(pillars, "1924-02-15 00:00:00");
}

// Absurd values must end in a defined outcome: no wrapped arithmetic, no moment outside
// the representable range carried as a date.
TEST_F(BirthInput, AbsurdNumbersGiveDefinedOutcomes) {
    ExpectMoments({
        {"农历1992年十一月初十2147483647点", NONE, "hour span beyond the span limit"},
        {"农历2050年腊月初一800000000点", NONE, "80000000 hours carry past 9999-12-31"},
        {"农历1992年十一月初十0点2147483647分", NONE, "the largest minute count is no minute"},
        {"9999年12月31日23点59分 女", "9999-12-31 23:59:00", "the last minute with a gender word"},
        {"2147483647年12月3日", NONE, "saturated year"},
        {"99999999999年12月3日", NONE, "an 11-digit year is no year 0 completed to 2000"},
        {"九九九九九九九九九九九九年十二月初三", Lunar(2024, 12, 3), "a numeral wrapped negative is dropped"},
        {"2147483647 2147483647 2147483647 2147483647 2147483647", NONE, "five saturated numbers"},
        {"庚午 2147483647 甲子 丙寅", NONE, "pillar search with a month that is no index"},
        {"晚2147483647点 1992年12月3日", "1992-12-03 00:00:00", "the year drops the huge number before it"},
        {"1992年12月3日晚99点", NONE, "hour 99 is no hour, evening or not"},
    });
}

// A run of 11 or more digits has the value 0 but names no number: taken as a field or a pillar
// it gives no date, while one the assembly does not use is ignored as before.
TEST_F(BirthInput, DigitRunsTooLongForANumber) {
    const std::string run = "99999999999999999999";
    const auto line = [&](const std::string& before, const std::string& after = "") {
        return before + run + after;
    };
    const std::vector<std::string> lines = {
        line("", "年12月3日"),
        line("1992年", "月3日"),
        line("1992年12月", "日"),
        line("1992年12月3日", "点"),
        line("1992年12月3日19点", "分"),
        line("", " 12 3"),
        line("12 ", ""),
        line("", " 辛巳 甲子 丙寅"),
        line("庚午 辛巳 ", " 丙寅"),
        line("庚午 ", " 甲子"),
        line("农历1992年", "月初三"),
        line("农历", "年腊月初八"),
        line(""),
    };
    std::vector<Row> rows;
    for (const std::string& text : lines) rows.push_back({text.c_str(), NONE, "the run is a field or a pillar"});
    const std::string before = line("", " 1992年12月3日19点");
    const std::string sixth = line("1992年12月3日19点30分 ");
    const std::string dropped = line("1 ", " 3 1992年12月3日");
    rows.push_back({before.c_str(), "1992-12-03 19:00:00", "the year drops the run before it"});
    rows.push_back({sixth.c_str(), "1992-12-03 19:30:00", "a sixth number is ignored"});
    rows.push_back({dropped.c_str(), "1992-12-03 00:00:00", "a number before a late year word is dropped"});
    rows.push_back({"庚午 辛巳 甲子 丙寅", Pillars(6, 17, 0, 2), "the same pillars without the run"});
    ExpectMoments(rows);
}

// A lunar day beyond the length of the month it names is no date, not the next month's first.
TEST_F(BirthInput, LunarDaysBeyondTheMonth) {
    ExpectMoments({
        {"农历2020年闰四月三十", NONE, "the leap fourth month of 2020 has 29 days"},
        {"农历2020年闰四月廿九", "2020-06-20 00:00:00", "its last day; 五月初一 is 2020-06-21"},
        {"农历2020年五月初一", "2020-06-21 00:00:00", "the month after the leap month"},
        {"农历2021年腊月三十", NONE, "the twelfth month of 2021 has 29 days"},
        {"农历2021年腊月廿九", "2022-01-31 00:00:00", "除夕 of the year"},
        {"农历2023年二月三十", "2023-03-21 00:00:00", "a 30-day month has its 30th"},
        {"农历2021年腊月三十23点", NONE, "no hour carries a day that does not exist"},
    });
}

// The status tells a line with no date from a lunar date of a year the table does not hold,
// which the query answers with the range message instead of the format message.
TEST_F(BirthInput, StatusOfTheLine) {
    struct StatusRow {
        const char* line;
        BirthLineStatus status;
        const char* note;
    };
    const StatusRow rows[] = {
        {"农历1992年腊月初八", BirthLineStatus::BIRTH_FOUND, "inside the table"},
        {"农历1899年腊月初一", BirthLineStatus::BIRTH_OUTSIDE_TABLE, "the year before the table"},
        {"农历2051年正月初一", BirthLineStatus::BIRTH_OUTSIDE_TABLE, "the year after the table"},
        {"农历1899年闰五月初一", BirthLineStatus::BIRTH_OUTSIDE_TABLE, "a leap month of a year not in the table"},
        {"农历1000年正月初一 女", BirthLineStatus::BIRTH_OUTSIDE_TABLE, "far before, with a gender word"},
        {"1899年腊月初一", BirthLineStatus::BIRTH_OUTSIDE_TABLE, "lunar by the numeral after 月"},
        {"农历1899年13月1日", BirthLineStatus::BIRTH_NO_DATE, "month 13 is written wrong in any year"},
        {"农历1899年腊月三十一", BirthLineStatus::BIRTH_NO_DATE, "day 31"},
        {"农历25年正月初一", BirthLineStatus::BIRTH_NO_DATE, "a two-digit year left as it is, as in the solar calendar"},
        {"农历10000年正月初一", BirthLineStatus::BIRTH_NO_DATE, "a year no date has"},
        {"农历1992年闰五月初一", BirthLineStatus::BIRTH_NO_DATE, "a leap month the year does not have"},
        {"1899年12月1日", BirthLineStatus::BIRTH_FOUND, "a solar date outside the table is a moment"},
        {"你好", BirthLineStatus::BIRTH_NO_DATE, "no number"},
    };
    for (const StatusRow& row : rows) {
        SCOPED_TRACE(std::string(row.line) + " / " + row.note);
        const BirthLine read = ParseBirthInput(U16(row.line), NOW);
        EXPECT_EQ(read.status, row.status);
        EXPECT_EQ(read.moment.has_value(), row.status == BirthLineStatus::BIRTH_FOUND);
    }
}

// The numbers of a long line are counted, and only those the assembly can reach are kept; the
// positions around a late year must still read as in a short line.
TEST_F(BirthInput, ManyNumbersBeforeAndAfterTheYear) {
    std::string ones;
    for (int i = 0; i < 100000; ++i) ones += "1 ";
    const std::string longLine = ones + "1992年12月3日19点30分";
    const std::string trailing = "1992年12月3日19点30分 " + ones;
    const std::string shortYear = "12 3 19 " + ones;
    ExpectMoments({
        {"1 1 1 1 1 1 1 1992年12月3日19点30分", "1992-12-03 19:30:00", "year at position 7"},
        {"1 1 1 1 1 1 1 92年12月3日", "1992-12-03 00:00:00", "a two-digit year at position 7"},
        {"1 1 1 1 92年12月3日19点30分", "1992-12-03 19:30:00", "year at 4: its window crosses the head"},
        {"1 1 1 1 1 1 1 1992年12月3日下午3点", "1992-12-03 15:00:00", "the hour rule at position 10"},
        {"1 1 1 1 1 1 5年6年", NONE, "a doubled year word drops the number after the year"},
        {longLine.c_str(), "1992-12-03 19:30:00", "100,000 numbers before the year"},
        {trailing.c_str(), "1992-12-03 19:30:00", "100,000 numbers after the minute"},
        {shortYear.c_str(), "2012-03-19 01:01:00", "12 3 19 read as a two-digit year, the ones as the time"},
    });
}

TEST_F(BirthInput, GivesEveryTokenBack) {
    // However long the line, the grammar keeps no token once it has read it.
    std::string line;
    for (int i = 0; i < 20000; ++i) line += "3日(星期四) 子时 王小明 ";
    CBirthLineLexer parser;
    const BirthLine read = ParseBirthInput(parser, U16(line + "1992年12月3日"), NOW);
    EXPECT_EQ(parser.OwnedTokenCount(), 0u);
    ASSERT_TRUE(read.moment.has_value());
    EXPECT_EQ(SecondText(*read.moment), "1992-12-03 00:00:00");
}

TEST_F(BirthInput, OneParserReadsLinesInTurn) {
    // Each line reads as with a parser of its own, whatever the line before left behind.
    struct Row {
        const char* line;
        const char* moment;
        const char* note;
    };
    const Row rows[] = {
        {"张三 (男 1992年12月3日 20点", "1992-12-03 20:00:00", "a bracket that never closes"},
        {"王五 (农历) 1992年12月3日 19点", "1992-12-03 19:00:00", "then a remark, closed, whose calendar word counts not"},
        {"王五 農曆 1992年12月3日 19点", "1992-12-26 19:00:00", "the same word outside one: the lunar date"},
        {"hello", NONE, "no date"},
        {"1992年12月3日（星期四）8点", "1992-12-03 08:00:00", "a full-width remark after a line without one"},
    };
    CBirthLineLexer parser;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.line) + " / " + row.note);
        const BirthLine read = ParseBirthInput(parser, U16(row.line), NOW);
        EXPECT_EQ(parser.OwnedTokenCount(), 0u);
        EXPECT_EQ(read.moment ? SecondText(*read.moment) : std::string(NONE), row.moment);
    }
}

}  // namespace
}  // namespace tavrin
