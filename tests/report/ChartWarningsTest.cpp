#include "report/ChartWarnings.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Utf.h"
#include "chart/BaziChart.h"
#include "chart/BirthClock.h"
#include "chart/DateTime.h"

namespace tavrin {
namespace {

constexpr TermSource FORMULA = TermSource::TERMS_FORMULA;
constexpr TermSource PRECISE = TermSource::TERMS_PRECISE;

DateTimeValue Moment(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute) {
    return DateTimeFromFields(year, month, day, hour, minute, 0);
}

// A female birth: the gender rides in the seconds.
DateTimeValue Female(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute) {
    return DateTimeFromFields(year, month, day, hour, minute, 1);
}

// "jie_term 2000-02-04 20:35:00 year 己卯/庚辰 month 丁丑/戊寅": the kind, the moment to the
// second and each pillar as charted / as the other reading has it.
std::string Summary(const ChartWarning& w) {
    std::string text(ChartWarningKindName(w.kind));
    text += ' ' + Utf16ToUtf8(FormatDateTime(w.moment, "%Y-%m-%d %H:%M:%S"));
    for (const PillarChoice& c : w.pillars) {
        text += ' ' + std::string(PillarPositionName(c.pillar)) + ' ' + Utf16ToUtf8(c.charted) + '/' +
                Utf16ToUtf8(c.other);
    }
    return text;
}

std::vector<ChartWarning> WarningsOf(DateTimeValue civil, TermSource terms, const BirthClockChoice& choice = {}) {
    const BirthClock clock = ReadBirthClock(civil, choice);
    const CBaziChart chart(clock.instant, terms, clock.DayHourMoment());
    return FindChartWarnings(chart, clock);
}

// 立春 2000: the formula's 20:35 (its exact value a few seconds later), the table's 20:40:23;
// the year turns from 己卯 to 庚辰 and the month from 丁丑 to 戊寅 there. 大雪 1992: 04:50 by
// the formula, 04:44:11 by the table; the month turns from 辛亥 to 壬子.
TEST(FindChartWarnings, OneRowPerSituation) {
    struct Row {
        DateTimeValue civil;
        TermSource terms;
        BirthClockChoice choice;
        std::vector<std::string> warnings;
        const char* note;
    };
    const std::string formula20 = "formula_terms 2000-02-04 20:35:00";
    const Row rows[] = {
        {Moment(1992, 12, 3, 19, 30), FORMULA, {}, {}, "an ordinary birth: nothing"},
        {Moment(1992, 12, 3, 0, 30), FORMULA, {}, {}, "half past midnight: inside the 子 hour, nothing"},
        {Moment(2000, 2, 4, 20, 32), FORMULA, {},
         {"jie_term 2000-02-04 20:35:00 year 己卯/庚辰 month 丁丑/戊寅", formula20},
         "3 minutes before the term; the precise term agrees"},
        {Moment(2000, 2, 4, 20, 31), FORMULA, {}, {formula20}, "4 minutes before: only the formula's margin"},
        {Moment(2000, 2, 4, 20, 35), FORMULA, {},
         {"jie_term 2000-02-04 20:35:00 year 己卯/庚辰 month 丁丑/戊寅", formula20},
         "the term's own minute is still before the formula's exact moment"},
        {Moment(2000, 2, 4, 20, 38), FORMULA, {},
         {"jie_term 2000-02-04 20:35:00 year 庚辰/己卯 month 戊寅/丁丑",
          formula20 + " year 庚辰/己卯 month 戊寅/丁丑"},
         "3 minutes after the formula's term, before the table's"},
        {Moment(2000, 2, 4, 20, 39), FORMULA, {}, {formula20 + " year 庚辰/己卯 month 戊寅/丁丑"},
         "4 minutes after: the table still puts it in the old year"},
        {Moment(2000, 2, 4, 20, 10), FORMULA, {}, {formula20}, "25 minutes before: the margin's edge"},
        {Moment(2000, 2, 4, 20, 9), FORMULA, {}, {}, "26 minutes before: nothing"},
        {Moment(2000, 2, 4, 20, 38), PRECISE, {},
         {"jie_term 2000-02-04 20:40:23 year 己卯/庚辰 month 丁丑/戊寅"},
         "the table: 2 min 23 s before, and no formula warning"},
        {Moment(2000, 2, 4, 20, 37), PRECISE, {}, {}, "the table: 3 min 23 s before"},
        {Moment(2000, 2, 4, 20, 43), PRECISE, {},
         {"jie_term 2000-02-04 20:40:23 year 庚辰/己卯 month 戊寅/丁丑"}, "the table: 2 min 37 s after"},
        {Moment(2000, 2, 4, 20, 44), PRECISE, {}, {}, "the table: 3 min 37 s after"},
        {Moment(1992, 12, 7, 4, 47), FORMULA, {},
         {"jie_term 1992-12-07 04:50:00 month 辛亥/壬子", "formula_terms 1992-12-07 04:50:00 month 辛亥/壬子"},
         "大雪 turns the month only; the table's is 3 minutes earlier"},
        {Moment(1992, 12, 3, 20, 57), FORMULA, {}, {"hour_boundary 1992-12-03 21:00:00 hour 壬戌/癸亥"},
         "3 minutes before 21:00"},
        {Moment(1992, 12, 3, 20, 56), FORMULA, {}, {}, "4 minutes before 21:00"},
        {Moment(1992, 12, 3, 21, 3), FORMULA, {}, {"hour_boundary 1992-12-03 21:00:00 hour 癸亥/壬戌"},
         "3 minutes after 21:00"},
        {Female(1992, 12, 3, 21, 3), FORMULA, {}, {"hour_boundary 1992-12-03 21:00:00 hour 癸亥/壬戌"},
         "a female birth's second is no time"},
        {Female(2000, 2, 4, 20, 38), PRECISE, {},
         {"jie_term 2000-02-04 20:40:23 year 己卯/庚辰 month 丁丑/戊寅"}, "nor near a term"},
        {Female(1988, 9, 11, 1, 30), FORMULA, {true, std::nullopt},
         {"repeated_hour 1988-09-11 01:30:00 hour 甲子/乙丑"}, "nor in the repeated hour"},
        {Moment(1992, 12, 3, 19, 0), FORMULA, {}, {"hour_boundary 1992-12-03 19:00:00 hour 壬戌/辛酉"},
         "on the boundary: the minute before is 酉"},
        {Moment(1992, 12, 3, 22, 58), FORMULA, {},
         {"hour_boundary 1992-12-03 23:00:00 day 癸丑/甲寅 hour 癸亥/甲子"}, "23:00 also turns the day"},
        {Moment(1992, 12, 3, 23, 2), FORMULA, {},
         {"hour_boundary 1992-12-03 23:00:00 day 甲寅/癸丑 hour 甲子/癸亥",
          "late_zi_hour 1992-12-04 00:00:00 day 甲寅/癸丑"},
         "just past 23:00: both"},
        {Moment(1992, 12, 3, 23, 30), FORMULA, {}, {"late_zi_hour 1992-12-04 00:00:00 day 甲寅/癸丑"},
         "the late 子 hour: the calendar day is 癸丑"},
        {Moment(1992, 12, 3, 19, 30), FORMULA, {false, 140.3},
         {"hour_boundary 1992-12-03 21:00:00 hour 癸亥/壬戌"},
         "the boundary in solar time: 19:30 at 140.3°E is about 21:01"},
        {Moment(1992, 12, 3, 21, 0), FORMULA, {false, 104.07}, {},
         "on a boundary by the clock, 20:06 by the Sun in 成都"},
        {Moment(1988, 9, 11, 1, 30), FORMULA, {true, std::nullopt},
         {"repeated_hour 1988-09-11 01:30:00 hour 甲子/乙丑"},
         "summer time's last night: charted at 00:30, the second pass at 01:30"},
        {Moment(1988, 9, 11, 1, 40), FORMULA, {true, 127.5}, {"repeated_hour 1988-09-11 01:40:00"},
         "in solar time (half an hour ahead) both passes fall in the 丑 hour"},
        {Moment(1988, 9, 11, 1, 30), FORMULA, {}, {}, "without summer time the hour is not repeated"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        std::vector<std::string> got;
        for (const ChartWarning& w : WarningsOf(r.civil, r.terms, r.choice)) got.push_back(Summary(w));
        EXPECT_EQ(got, r.warnings);
    }
}

TEST(FindChartWarnings, Texts) {
    struct Row {
        DateTimeValue civil;
        TermSource terms;
        BirthClockChoice choice;
        const char16_t* text;
        const char* note;
    };
    const Row rows[] = {
        {Moment(2000, 2, 4, 20, 38), PRECISE, {},
         u"出生在立春（2000-02-04 20:40:23）前后3分钟内：年柱己卯、月柱丁丑，节后则为庚辰、戊寅",
         "a term of the table, with its seconds"},
        {Moment(1992, 12, 7, 4, 53), FORMULA, {},
         u"出生在大雪（1992-12-07 04:50）前后3分钟内：月柱壬子，节前则为辛亥", "after the term"},
        {Moment(2000, 2, 4, 20, 50), FORMULA, {},
         u"出生在立春（2000-02-04 20:35）前后25分钟内，节气公式误差最多24.2分钟，请用 --terms precise 核对",
         "the formula's margin, the table agreeing"},
        {Moment(2000, 2, 4, 20, 39), FORMULA, {},
         u"出生在立春（2000-02-04 20:35）前后25分钟内，节气公式误差最多24.2分钟，请用 --terms precise "
         u"核对：年柱庚辰、月柱戊寅，精确节气则为己卯、丁丑",
         "the formula's margin, the table disagreeing"},
        {Moment(1992, 12, 3, 22, 58), FORMULA, {},
         u"出生在时辰交界（23:00）前后3分钟内：日柱癸丑、时柱癸亥，交界后则为甲寅、甲子", "before 23:00"},
        {Moment(1992, 12, 3, 19, 30), FORMULA, {false, 140.3},
         u"出生在时辰交界（真太阳时21:00）前后3分钟内：时柱癸亥，交界前则为壬戌", "in solar time"},
        {Moment(1992, 12, 3, 23, 30), FORMULA, {},
         u"出生在23时至24时，各派子时换日不同，本盘按23时换日：日柱甲寅，零时换日则为癸丑", "the late 子 hour"},
        {Moment(1988, 9, 11, 1, 30), FORMULA, {true, std::nullopt},
         u"夏令时结束当天1时至2时出现两次，本盘按第一次（夏令时）：时柱甲子，若是第二次（标准时）则为乙丑",
         "the repeated hour"},
        {Moment(1988, 9, 11, 1, 40), FORMULA, {true, 127.5},
         u"夏令时结束当天1时至2时出现两次，本盘按第一次（夏令时），第二次四柱相同", "both passes alike"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const std::vector<ChartWarning> warnings = WarningsOf(r.civil, r.terms, r.choice);
        ASSERT_FALSE(warnings.empty());
        EXPECT_EQ(Utf16ToUtf8(warnings.front().text), Utf16ToUtf8(r.text));
    }
}

// 1992-12-03 23:30: a 癸丑 day before a 甲寅 day. Each school is warned of the other way of
// turning the day.
TEST(FindChartWarnings, TheLateZiHourUnderEachSchool) {
    const struct Row {
        ZiHourSchool school;
        const char16_t* text;
        const char* note;
    } rows[] = {
        {ZiHourSchool::ZI_NEXT_DAY,
         u"出生在23时至24时，各派子时换日不同，本盘按23时换日：日柱甲寅，零时换日则为癸丑", "next day: the split day"},
        {ZiHourSchool::ZI_SPLIT, u"出生在23时至24时，各派子时换日不同，本盘按零时换日：日柱癸丑，23时换日则为甲寅",
         "split: the hour pillars agree"},
        {ZiHourSchool::ZI_SAME_DAY,
         u"出生在23时至24时，各派子时换日不同，本盘按零时换日：日柱癸丑、时柱壬子，23时换日则为甲寅、甲子",
         "same day: both pillars differ"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const BirthClock clock = ReadBirthClock(Moment(1992, 12, 3, 23, 30), {});
        const CBaziChart chart(clock.instant, TermSource::TERMS_FORMULA, clock.DayHourMoment(), r.school);
        const std::vector<ChartWarning> warnings = FindChartWarnings(chart, clock);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(Utf16ToUtf8(warnings.front().text), Utf16ToUtf8(r.text));
    }
}

TEST(FindChartWarnings, TheFormulaWarningNamesTheWindowsSetting) {
    const BirthClock clock = ReadBirthClock(Moment(2000, 2, 4, 20, 50), {});
    const CBaziChart chart(clock.instant, TermSource::TERMS_FORMULA, clock.DayHourMoment());
    const std::vector<ChartWarning> warnings = FindChartWarnings(chart, clock, SettingsPlace::SETTINGS_WINDOW);
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(Utf16ToUtf8(warnings.front().text),
              "出生在立春（2000-02-04 20:35）前后25分钟内，节气公式误差最多24.2分钟，请在“设置”页选“精确节气”核对");
}

// 半夜2点 charted on the date written; the warning gives the same hour of the next day. 1992-12-03
// is a 癸丑 day, the 4th 甲寅; 大雪 (04:50 by the formula) turns the month on the 7th.
TEST(MidnightWordWarning, TheNextDaysPillars) {
    struct Row {
        DateTimeValue civil;
        BirthClockChoice choice;
        std::string summary;
        const char16_t* text;
        const char* note;
    };
    const Row rows[] = {
        {Moment(1992, 12, 3, 2, 0), {}, "midnight_word 1992-12-04 02:00:00 day 癸丑/甲寅 hour 癸丑/乙丑",
         u"半夜、午夜后的钟点按所写日期排盘（1992-12-03 02:00），若指当天夜里则为次日（1992-12-04 02:00）："
         u"日柱癸丑、时柱癸丑，次日则为甲寅、乙丑",
         "the day and the hour's stem change"},
        {Moment(1992, 12, 6, 5, 0), {}, "midnight_word 1992-12-07 05:00:00 month 辛亥/壬子 day 丙辰/丁巳 hour 辛卯/癸卯",
         u"半夜、午夜后的钟点按所写日期排盘（1992-12-06 05:00），若指当天夜里则为次日（1992-12-07 05:00）："
         u"月柱辛亥、日柱丙辰、时柱辛卯，次日则为壬子、丁巳、癸卯",
         "the next day lies past 大雪"},
        {Moment(1992, 12, 3, 0, 32), {false, 104.07}, "midnight_word 1992-12-04 00:32:00 day 癸丑/甲寅 hour 壬子/甲子",
         u"半夜、午夜后的钟点按所写日期排盘（1992-12-03 00:32），若指当天夜里则为次日（1992-12-04 00:32）："
         u"日柱癸丑、时柱壬子，次日则为甲寅、甲子",
         "in solar time (成都: 23:28 the evening before, the late 子 hour of the date written)"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const BirthClock clock = ReadBirthClock(r.civil, r.choice);
        const std::optional<ChartWarning> w =
            MidnightWordWarning(CBaziChart(clock.instant, FORMULA, clock.DayHourMoment()), clock);
        ASSERT_TRUE(w.has_value());
        EXPECT_EQ(Summary(*w), r.summary);
        EXPECT_EQ(Utf16ToUtf8(w->text), Utf16ToUtf8(r.text));
    }
    const BirthClock outside = ReadBirthClock(Moment(1900, 1, 30, 2, 0), {});
    EXPECT_FALSE(MidnightWordWarning(CBaziChart(outside.instant), outside).has_value()) << "out of range";
}

TEST(FindChartWarnings, NoneOutOfRange) {
    const BirthClock clock = ReadBirthClock(Moment(1900, 1, 30, 23, 30), {});
    EXPECT_TRUE(FindChartWarnings(CBaziChart(clock.instant), clock).empty());
    const BirthClock invalid = ReadBirthClock({Moment(2000, 2, 4, 20, 35).value, DateTimeStatus::Invalid}, {});
    EXPECT_TRUE(FindChartWarnings(CBaziChart(invalid.instant), invalid).empty());
}

}  // namespace
}  // namespace tavrin
