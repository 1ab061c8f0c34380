// Whole lines of the shapes people write a birth in, through RunQuery as the command line runs
// it: what each must chart, or the message and the line naming what was not understood.
#include <string>

#include <gtest/gtest.h>

#include "app/QueryFlow.h"
#include "base/Utf.h"
#include "chart/DateTime.h"

namespace tavrin {
namespace {

// The clock for these tests. Words and short years are resolved against it: 今天 is 2027-01-04, 元旦
// is 2027-01-01, and a two-digit year up to 27 belongs to the 2000s. Moving it changes many
// expected results, and noon decides which of today's hours are still to come.
const DateTimeValue NOW = DateTimeFromFields(2027, 1, 4, 12, 0, 0);

struct Row {
    const char* line;
    // "YYYY-MM-DD HH:MM 男" for a chart, "window FROM to TO, N charts" for a range across double
    // hours, else the naming line after the message
    const char* expected;
    const char* note;
};

// Folds a result into one string that a row can be compared with. A window is looked for first,
// then a missing chart, and what is left is read as a birth. Warnings are not part of the string,
// so a line that is charted with a warning looks like one without; the tests that check warnings
// call RunQuery themselves.
std::string Outcome(const char* line) {
    QueryOptions options;
    options.now = NOW;
    const QueryResult result = RunQuery(Utf8ToUtf16(line), options);
    if (result.window) {
        return "window " + Utf16ToUtf8(FormatDateTime(result.windowFrom, "%Y-%m-%d %H:%M")) + " to " +
               Utf16ToUtf8(FormatDateTime(result.windowTo, "%Y-%m-%d %H:%M")) + ", " +
               std::to_string(result.window->charts.size()) + " charts";
    }
    if (result.outcome != QueryOutcome::QUERY_CHART) {
        // A refusal must open with the general message and a CR LF; the rest is the naming line
        // that rows expect. Other messages, such as one for an ambiguous place, come back with an
        // English prefix that matches no row.
        const std::u16string prefix = std::u16string(QUERY_MESSAGE_NO_DATE) + u"\r\n";
        if (!result.message.starts_with(prefix)) return "message without a naming line: " + Utf16ToUtf8(result.message);
        return Utf16ToUtf8(result.message.substr(prefix.size()));
    }
    // Any gender but female prints as 男, so lines without a gender word expect 男 too. Seconds are
    // left out, and a date without a time shows 00:00.
    return Utf16ToUtf8(FormatDateTime(result.birth, "%Y-%m-%d %H:%M")) +
           (result.gender == Gender::GENDER_FEMALE ? " 女" : " 男");
}

// Takes a pointer pair so that arrays of different lengths can share it. A mismatch is recorded
// and the following rows still run.
void RunRows(const Row* begin, const Row* end) {
    for (const Row* row = begin; row != end; ++row) {
        SCOPED_TRACE(std::string(row->line) + " (" + row->note + ")");
        EXPECT_EQ(Outcome(row->line), row->expected);
    }
}

TEST(LineReading, GenderFromPersonWords) {
    // A character alone does not settle the gender: 女婿 starts with 女 and is a son-in-law, and 坤
    // can stand for a woman but is here part of a man's name. With two persons in the line, as in
    // 弟弟 and 姐姐, the later one must not override the first.
    const Row rows[] = {
        {"女儿 2003年9月1日8点", "2003-09-01 08:00 女", "a daughter"},
        {"我老婆1990年10月2日上午10点10分", "1990-10-02 10:10 女", "a wife"},
        {"女婿 1988年3月5日 上午10点", "1988-03-05 10:00 男", "女婿 is a man"},
        {"2003年9月1日 (女) 8点", "2003-09-01 08:00 女", "a gender in brackets"},
        {"弟弟2001年3月4日晚上8点出生，比姐姐晚5分钟", "2001-03-04 20:00 男", "the first person is the one born"},
        {"王坤 男 1992年12月3日19点", "1992-12-03 19:00 男", "坤 inside a name is part of it"},
        {"Gender: F 1992-12-03 19:00", "1992-12-03 19:00 女", "an English form"},
        {"Sex: M 1992-12-03 19:00", "1992-12-03 19:00 男", "sex M"},
        {"nv 1994nian 6yue 18ri 14:00", "1994-06-18 14:00 女", "pinyin"},
    };
    RunRows(std::begin(rows), std::end(rows));
}

TEST(LineReading, TheBirthOfALineAboutSeveralPeople) {
    // Each line has a person, date or number that belongs to somebody or something else. In the
    // first, 9月9日 is the husband's birth and must not replace the writer's. 元旦 without a year
    // falls on 2027-01-01, three days before the clock. 今天上午 names no hour, so the time stays
    // 00:00. Someone born in May 1990 is 36 at the clock's time, so the stated age of 25 is
    // refused.
    const Row rows[] = {
        {"我和我老公：我女 1991年4月4日 上午9点；他 1989年9月9日 晚上9点", "1991-04-04 09:00 女", "the writer, last before the date"},
        {"元旦那天晚上9点整，我老婆给我生了个大胖小子！8斤！", "2027-01-01 21:00 男", "the one after 生了个"},
        {"媳妇今天上午顺产了，儿子，7斤", "2027-01-04 00:00 男", "the one who gives birth is not born"},
        {"奶奶说我是阴历九二年五月初五端午节中午生的", "1992-06-05 00:00 男", "the one who speaks is not born (lunar-javascript: 1992-06-05)"},
        {"我女儿1月3号下午出生，我是1990年的属马", "2027-01-03 00:00 女", "the writer's own year after the daughter's date"},
        {"我1990年5月3日生的，今年25岁，女，晚上8点", "年龄与出生日期对不上：25岁", "an age that disagrees"},
    };
    RunRows(std::begin(rows), std::end(rows));
}

TEST(LineReading, ATimeNeverBecomesADate) {
    // A moment later than the clock is refused for 今天 but not for a month and day: 12月3日19点
    // becomes 2027-12-03, eleven months ahead, while 今天下午3点 is three hours after noon and gives a
    // message. In 11/23/1986 the 23 cannot be a month, which settles the order. 申时 is charted at
    // its start, 15:00.
    const Row rows[] = {
        {"宝宝今天凌晨4点25分出生", "2027-01-04 04:25 男", "今天 counts from the clock"},
        {"Apr 2, 1979 8:30 PM", "1979-04-02 20:30 男", "an English date and a pm time"},
        {"DOB: 11/23/1986 8:15pm", "1986-11-23 20:15 男", "month first when the second number is above 12"},
        {"12月3日19点", "2027-12-03 19:00 男", "a month and day with a time fall in the clock's year"},
        {"5月3日申时", "2027-05-03 15:00 男", "the same with a double hour"},
        {"早上8点出生的，男", "只有时间，没有日期", "a time with no date"},
        {"今天下午3点出生 男宝", "出生时间在现在之后", "today after the clock's time"},
    };
    RunRows(std::begin(rows), std::end(rows));
}

TEST(LineReading, DayPartAcrossWordsAndPunctuation) {
    // 下午 must reach its hour across a label or commas, so 五点二十 becomes 17:20. 中午 adds nothing to
    // 11点半, which would otherwise turn into 23:30.
    const Row rows[] = {
        {"2019年3月2日出生，时辰是下午五点二十", "2019-03-02 17:20 男", "a label between"},
        {"2004年5月6日，下午7点", "2004-05-06 19:00 男", "a comma between"},
        {"2004年5月6日，，下午七点十分", "2004-05-06 19:10 男", "two commas"},
        {"2019年重阳节 中午11点半 外孙", "2019-10-07 11:30 男", "中午11点 is before noon"},
    };
    RunRows(std::begin(rows), std::end(rows));
}

TEST(LineReading, Numerals) {
    // Years of the Republic add 1911: 民国七十年 is 1981. 民国三十年 is 1941, yet 腊月初八 of that lunar year
    // already falls in January 1942. Two-digit years split at the clock's 27, so 26 is 2026 and 46
    // is 1946. 子时 runs from 23:00 to 00:59, so it agrees with 23:30 and leaves the minutes alone.
    // 傍晚 without an hour leaves the time at 00:00.
    const Row rows[] = {
        {"2004年5月6日九点四十", "2004-05-06 09:40 男", "四十 is 40"},
        {"民国七十年5月6日", "1981-05-06 00:00 男", "民国七十年 is 1981"},
        {"2004年5月6日两点", "2004-05-06 02:00 男", "两 is 2"},
        {"46年6月8日 女", "1946-06-08 00:00 女", "a two-digit year after the clock's: the 1900s"},
        {"阴历四七年十月廿五", "1947-12-07 00:00 男", "the same in numerals (lunar-javascript: 1947-12-07)"},
        {"26年6月8日", "2026-06-08 00:00 男", "up to the clock's own two digits: the 2000s"},
        {"2004年5月6日零点08分", "2004-05-06 00:08 男", "零点 is hour 0"},
        {"2004年5月6日凌晨零点二十分", "2004-05-06 00:20 男", "凌晨零点"},
        {"农历2001年四月初九三点", "2001-05-01 03:00 男", "a Chinese hour after a lunar day (lunar-javascript: 2001-05-01)"},
        {"２００４年５月６日１９：３０", "2004-05-06 19:30 男", "full-width digits and colon"},
        {"2004年5月6日凌晨12点30", "2004-05-06 00:30 男", "凌晨12点 is midnight"},
        {"2004年5月6日7点05分pm", "2004-05-06 19:05 男", "pm after 分"},
        {"1996年10月10号 pm 11:20 女", "1996-10-10 23:20 女", "pm before the clock"},
        {"帮看下 2003年 11月 7日 下 午 2 点 女", "2003-11-07 14:00 女", "spaces inside the date and the time"},
        {"1979年元月12日 傍晚 男", "1979-01-12 00:00 男", "元月 is January"},
        {"老爷子生于民国三十年腊月初八", "1942-01-24 00:00 男", "民国三十年 is 1941 (lunar-javascript: 1942-01-24)"},
        {"男，2026年12月31日23:30出生，子时", "2026-12-31 23:30 男", "a double hour that agrees with the clock"},
    };
    RunRows(std::begin(rows), std::end(rows));
}

TEST(LineReading, Orders) {
    // The parts of a date may stand apart: a year at the end still completes 十月初三, and 农历 in
    // brackets after the date still makes it lunar, moving 6月6日 to 23 July.
    const Row rows[] = {
        {"早上6点40分，2021年4月9日", "2021-04-09 06:40 男", "the time before the date"},
        {"阴历十月初三下午5点生的，1987年", "1987-11-23 17:00 男", "the year last (lunar-javascript: 1987-11-23)"},
        {"1985年6月6日（农历）晚上8点", "1985-07-23 20:00 男", "the calendar word in brackets (lunar-javascript: 1985-07-23)"},
    };
    RunRows(std::begin(rows), std::end(rows));
}

TEST(LineReading, ClockPhrases) {
    // 差 subtracts from the hour named: 9:00 less 10 minutes is 08:50, and 16:00 less a quarter is
    // 15:45. A double hour has two halves, 初 and 正, of an hour each, so 午初 is 11:00 and 午正 12:00.
    // 子初 is 23:00 and 子正 00:00, both on the date as written. 午时三刻 is 11:00 plus 3 × 15 minutes.
    const Row rows[] = {
        {"2004年5月6日9点差10分", "2004-05-06 08:50 男", "ten to nine"},
        {"2004年5月6日下午差一刻四点", "2004-05-06 15:45 男", "a quarter to four in the afternoon"},
        {"2004年5月6日子初", "2004-05-06 23:00 男", "子初"},
        {"2004年5月6日子正", "2004-05-06 00:00 男", "子正"},
        {"2004年5月6日午初", "2004-05-06 11:00 男", "午初"},
        {"2004年5月6日午正", "2004-05-06 12:00 男", "午正"},
        {"2004年5月6日午时三刻", "2004-05-06 11:45 男", "three quarters from the double hour's start"},
        {"2004年5月6日三更", "2004-05-06 23:00 男", "the third watch"},
    };
    RunRows(std::begin(rows), std::end(rows));
}

TEST(LineReading, Ranges) {
    // A range excludes its end: 9-11点 stops at 10:59 and stays inside 巳, while 6点到8点 runs to 07:59
    // and touches 卯 and 辰. One double hour gives a chart at the range's start, several give a
    // window with a chart for each. 五六点 means from five up to 18:59, the end of the sixth hour. 晚上
    // alone, 18:00 to 23:59, touches 酉, 戌, 亥 and 子, hence 4 charts, but it needs a written year to
    // become a window.
    const Row rows[] = {
        {"2004年5月6日早上9-11点之间", "2004-05-06 09:00 男", "inside 巳: its start"},
        {"2004年5月6日凌晨3-5点", "2004-05-06 03:00 男", "inside 寅"},
        {"2004年5月6日6点到8点之间", "window 2004-05-06 06:00 to 2004-05-06 07:59, 2 charts", "卯 and 辰"},
        {"2004年5月6日下午五六点钟", "2004-05-06 17:00 男", "five or six in the afternoon: inside 酉"},
        {"1990年5月3日 早上7点到10点 男", "window 1990-05-03 07:00 to 1990-05-03 09:59, 2 charts",
         "辰 07:00-08:59 and 巳 09:00-09:59"},
        {"1992年12月3日 19-21点 男", "1992-12-03 19:00 男", "up to 21:00, not past it: inside 戌"},
        {"2004年5月6日下午四五点", "window 2004-05-06 16:00 to 2004-05-06 17:59, 2 charts", "申 and 酉"},
        {"2004年5月6日三四点", "2004-05-06 03:00 男", "03:00-04:59, no day part: inside 寅"},
        {"2004年5月6日四五点", "window 2004-05-06 04:00 to 2004-05-06 05:59, 2 charts", "寅 and 卯, no day part"},
        {"2004年5月6日23点到1点", "2004-05-06 23:00 男", "past midnight, inside 子: its start"},
        {"2004年5月6日22点到1点", "window 2004-05-06 22:00 to 2004-05-07 00:59, 2 charts",
         "past midnight: 亥, then 子 (the day turns at 23:00)"},
        {"1985年6月12日 晚上11点到12点之间", "1985-06-12 23:00 男", "12 on the evening's clock is 24:00: inside 子"},
        {"2004年5月6日9点到9点", "时间跨两个时辰：9点到9点", "a range of no length is refused as before"},
        {"1992年12月3日晚上 男", "window 1992-12-03 18:00 to 1992-12-03 23:59, 4 charts",
         "the evening alone: 酉 戌 亥 and 子 of the next day"},
        {"1992年12月3日晚上7点 男", "1992-12-03 19:00 男", "晚上 with its time"},
        {"12月3日晚上 男", "2027-12-03 00:00 男", "no year: the date alone, as before"},
    };
    RunRows(std::begin(rows), std::end(rows));
}

// A range inside one double hour is charted at its start, and the warnings name the range.
TEST(LineReading, ARangeInsideADoubleHourIsNamedInTheWarnings) {
    QueryOptions options;
    options.now = NOW;
    options.warnings = true;
    const QueryResult result = RunQuery(u"2004年5月6日早上9-11点之间", options);
    ASSERT_EQ(result.outcome, QueryOutcome::QUERY_CHART);
    // Must hold before back() is called on the list.
    ASSERT_FALSE(result.warnings.empty());
    // The range warning is expected last, after any others the chart brings.
    EXPECT_EQ(result.warnings.back().kind, ChartWarningKind::WARNING_TIME_RANGE);
    // The text quotes the range as it was written and names the start that was charted, 09:00.
    EXPECT_EQ(result.warnings.back().text, u"出生时间写的是一段时间（早上9-11点之间），按开头09:00排盘，整段都在同一个时辰");
}

// A zodiac animal beside a full date is a check: the date written is charted, and the warnings
// say when the animal is not the year's (by 立春 for a solar date, by the lunar new year for a
// lunar one; 1990's 立春 fell on 4 February, its lunar new year on 27 January).
TEST(LineReading, AZodiacAnimalThatDisagreesIsNamedInTheWarnings) {
    struct ZodiacRow {
        const char* line;
        const char* warning;  // "" for none
        const char* note;
    };
    // The same day appears twice with opposite results. 1990-01-27 as a solar date lies before 立春
    // on 4 February, so its animal is still 1989's 蛇. Written as 农历1990年正月初一 it is the first day
    // of the new lunar year, so the animal is 马 and 属蛇 draws a warning.
    const ZodiacRow rows[] = {
        {"1990年5月3日 属狗 男 早上8点", "生肖与年份对不上：1990年属马，不属狗，按写的日期排盘", "1990 is 马"},
        {"1990年5月3日 属马 男 早上8点", "", "the animal agrees"},
        {"1990年1月20日 属马", "生肖与年份对不上：1989年属蛇，不属马，按写的日期排盘", "before 立春: 1989's 蛇"},
        {"1990年1月27日 属蛇", "", "solar: still before 立春, so 蛇 agrees"},
        {"农历1990年正月初一 属蛇", "生肖与年份对不上：1990年属马，不属蛇，按写的日期排盘",
         "lunar: the new year has begun (solar 1990-01-27)"},
        {"农历1989年腊月廿九 属蛇", "", "lunar: the last days of 1989's year"},
    };
    QueryOptions options;
    options.now = NOW;
    options.warnings = true;
    for (const ZodiacRow& row : rows) {
        SCOPED_TRACE(std::string(row.line) + " (" + row.note + ")");
        const QueryResult result = RunQuery(Utf8ToUtf16(row.line), options);
        ASSERT_EQ(result.outcome, QueryOutcome::QUERY_CHART);
        std::string found;
        for (const ChartWarning& w : result.warnings) {
            // Warnings of other kinds are passed over. found stays empty when there is no zodiac
            // warning, so rows where the animal agrees also fail if one appears.
            if (w.kind == ChartWarningKind::WARNING_ZODIAC) found = Utf16ToUtf8(w.text);
        }
        EXPECT_EQ(found, row.warning);
    }
}

TEST(LineReading, FestivalsAndNamedDays) {
    // 除夕 depends on how the year is given. 1999年除夕 is the eve before the new year that falls in
    // 1999, so 1999-02-15, while 农历1991年的除夕 is the last day of lunar 1991, 1992-02-03. 情人节 without
    // a year would be 14 February 2027, still ahead of the clock, and is refused.
    const Row rows[] = {
        {"1990年春节", "1990-01-27 00:00 男", "lunar new year (lunar-javascript)"},
        {"1990年端午节早上8点", "1990-05-28 08:00 男", "5/5 lunar"},
        {"1990年中秋", "1990-10-03 00:00 男", "8/15 lunar"},
        {"1999年除夕晚上10点 男", "1999-02-15 22:00 男", "the eve of 1999's new year"},
        {"农历1991年的除夕夜11点 男", "1992-02-03 23:00 男", "农历 names the lunar year: its last day (lunar-javascript)"},
        {"1990年国庆节", "1990-10-01 00:00 男", "a solar festival"},
        {"1990年立春那天", "1990-02-04 00:00 男", "a term's day"},
        {"2006年母亲节上午11点 女儿", "2006-05-14 11:00 女", "the second Sunday of May"},
        {"生日是情人节 女 晚上8点", "只有节日，没有年份：情人节", "no year, and this year's is to come"},
    };
    RunRows(std::begin(rows), std::end(rows));
}

TEST(LineReading, CompactDigitsAndEnglishDates) {
    // Twelve digits split as 2001 07 04 19 20. After 农历 the eight digits are a lunar date: 0129 is
    // the 29th of the first month, in March by the solar calendar. 11/12/1985 gives no hint of its
    // order, so it is refused and not guessed.
    const Row rows[] = {
        {"19880315 0745", "1988-03-15 07:45 男", "a compact date and time"},
        {"200107041920", "2001-07-04 19:20 男", "twelve digits"},
        {"1988年3月15日 时间0930", "1988-03-15 09:30 男", "a compact time after its label"},
        {"农历19370129", "1937-03-11 00:00 男", "a lunar compact date (lunar-javascript: 1937-03-11)"},
        {"2 June 1979 5am", "1979-06-02 05:00 男", "day, month, year"},
        {"June 2nd, 1979", "1979-06-02 00:00 男", "an ordinal day"},
        {"11/12/1985 18:00 F", "无法确定“11/12/1985”是月/日还是日/月", "both numbers 12 or less"},
    };
    RunRows(std::begin(rows), std::end(rows));
}

TEST(LineReading, OtherNumbersAreNeverTheMoment) {
    // Several of these numbers stand where a minute could: 评分9分 right after 8点出生 must not make it
    // 08:09, nor may 9-10分 be taken for a range of time.
    const Row rows[] = {
        {"2004年5月6日早上8点 体重7斤4两", "2004-05-06 08:00 男", "a weight"},
        {"2004年5月6日8点出生，评分9分", "2004-05-06 08:00 男", "a score"},
        {"宝宝于2026年12月30日14:25出生，男孩，体重3.2kg，身长50cm，评分9-10分", "2026-12-30 14:25 男", "weight, length, score"},
        {"2004年5月6日8点 电话13812345678", "2004-05-06 08:00 男", "a phone number"},
        {"第二胎 2004年5月6日8点 女", "2004-05-06 08:00 女", "a count"},
        {"2004年5月6日8点 住305房", "2004-05-06 08:00 男", "a room"},
    };
    RunRows(std::begin(rows), std::end(rows));
}

TEST(LineReading, ChecksThatDisagree) {
    // Disagreements are treated differently. A wrong zodiac animal still leaves a chart, with its
    // warning invisible to Outcome, while a wrong weekday or lunar date is refused: 1988年3月5日 is
    // lunar 1月18日 and the line says 十九. 8点或者9点 in the evening would fall in 戌 and 亥, and the line
    // is refused.
    const Row rows[] = {
        {"属虎，农历三月初三，女", "生肖不能确定年份：属虎", "a zodiac animal fixes no year"},
        {"1990年5月3日 属狗 男 早上8点", "1990-05-03 08:00 男", "the animal disagrees: charted, and warned"},
        {"1990年5月3日 属马 男 早上8点", "1990-05-03 08:00 男", "the animal agrees"},
        {"1990年1月20日 属马", "1990-01-20 00:00 男", "before 立春 the year before: warned"},
        {"2026年12月25日（周四）凌晨3点", "星期与日期对不上", "a Friday"},
        {"1990年5月3日早上8点 农历四月初九 男", "1990-05-03 08:00 男", "solar and lunar agree"},
        {"1988年3月5日 农历正月十九 男", "公历与农历对不上：公历1988年3月5日是农历1月18日", "solar and lunar disagree"},
        {"2001年3月4日 晚上8点或者9点 男", "时间不确定：晚上8点或者9点", "two possible hours"},
    };
    RunRows(std::begin(rows), std::end(rows));
}

}  // namespace
}  // namespace tavrin

namespace tavrin {
namespace {

TEST(LineReading, BirthplacesWhereThereAreNone) {
    // A table of its own, because Outcome shows neither the place nor which outcome a refusal had.
    struct PlaceRow {
        const char* line;
        QueryOutcome outcome;
        const char* place;  // the report's name of the place, "" for none
        const char* note;
    };
    // 金秀 is both a county and a given name, so its surroundings decide: after 女 it is a name,
    // after 出生于 or with 县 it is the county. 朝阳 fits two places equally and ends in its own outcome
    // with the place left empty.
    const PlaceRow rows[] = {
        {"二〇〇七年一月一日 女", QueryOutcome::QUERY_CHART, "", "二七 inside a year is no 二七区"},
        {"女 金秀 1990年5月3日", QueryOutcome::QUERY_CHART, "", "a name after the gender word"},
        {"「龙文」1990年5月3日", QueryOutcome::QUERY_CHART, "", "a name in brackets"},
        {"1990年5月3日 出生于金秀", QueryOutcome::QUERY_CHART, "广西来宾金秀瑶族自治县", "a county after a birth label"},
        {"1990年5月3日 金秀县", QueryOutcome::QUERY_CHART, "广西来宾金秀瑶族自治县", "a county with its suffix"},
        {"1990年5月3日 西安", QueryOutcome::QUERY_CHART, "陕西西安", "a city counts alone, its namesake districts do not"},
        {"1990年5月3日 朝阳", QueryOutcome::QUERY_AMBIGUOUS_PLACE, "", "a city and a district of 北京: still both"},
        {"我女儿1990年5月3日在杭州出生", QueryOutcome::QUERY_CHART, "浙江杭州", "a place after 在"},
        {"1999年12月20日澳门回归那天 女", QueryOutcome::QUERY_CHART, "", "a named day is no place"},
    };
    QueryOptions options;
    options.now = NOW;
    for (const PlaceRow& row : rows) {
        SCOPED_TRACE(std::string(row.line) + " (" + row.note + ")");
        const QueryResult result = RunQuery(Utf8ToUtf16(row.line), options);
        EXPECT_EQ(result.outcome, row.outcome);
        EXPECT_EQ(Utf16ToUtf8(result.placeName), row.place);
    }
}

}  // namespace
}  // namespace tavrin
