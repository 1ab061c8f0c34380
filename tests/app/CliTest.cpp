#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/QueryFlow.h"
#include "base/Utf.h"
#include "tests/ExampleReport.h"
#include "tests/app/CliRunner.h"

namespace tavrin {
namespace {

const std::string NOW_ARG = "2026-12-17 12:00:00";
const std::string EXAMPLE_LINE = "张三 男 1992年12月3日19点";
const std::string NO_DATE = Utf16ToUtf8(QUERY_MESSAGE_NO_DATE);
const std::string OUT_OF_RANGE = Utf16ToUtf8(QUERY_MESSAGE_OUT_OF_RANGE);
const std::string NOT_TEXT = "输入行既不是UTF-8也不是GB18030文字,无法处理!";

// Whole records with the clock at NOW: the report with LF line ends and its empty line
// (tests/ExampleReport.h), and variants of it.
const std::string REPORT_EXAMPLE = test::ExampleReportUtf8();
// The example with --terms precise: the table's 立冬 at 11:57:01 and 大雪 at 04:44:11, and the
// start of luck 4904 minutes (3 d 9 h 44 min 11 s) before 大雪.
const std::string REPORT_EXAMPLE_PRECISE = test::ExampleReportUtf8(
    u"\n", {{7, u"立冬：1992-11-07 11:57　大雪：1992-12-07 04:44　"}, {8, u"1年1月18日上运"}});
// 1992-12-03 00:00: the day without an hour.
const std::string REPORT_MIDNIGHT = test::ExampleReportUtf8(
    u"\n", {{1, u"公历：1992年12月3日0时"}, {5, u"　　　申　亥　丑　子　　青禾" TAVRIN_CREDIT_URL}, {8, u"1年4月24日上运"}});
const std::string REPORT_HALF_PAST =
    test::ExampleReportUtf8(u"\n", {{1, u"公历：1992年12月3日19时30分"}, {8, u"1年1月16日上运"}});
// "11月3日" with the clock in 2024: the year comes from the clock; the clock (1 May) lies before
// the birth, so no luck period is marked.
const std::string REPORT_MONTH_DAY_2024 =
    "公历：2024年11月3日0时\n"
    "农历：甲辰年十月初三\n"
    "\n"
    "乾造　甲　甲　辛　戊　　（戌亥空）\n"
    "　　　辰　戌　未　子　　青禾" TAVRIN_CREDIT_URL "\n"
    "\n"
    "寒露：2024-10-08 02:49　立冬：2024-11-07 06:12　\n"
    "1年5月1日上运\n"
    "\n"
    "年龄：　 1　11　21　31　41　51　61　71　\n"
    "大运：　乙　丙　丁　戊　己　庚　辛　壬　\n"
    "　　　　亥　子　丑　寅　卯　辰　巳　午　\n"
    "\n";

// The example at 成都 (104.117°E, its seat): 63.5 minutes behind Beijing, the Sun 10 minutes
// fast in early December, so 18:06 by the Sun and the 酉 hour; nothing else moves.
const std::string REPORT_EXAMPLE_CHENGDU =
    "公历：1992年12月3日19时\n"
    "真太阳时：1992年12月3日18时06分（四川成都，东经104.12°）\n"
    "农历：壬申年十一初十\n"
    "\n"
    "乾造　壬　辛　癸　辛　　（寅卯空）\n"
    "　　　申　亥　丑　酉　　青禾" TAVRIN_CREDIT_URL "\n"
    "\n"
    "立冬：1992-11-07 11:59　大雪：1992-12-07 04:50　\n"
    "1年1月19日上运\n"
    "\n"
    "年龄：　 1　11　21　 [31] 　41　51　61　71　\n"
    "大运：　壬　癸　甲　［乙］　丙　丁　戊　己　\n"
    "　　　　子　丑　寅　［卯］　辰　巳　午　未　\n"
    "\n";
// The example on 19:00 sharp, a double hour's boundary, with --warnings.
const std::string REPORT_EXAMPLE_WARNED =
    REPORT_EXAMPLE + "提示：出生在时辰交界（19:00）前后3分钟内：时柱壬戌，交界前则为辛酉\n\n";
// 1988-06-01 10:00 on the clock in summer time: 09:00 standard time, the 巳 hour; the luck
// runs forward to 芒种 from 09:00: 4 days 10 h 14 min, 6374 minutes.
const std::string REPORT_SUMMER_1988 =
    "公历：1988年6月1日9时\n"
    "夏令时：已减1小时\n"
    "农历：戊辰年四月十七\n"
    "\n"
    "乾造　戊　丁　丁　乙　　（午未空）\n"
    "　　　辰　巳　亥　巳　　青禾" TAVRIN_CREDIT_URL "\n"
    "\n"
    "立夏：1988-05-05 15:03　芒种：1988-06-05 19:14　\n"
    "1年5月21日上运\n"
    "\n"
    "年龄：　 1　11　21　 [31] 　41　51　61　71　\n"
    "大运：　戊　己　庚　［辛］　壬　癸　甲　乙　\n"
    "　　　　午　未　申　［酉］　戌　亥　子　丑　\n"
    "\n";
const std::string SKIPPED_1988 = "1988年4月17日2时至3时不存在(夏令时开始,时钟由2时拨到3时),请核对出生时间!";

std::string StringReplaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The record with CR LF line ends, as --crlf writes it.
std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

struct Row {
    const char* note;
    std::vector<std::string> args;
    std::string input;
    std::string out;
    int exitCode;
    bool errorLine;  // exactly one line on standard error
};

void RunRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        const CliRun run = RunCli(row.args, row.input);
        EXPECT_EQ(run.exitCode, row.exitCode);
        EXPECT_EQ(run.out, row.out);
        if (row.errorLine) {
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
            EXPECT_EQ(run.err.back(), '\n');
        } else {
            EXPECT_EQ(run.err, "");
        }
    }
}

TEST(TavrinCli, OneLineFromWords) {
    const std::string& report = REPORT_EXAMPLE;
    RunRows({
        {"words joined by single spaces; LF line ends", {"--now", NOW_ARG, "张三", "男", "1992年12月3日19点"},
         "", report, 0, false},
        {"--now=VALUE form", {"--now=" + NOW_ARG, EXAMPLE_LINE}, "", report, 0, false},
        {"--crlf keeps the report's CR LF", {"--crlf", "--now", NOW_ARG, EXAMPLE_LINE},
         "", WithCrLf(REPORT_EXAMPLE), 0, false},
        {"--now gives the year of a month-day line", {"--now", "2024-05-01 00:00:00", "11月3日"},
         "", REPORT_MONTH_DAY_2024, 0, false},
        {"no date: the message and a line end", {"--now", NOW_ARG, "abc"}, "", NO_DATE + "\n", 1, false},
        {"an empty word is an empty line", {"--now", NOW_ARG, ""}, "", NO_DATE + "\n", 1, false},
        {"outside the lunar table", {"1850年1月1日"}, "", OUT_OF_RANGE + "\n", 1, false},
        {"last day of the table + 1", {"2051年1月1日"}, "", OUT_OF_RANGE + "\n", 1, false},
        {"-- ends the options", {"--now", NOW_ARG, "--", "-", "--json", "1992年12月3日"},
         "", REPORT_MIDNIGHT, 0, false},
        {"an option after the words is an option", {"--now", NOW_ARG, "1992年12月3日", "--crlf"},
         "", WithCrLf(REPORT_MIDNIGHT), 0, false},
        {"options among the words", {"张三", "--now", NOW_ARG, "男", "1992年12月3日19点", "--place", "四川成都"},
         "", REPORT_EXAMPLE_CHENGDU, 0, false},
        {"a lone - is a word", {"--now", NOW_ARG, "-", "1992年12月3日"}, "", REPORT_MIDNIGHT, 0, false},
        {"the birthplace in the line, as --place", {"--now", NOW_ARG, EXAMPLE_LINE + " 四川成都"},
         "", REPORT_EXAMPLE_CHENGDU, 0, false},
        {"the line's place wins over --place", {"--place", "上海", "--now", NOW_ARG, EXAMPLE_LINE + " 出生于成都"},
         "", REPORT_EXAMPLE_CHENGDU, 0, false},
        {"an ambiguous place in the line: the candidates", {"--now", NOW_ARG, EXAMPLE_LINE + " 朝阳"}, "",
         "地名“朝阳”有3处：北京市朝阳区、辽宁省朝阳市、吉林省长春市朝阳区，请加上省名或市名，如“北京朝阳区”\n", 1, false},
        {"a province alone corrects nothing", {"--now", NOW_ARG, EXAMPLE_LINE + " 四川"}, "", REPORT_EXAMPLE, 0, false},
        {"--explain: a line per part after the report", {"--explain", "--now", NOW_ARG, EXAMPLE_LINE + " 体重6斤6两"}, "",
         REPORT_EXAMPLE + "男 → 男\n1992年12月3日 → 日期（公历）\n19点 → 19:00\n体重6斤6两 → 不用（体重）\n\n", 0, false},
        {"--explain after a message", {"--explain", "--now", NOW_ARG, "1990年5月3日 早上7点到7点 女"}, "",
         NO_DATE + "\n时间跨两个时辰：早上7点到7点\n女 → 女\n早上7点到7点 → 跨两个时辰\n", 1, false},
        {"a range across double hours: the window's charts, then --explain",
         {"--explain", "--now", NOW_ARG, "1990年5月3日 早上7点到10点 女"}, "",
         "时间范围：1990-05-03 07:00至1990-05-03 09:59，共2种命盘：\n"
         "1990-05-03 07:00–08:59 辰时：庚午 庚辰 戊辰 丙辰\n1990-05-03 09:00–09:59 巳时：庚午 庚辰 戊辰 丁巳\n\n"
         "1990年5月3日 → 日期（公历）\n早上7点到10点 → 07:00~09:59\n女 → 女\n\n", 0, false},
        {"words are not read from standard input", {"--now", NOW_ARG, "abc"}, EXAMPLE_LINE + "\n",
         NO_DATE + "\n", 1, false},
        {"--terms precise: the table's terms", {"--terms", "precise", "--now", NOW_ARG, EXAMPLE_LINE},
         "", REPORT_EXAMPLE_PRECISE, 0, false},
        {"--terms=precise form", {"--now", NOW_ARG, "--terms=precise", EXAMPLE_LINE},
         "", REPORT_EXAMPLE_PRECISE, 0, false},
        {"--terms formula is the default", {"--terms", "formula", "--now", NOW_ARG, EXAMPLE_LINE},
         "", REPORT_EXAMPLE, 0, false},
        {"--terms precise in batch mode", {"--terms", "precise", "--now", NOW_ARG}, "abc\n" + EXAMPLE_LINE + "\n",
         NO_DATE + "\n\n" + REPORT_EXAMPLE_PRECISE, 1, false},
        {"--place: the true solar time", {"--place", "四川成都", "--now", NOW_ARG, EXAMPLE_LINE},
         "", REPORT_EXAMPLE_CHENGDU, 0, false},
        {"--place=NAME form, the name with its suffix", {"--place=成都市", "--now", NOW_ARG, EXAMPLE_LINE},
         "", REPORT_EXAMPLE_CHENGDU, 0, false},
        {"--longitude of the same point", {"--longitude", "104.1170", "--now", NOW_ARG, EXAMPLE_LINE}, "",
         StringReplaced(REPORT_EXAMPLE_CHENGDU, "四川成都，", ""), 0, false},
        {"--warnings: the boundary of 19:00", {"--warnings", "--now", NOW_ARG, EXAMPLE_LINE},
         "", REPORT_EXAMPLE_WARNED, 0, false},
        {"--warnings for an ordinary birth adds nothing", {"--warnings", "--now", NOW_ARG, "1992年12月3日19点30分"},
         "", REPORT_HALF_PAST, 0, false},
        {"--china-dst: an hour off in summer", {"--china-dst", "--now", NOW_ARG, "1988年6月1日10点"},
         "", REPORT_SUMMER_1988, 0, false},
        {"--china-dst: the skipped hour is a message", {"--china-dst", "--now", NOW_ARG, "1988年4月17日2点30分"},
         "", SKIPPED_1988 + "\n", 1, false},
        {"--china-dst in batch mode", {"--china-dst", "--now", NOW_ARG}, "1988年4月17日2点30分\n1988年6月1日10点\n",
         SKIPPED_1988 + "\n\n" + REPORT_SUMMER_1988, 1, false},
    });
}

// Without --china-dst a reading in the hour summer time skipped is an ordinary standard time.
TEST(TavrinCli, SummerTimeOnlyWhenAsked) {
    const CliRun run = RunCli({"--now", NOW_ARG, "1988年4月17日2点30分"}, "");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.rfind("公历：1988年4月17日2时30分\n农历：", 0), 0u) << run.out;
}

// The settings page's 夏令时：从不 and 行中地名：关 from a terminal: each chart the window casts
// so can be cast again with tavrin-cli.
TEST(TavrinCli, NeverSummerTimeAndNoPlaceFromTheLine) {
    const struct Row {
        std::vector<std::string> options;
        const char* line;
        std::string secondLine;  // the figures of the place's own rows in the query's tests
        const char* note;
    } rows[] = {
        {{}, "1988年6月1日10点 北京", "夏令时：已减1小时　真太阳时：1988年6月1日8时47分（北京，东经116.42°）",
         "a mainland place implies summer time"},
        {{"--no-dst"}, "1988年6月1日10点 北京", "真太阳时：1988年6月1日9时47分（北京，东经116.42°）",
         "--no-dst: never, not even for the mainland"},
        {{"--place", "北京", "--no-dst"}, "1988年6月1日10点", "真太阳时：1988年6月1日9时47分（北京，东经116.42°）",
         "with --place too"},
        {{"--no-dst", "--china-dst"}, "1988年6月1日10点", "夏令时：已减1小时", "the later option holds"},
        {{"--no-line-place"}, "1988年6月1日10点 北京", "农历：戊辰年四月十七", "the line's place corrects nothing"},
        {{"--no-line-place", "--place", "香港"}, "1988年6月1日10点 北京",
         "真太阳时：1988年6月1日9时38分（香港，东经114.15°）", "nor takes the place of --place"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        std::vector<std::string> args{"--now", NOW_ARG};
        args.insert(args.end(), row.options.begin(), row.options.end());
        args.push_back(row.line);
        const CliRun run = RunCli(args, "");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const size_t first = run.out.find('\n');
        ASSERT_NE(first, std::string::npos) << run.out;
        EXPECT_EQ(run.out.substr(first + 1, run.out.find('\n', first + 1) - first - 1), row.secondLine) << run.out;
    }
}

TEST(TavrinCli, BadOptions) {
    RunRows({
        {"unknown option", {"--jsn", EXAMPLE_LINE}, "", "", 2, true},
        {"a line starting with - needs --", {"-1992年12月3日"}, "", "", 2, true},
        {"--now without a value", {"--now"}, "", "", 2, true},
        {"--now with a date only", {"--now", "2026-12-17", EXAMPLE_LINE}, "", "", 2, true},
        {"--now with month 13", {"--now", "2026-13-17 12:00:00", EXAMPLE_LINE}, "", "", 2, true},
        {"--now with hour 24", {"--now", "2026-12-17 24:00:00", EXAMPLE_LINE}, "", "", 2, true},
        {"--now with 29 February of a common year", {"--now=2023-02-29 00:00:00", EXAMPLE_LINE}, "", "", 2, true},
        {"--now with one-digit fields", {"--now", "2026-1-7 2:00:00", EXAMPLE_LINE}, "", "", 2, true},
        {"--jobs 0", {"--jobs", "0"}, EXAMPLE_LINE, "", 2, true},
        {"--jobs not a number", {"--jobs=four"}, EXAMPLE_LINE, "", 2, true},
        {"--jobs without a value", {"--jobs"}, EXAMPLE_LINE, "", 2, true},
        {"--terms with an unknown source", {"--terms", "exact", EXAMPLE_LINE}, "", "", 2, true},
        {"--terms is case-sensitive", {"--terms=Precise", EXAMPLE_LINE}, "", "", 2, true},
        {"--terms= empty", {"--terms=", EXAMPLE_LINE}, "", "", 2, true},
        {"--terms without a value", {"--terms"}, "", "", 2, true},
        {"--place with an ambiguous name", {"--place", "朝阳", EXAMPLE_LINE}, "", "", 2, true},
        {"--place with an unknown name", {"--place=某某某", EXAMPLE_LINE}, "", "", 2, true},
        {"--place= empty", {"--place=", EXAMPLE_LINE}, "", "", 2, true},
        {"--place without a value", {"--place"}, "", "", 2, true},
        {"--longitude east of 180", {"--longitude", "180.5", EXAMPLE_LINE}, "", "", 2, true},
        {"--longitude west of -180", {"--longitude=-181", EXAMPLE_LINE}, "", "", 2, true},
        {"--longitude not a number", {"--longitude", "east", EXAMPLE_LINE}, "", "", 2, true},
        {"--longitude with an exponent", {"--longitude", "1e2", EXAMPLE_LINE}, "", "", 2, true},
        {"--longitude with two signs", {"--longitude", "+-5", EXAMPLE_LINE}, "", "", 2, true},
        {"--longitude with a trailing unit", {"--longitude", "104E", EXAMPLE_LINE}, "", "", 2, true},
        {"--longitude= empty", {"--longitude=", EXAMPLE_LINE}, "", "", 2, true},
        {"--longitude without a value", {"--longitude"}, "", "", 2, true},
        {"--zi-hour with an unknown school", {"--zi-hour", "late", EXAMPLE_LINE}, "", "", 2, true},
        {"--zi-hour without a value", {"--zi-hour"}, "", "", 2, true},
        {"--picture without a value", {"--picture"}, "", "", 2, true},
        {"--picture of another format", {"--picture", "chart.pdf", EXAMPLE_LINE}, "", "", 2, true},
        {"--picture without a name before .png", {"--picture=.png", EXAMPLE_LINE}, "", "", 2, true},
        {"--picture with --json", {"--picture", "chart.png", "--json", EXAMPLE_LINE}, "", "", 2, true},
        {"--picture with --sheet", {"--sheet", "--picture", "chart.svg", EXAMPLE_LINE}, "", "", 2, true},
        {"--picture with --unknown-hour, which has no sheet", {"--unknown-hour", "--picture", "c.png", EXAMPLE_LINE}, "", "", 2, true},
        {"--picture with --window", {"--picture", "c.png", "--window", "1992-12-03 19:00", "1992-12-03 23:30"}, "", "", 2, true},
    });
    // The place messages come whole: the candidates of an ambiguous name, the unknown name.
    EXPECT_EQ(RunCli({"--place", "朝阳", EXAMPLE_LINE}, "").err,
              "tavrin-cli: --place: 地名“朝阳”有3处：北京市朝阳区、辽宁省朝阳市、吉林省长春市朝阳区，"
              "请加上省名或市名，如“北京朝阳区”\n");
    EXPECT_EQ(RunCli({"--place", "某某某", EXAMPLE_LINE}, "").err,
              "tavrin-cli: --place: 未找到地名“某某某”，请写省、市或县的名称，如“四川成都”\n");
    const CliRun help = RunCli({"--help"}, "");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("用法: tavrin-cli [选项] [文字…]\nUsage: tavrin-cli [options] [WORDS...]\n", 0), 0u);
    for (const char* option : {"--now", "--json", "--crlf", "--jobs", "--terms", "--place", "--longitude",
                               "--china-dst", "--warnings", "--zi-hour", "--help", "--"}) {
        EXPECT_NE(help.out.find(std::string(" ") + option + " "), std::string::npos) << option;
    }
    EXPECT_NE(help.out.find("tavrin-cli cases --help"), std::string::npos) << "the case library's help is named";
}

// The bytes of a file; empty when there is none.
std::string FileBytes(const std::string& path) {
    std::string bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
        std::fclose(file);
    }
    return bytes;
}

TEST(TavrinCli, PicturesOfALineAndOfABatch) {
    const std::string folder = testing::TempDir();
    const std::string png = folder + "tavrin-cli-picture.png";
    const std::string svg = folder + "tavrin-cli-picture.svg";
    const CliRun one = RunCli({"--now", "2026-12-17 12:00:00", "--picture", png, EXAMPLE_LINE}, "");
    EXPECT_EQ(one.exitCode, 0) << one.err;
    EXPECT_EQ(one.out, png + "\n") << "the file written, and no text of the chart";
    EXPECT_EQ(FileBytes(png).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    std::remove(png.c_str());

    // Line N of a batch goes to NAME-N.svg; a line without a chart gets its message and no file.
    const CliRun batch = RunCli({"--picture=" + svg}, std::string(EXAMPLE_LINE) + "\n\n1992-12-3 19:30\n");
    EXPECT_EQ(batch.exitCode, 1) << "the empty line gave a message";
    const std::string first = folder + "tavrin-cli-picture-1.svg", third = folder + "tavrin-cli-picture-3.svg";
    std::string expected = first + "\n";
    expected += Utf16ToUtf8(RunQuery(u"").message) + "\n";
    expected += third + "\n";
    EXPECT_EQ(batch.out, expected);
    EXPECT_NE(FileBytes(first).find("<svg"), std::string::npos);
    EXPECT_NE(FileBytes(third).find("<svg"), std::string::npos);
    EXPECT_TRUE(FileBytes(folder + "tavrin-cli-picture-2.svg").empty());
    std::remove(first.c_str());
    std::remove(third.c_str());

    const CliRun unwritable = RunCli({"--picture", "/nonexistent-folder/chart.png", EXAMPLE_LINE}, "");
    EXPECT_EQ(unwritable.exitCode, 2);
    EXPECT_EQ(unwritable.err, "tavrin-cli: cannot write /nonexistent-folder/chart.png\n");
}

TEST(TavrinCli, BatchRecordsEndWithAnEmptyLine) {
    const std::string second = "1992年12月3日19点30分";
    const std::string third = "19921203";
    RunRows({
        {"every line a chart; CR before LF dropped; last line without LF",
         {"--now", NOW_ARG}, EXAMPLE_LINE + "\r\n" + second + "\n" + third,
         REPORT_EXAMPLE + REPORT_HALF_PAST + REPORT_MIDNIGHT, 0, false},
        {"a message is one line and an empty line",
         {"--now", NOW_ARG}, EXAMPLE_LINE + "\nabc\n\n1850年1月1日\n" + third + "\n",
         REPORT_EXAMPLE + NO_DATE + "\n\n" + NO_DATE + "\n\n" + OUT_OF_RANGE + "\n\n" + REPORT_MIDNIGHT,
         1, false},
        {"--crlf in a batch", {"--crlf", "--now", NOW_ARG}, "abc\n" + EXAMPLE_LINE + "\n",
         NO_DATE + "\r\n\r\n" + WithCrLf(REPORT_EXAMPLE), 1, false},
        {"no input: no records", {"--now", NOW_ARG}, "", "", 0, false},
        {"-- alone reads standard input", {"--now", NOW_ARG, "--"}, third + "\n", REPORT_MIDNIGHT, 0, false},
        {"a line neither UTF-8 nor GB18030 is a message, not a chart", {"--now", NOW_ARG},
         "\x80" + EXAMPLE_LINE + "\xff\n", NOT_TEXT + "\n\n", 1, false},
        {"a NUL inside a line does not end it", {"--now", NOW_ARG}, std::string("1992年12月3日\0 19\n", 21),
         REPORT_EXAMPLE, 0, false},
        {"a line longer than one read block", {"--now", NOW_ARG},
         std::string(100000, 'x') + " " + third + "\n" + third + "\n",
         REPORT_MIDNIGHT + REPORT_MIDNIGHT, 0, false},
    });
}

// The bytes of text in UTF-16 with its byte order mark first, from its units.
std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

TEST(TavrinCli, TextInOtherEncodingsIsReadAsItsOwn) {
    // 张三 女 1992年12月3日19点 in GB18030 (GBK): read as UTF-8 it lost its gender word and
    // was charted as a man's; in UTF-16 it was charted in 2007.
    const std::string gbFemale = "\xD5\xC5\xC8\xFD \xC5\xAE 1992\xC4\xEA" "12\xD4\xC2" "3\xC8\xD5" "19\xB5\xE3";
    const std::u16string female = u"张三 女 1992年12月3日19点";
    const CliRun expected = RunCli({"--json", "--now", NOW_ARG}, Utf16ToUtf8(female) + "\n" + EXAMPLE_LINE + "\n");
    ASSERT_NE(expected.out.find("\"gender\":\"female\""), std::string::npos) << expected.out;
    const std::string bothLines = Utf16ToUtf8(female) + "\n" + EXAMPLE_LINE + "\n";
    const struct EncodingRow {
        const char* note;
        std::vector<std::string> options;
        std::string input;
    } rows[] = {
        {"GB18030 lines among UTF-8 ones", {}, gbFemale + "\n" + EXAMPLE_LINE + "\n"},
        {"GB18030 with CR LF", {}, gbFemale + "\r\n\xD5\xC5\xC8\xFD \xC4\xD0 1992\xC4\xEA" "12\xD4\xC2" "3\xC8\xD5" "19\xB5\xE3\r\n"},
        {"--encoding gb18030", {"--encoding", "gb18030"}, gbFemale + "\n" + EXAMPLE_LINE.substr(0, 0) +
                                                              "\xD5\xC5\xC8\xFD \xC4\xD0 1992\xC4\xEA" "12\xD4\xC2" "3\xC8\xD5" "19\xB5\xE3\n"},
        {"UTF-16, little-endian", {}, Utf16Bytes(female + u"\n" + Utf8ToUtf16(EXAMPLE_LINE) + u"\n", false)},
        {"UTF-16, big-endian, CR LF", {}, Utf16Bytes(female + u"\r\n" + Utf8ToUtf16(EXAMPLE_LINE) + u"\r\n", true)},
        {"UTF-8 with its byte order mark", {}, "\xEF\xBB\xBF" + bothLines},
    };
    for (const EncodingRow& row : rows) {
        SCOPED_TRACE(row.note);
        std::vector<std::string> args = row.options;
        for (const std::string& arg : {std::string("--json"), std::string("--now"), NOW_ARG}) args.push_back(arg);
        const CliRun run = RunCli(args, row.input);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, expected.out) << "as the same lines in UTF-8";
    }
    // A surrogate without its pair in UTF-16, GB18030 when UTF-8 is asked for, and the other
    // way round: a message naming the encoding, never a chart of replacement characters.
    const std::string notUtf8 = "{\"input\":null,\"outcome\":\"not_text\",\"chart\":false,\"message\":\"输入行不是UTF-8文字,无法处理!\"";
    const std::string notEither = "{\"input\":null,\"outcome\":\"not_text\",\"chart\":false,\"message\":\"" + NOT_TEXT + "\"";
    const struct MessageRow {
        const char* note;
        std::vector<std::string> options;
        std::string input;
        std::string recordStart;
    } messages[] = {
        {"an unpaired surrogate", {}, Utf16Bytes(u"1992年12月3日\xD800\n", false), notEither},
        {"--encoding utf-8", {"--encoding", "utf-8"}, gbFemale + "\n", notUtf8},
        {"0x80 is neither", {}, "1992\x80\n", notEither},
    };
    for (const MessageRow& row : messages) {
        SCOPED_TRACE(row.note);
        std::vector<std::string> args = row.options;
        for (const std::string& arg : {std::string("--json"), std::string("--now"), NOW_ARG}) args.push_back(arg);
        const CliRun run = RunCli(args, row.input);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.starts_with(row.recordStart)) << run.out;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << "one record";
    }
}

TEST(TavrinCli, BatchKeepsTheOrderOfLinesOnAnyNumberOfThreads) {
    // Each line names its own birth; record i must be line i's, on any number of threads.
    std::string input;
    std::vector<std::pair<std::string, std::string>> expected;  // input, birth text or outcome
    for (int i = 0; i < 3000; ++i) {
        const int year = 1901 + i % 149;
        const int month = 1 + i % 12;
        const int day = 1 + i % 28;
        const int hour = i % 24;
        std::string line;
        std::string outcome;
        if (i % 7 == 0) {
            line = "line " + std::to_string(i);
            outcome = "no_date";
        } else if (i % 11 == 0) {
            line = std::to_string(1800 + i % 90) + "年1月1日";
            outcome = "out_of_range";
        } else {
            line = std::string(i % 2 ? "女 " : "男 ") + std::to_string(year) + "年" + std::to_string(month) +
                   "月" + std::to_string(day) + "日" + std::to_string(hour) + "点";
            char birth[32];
            std::snprintf(birth, sizeof birth, "%04d-%02d-%02d %02d:00:00", year, month, day, hour);
            outcome = birth;
        }
        input += line + (i % 3 ? "\n" : "\r\n");
        expected.emplace_back(line, outcome);
    }
    for (const char* jobs : {"1", "2", "7"}) {
        SCOPED_TRACE(std::string("--jobs ") + jobs);
        const CliRun run = RunCli({"--json", "--jobs", jobs, "--now", NOW_ARG}, input);
        EXPECT_EQ(run.exitCode, 1);
        std::size_t begin = 0;
        std::size_t record = 0;
        for (std::size_t end; (end = run.out.find('\n', begin)) != std::string::npos; begin = end + 1, ++record) {
            if (record >= expected.size()) break;
            const auto json = nlohmann::json::parse(run.out.substr(begin, end - begin), nullptr, false);
            const auto& [line, outcome] = expected[record];
            const bool chart = outcome != "no_date" && outcome != "out_of_range";
            const bool same = json.value("input", "") == line &&
                              (chart ? json["birth"].value("text", "") == outcome : json.value("outcome", "") == outcome);
            if (!same) {
                ADD_FAILURE() << "record " << record << " is not line " << record << "'s: " << json.dump();
                break;
            }
        }
        EXPECT_EQ(record, expected.size());
    }
}

TEST(TavrinCli, JsonLines) {
    const nlohmann::json example = nlohmann::json::parse(R"({
        "input": "张三 男 1992年12月3日19点", "outcome": "chart", "chart": true, "message": null,
        "birth": {"text": "1992-12-03 19:00:00", "year": 1992, "month": 12, "day": 3,
                  "hour": 19, "minute": 0, "second": 0},
        "gender": "male", "terms": "formula", "now": "2026-12-17 12:00:00",
        "lunar": {"year": 1992, "month": 11, "day": 10, "leap": false, "leapMonthOfYear": 0,
                  "yearText": "壬申年", "monthText": "十一", "dayText": "初十"},
        "pillars": {"year": {"text": "壬申", "index": 8}, "month": {"text": "辛亥", "index": 47},
                    "day": {"text": "癸丑", "index": 49}, "hour": {"text": "壬戌", "index": 58}},
        "voidBranches": "寅卯",
        "boundaryTerms": [{"name": "立冬", "moment": "1992-11-07 11:59", "momentToSecond": "1992-11-07 11:59:00"},
                          {"name": "大雪", "moment": "1992-12-07 04:50", "momentToSecond": "1992-12-07 04:50:00"}],
        "monthTerms": [{"name": "大雪", "moment": "1992-12-07 04:50", "momentToSecond": "1992-12-07 04:50:00"},
                       {"name": "冬至", "moment": "1992-12-21 22:51", "momentToSecond": "1992-12-21 22:51:00"}],
        "luckStart": {"years": 1, "months": 1, "days": 19, "hours": 4},
        "luckPillars": [{"pillar": "壬子", "age": 1}, {"pillar": "癸丑", "age": 11},
                        {"pillar": "甲寅", "age": 21}, {"pillar": "乙卯", "age": 31},
                        {"pillar": "丙辰", "age": 41}, {"pillar": "丁巳", "age": 51},
                        {"pillar": "戊午", "age": 61}, {"pillar": "己未", "age": 71}],
        "currentLuck": 3})");
    nlohmann::json unmarked = example;
    unmarked["now"] = "1980-01-01 00:00:00";
    unmarked["currentLuck"] = nullptr;
    nlohmann::json female = example;
    female["input"] = "李四 女 1992年12月3日19点";
    female["gender"] = "female";  // the birth is the same moment
    female["luckStart"] = {{"years", 8}, {"months", 9}, {"days", 5}, {"hours", 2}};
    female["luckPillars"] = nlohmann::json::parse(R"([
        {"pillar": "庚戌", "age": 8}, {"pillar": "己酉", "age": 18}, {"pillar": "戊申", "age": 28},
        {"pillar": "丁未", "age": 38}, {"pillar": "丙午", "age": 48}, {"pillar": "乙巳", "age": 58},
        {"pillar": "甲辰", "age": 68}, {"pillar": "癸卯", "age": 78}])");
    female["currentLuck"] = 2;
    const nlohmann::json noDate = nlohmann::json::parse(R"({
        "input": "abc\ufffd", "outcome": "no_date", "chart": false, "message": "输入日期格式不合法,请重新输入!",
        "birth": null, "gender": null, "terms": "formula", "now": null, "lunar": null, "pillars": null,
        "voidBranches": null, "boundaryTerms": null, "monthTerms": null, "luckStart": null,
        "luckPillars": null, "currentLuck": null})");
    // A line that is neither UTF-8 nor GB18030 is not read: no input, a message.
    nlohmann::json notText = noDate;
    notText["input"] = nullptr;
    notText["outcome"] = "not_text";
    notText["message"] = NOT_TEXT;
    nlohmann::json outOfRange = noDate;
    outOfRange["input"] = "1850年1月1日 女";
    outOfRange["outcome"] = "out_of_range";
    outOfRange["message"] = OUT_OF_RANGE;
    outOfRange["birth"] = {{"text", "1850-01-01 00:00:00"}, {"year", 1850}, {"month", 1}, {"day", 1},
                           {"hour", 0}, {"minute", 0}, {"second", 0}};
    outOfRange["gender"] = "female";
    // --terms precise: the table's terms to the second, and the start of luck to 大雪 at 04:44:11.
    nlohmann::json precise = example;
    precise["terms"] = "precise";
    precise["boundaryTerms"] = nlohmann::json::parse(R"([
        {"name": "立冬", "moment": "1992-11-07 11:57", "momentToSecond": "1992-11-07 11:57:01"},
        {"name": "大雪", "moment": "1992-12-07 04:44", "momentToSecond": "1992-12-07 04:44:11"}])");
    precise["monthTerms"] = nlohmann::json::parse(R"([
        {"name": "大雪", "moment": "1992-12-07 04:44", "momentToSecond": "1992-12-07 04:44:11"},
        {"name": "冬至", "moment": "1992-12-21 22:43", "momentToSecond": "1992-12-21 22:43:13"}])");
    precise["luckStart"] = {{"years", 1}, {"months", 1}, {"days", 18}, {"hours", 16}};
    nlohmann::json preciseNoDate = noDate;
    preciseNoDate["input"] = "abc";
    preciseNoDate["terms"] = "precise";
    // --place 成都 --warnings: the hour of the solar time, every step of the correction, and
    // no warning (18:06 by the Sun is no boundary). 成都's seat lies at 104.117°E: 63.532
    // minutes behind; the Sun runs 10 min 3 s fast that evening.
    nlohmann::json chengdu = example;
    chengdu["pillars"]["hour"] = {{"text", "辛酉"}, {"index", 57}};
    chengdu["correction"] = nlohmann::json::parse(R"({
        "place": {"name": "成都市", "fullName": "四川省成都市", "displayName": "四川成都", "province": "四川省",
                  "longitude": 104.117, "latitude": 30.5982, "mainland": true},
        "longitude": 104.117, "summerTimeRule": true, "summerTime": "outside", "summerTimeApplied": false, "zone": "Asia/Shanghai", "utcOffsetMinutes": 480,
        "standardTime": {"text": "1992-12-03 19:00:00", "year": 1992, "month": 12, "day": 3,
                         "hour": 19, "minute": 0, "second": 0},
        "meanOffsetMinutes": -63.532, "equationOfTimeMinutes": 10.0576,
        "meanSolarTime": {"text": "1992-12-03 17:56:28", "year": 1992, "month": 12, "day": 3,
                          "hour": 17, "minute": 56, "second": 28},
        "trueSolarTime": {"text": "1992-12-03 18:06:31", "year": 1992, "month": 12, "day": 3,
                          "hour": 18, "minute": 6, "second": 31}})");
    chengdu["warnings"] = nlohmann::json::array();
    nlohmann::json chengduNoDate = noDate;
    chengduNoDate["input"] = "abc";
    chengduNoDate["correction"] = nullptr;
    chengduNoDate["warnings"] = nullptr;

    struct JsonRow {
        const char* note;
        std::vector<std::string> args;
        std::string input;
        std::vector<nlohmann::json> records;
        int exitCode;
    };
    const JsonRow rows[] = {
        {"one line from words", {"--json", "--now", NOW_ARG, EXAMPLE_LINE}, "", {example}, 0},
        {"no current luck pillar", {"--json", "--now", "1980-01-01 00:00:00", EXAMPLE_LINE}, "", {unmarked}, 0},
        {"a batch, one object per line",
         {"--json", "--now", NOW_ARG}, EXAMPLE_LINE + "\nabc\xff\r\n1850年1月1日 女\n李四 女 1992年12月3日19点\n",
         {example, notText, outOfRange, female}, 1},
        {"precise terms", {"--json", "--terms", "precise", "--now", NOW_ARG}, EXAMPLE_LINE + "\nabc\n",
         {precise, preciseNoDate}, 1},
        {"a place and warnings", {"--json", "--place", "成都", "--warnings", "--now", NOW_ARG},
         EXAMPLE_LINE + "\nabc\n", {chengdu, chengduNoDate}, 1},
    };
    for (const JsonRow& row : rows) {
        SCOPED_TRACE(row.note);
        const CliRun run = RunCli(row.args, row.input);
        EXPECT_EQ(run.exitCode, row.exitCode);
        std::vector<nlohmann::json> records;
        size_t begin = 0;
        for (size_t end; (end = run.out.find('\n', begin)) != std::string::npos; begin = end + 1)
            records.push_back(nlohmann::json::parse(run.out.substr(begin, end - begin), nullptr, false));
        EXPECT_EQ(begin, run.out.size()) << "output ends with a line end";
        EXPECT_EQ(records, row.records);
    }
}

// Summer time in the record: the skipped hour's message with the reading taken apart, the
// repeated hour charted on its first pass with the warning naming the second.
// --sheet: the report, then the sheet (its whole text is the report room's golden); without
// a chart the record is the message alone; in a batch the records keep their order and their
// empty line.
// --window: every chart of the window with its span, worked out by hand (1992-12-03 is a 癸丑
// day, its hours from 壬子; from 23:00 the 子 hour of 甲寅, from 甲子), in text and in JSON
// records; windows that give none say why and end with status 1; bad moments are refused.
TEST(TavrinCli, WindowOfTime) {
    const std::string evening =
        "时间范围：1992-12-03 19:00至1992-12-03 23:30，共3种命盘：\n"
        "1992-12-03 19:00–20:59 戌时：壬申 辛亥 癸丑 壬戌\n"
        "1992-12-03 21:00–22:59 亥时：壬申 辛亥 癸丑 癸亥\n"
        "1992-12-03 23:00–23:30 子时：壬申 辛亥 甲寅 甲子\n"
        "\n";
    const std::string window = R"("window":{"start":"1992-12-03 19:00:00","end":"1992-12-03 23:30:00"})";
    RunRows({
        {"the evening", {"--window", "1992-12-03 19:00", "1992-12-03 23:30"}, "", evening, 0, false},
        {"same-day 子 hour: 23:00 stays on 癸丑, from 壬子", {"--zi-hour", "same-day", "--window", "1992-12-03 22:30", "1992-12-03 23:10"}, "",
         "时间范围：1992-12-03 22:30至1992-12-03 23:10，共2种命盘：\n"
         "1992-12-03 22:30–22:59 亥时：壬申 辛亥 癸丑 癸亥\n"
         "1992-12-03 23:00–23:10 子时：壬申 辛亥 癸丑 壬子\n\n", 0, false},
        {"the end before the start", {"--window", "1992-12-03 19:00", "1992-12-03 18:00"}, "",
         "时间范围不合法(结束早于开始或日期不合法),请重新输入!\n\n", 1, false},
        {"too long", {"--window", "1992-01-01", "1992-12-31"}, "", "时间范围超过31天,请缩小范围!\n\n", 1, false},
        {"JSON: one record a chart", {"--json", "--window", "1992-12-03 19:00", "1992-12-03 21:30"}, "",
         "{" + window.substr(0, window.size() - 10) + "21:30:00\"}" +
             R"(,"outcome":"chart","index":0,"count":2,"from":"1992-12-03 19:00","to":"1992-12-03 20:59","hour":"戌时","pillars":{"year":"壬申","month":"辛亥","day":"癸丑","hour":"壬戌"}})" "\n"
         "{" + window.substr(0, window.size() - 10) + "21:30:00\"}" +
             R"(,"outcome":"chart","index":1,"count":2,"from":"1992-12-03 21:00","to":"1992-12-03 21:30","hour":"亥时","pillars":{"year":"壬申","month":"辛亥","day":"癸丑","hour":"癸亥"}})" "\n",
         0, false},
        {"JSON: a window without charts", {"--json", "--window", "1900-01-01 00:00", "1900-01-01 02:00"}, "",
         R"({"window":{"start":"1900-01-01 00:00:00","end":"1900-01-01 02:00:00"},"outcome":"out_of_range","message":"日期超出范围,仅支持1900年1月31日至2050年12月31日之间的日期!"})" "\n",
         1, false},
        {"a line's evening alone: 18:00 to 23:59", {"--now", NOW_ARG, "1992年12月3日晚上 男"}, "",
         "时间范围：1992-12-03 18:00至1992-12-03 23:59，共4种命盘：\n"
         "1992-12-03 18:00–18:59 酉时：壬申 辛亥 癸丑 辛酉\n"
         "1992-12-03 19:00–20:59 戌时：壬申 辛亥 癸丑 壬戌\n"
         "1992-12-03 21:00–22:59 亥时：壬申 辛亥 癸丑 癸亥\n"
         "1992-12-03 23:00–23:59 子时：壬申 辛亥 甲寅 甲子\n\n", 0, false},
        {"JSON: a line's range across double hours, to its last minute",
         {"--json", "--now", NOW_ARG, "1992年12月3日 晚上7点到10点"}, "",
         "{" + window.substr(0, window.size() - 10) + "21:59:00\"}" +
             R"(,"outcome":"chart","index":0,"count":2,"from":"1992-12-03 19:00","to":"1992-12-03 20:59","hour":"戌时","pillars":{"year":"壬申","month":"辛亥","day":"癸丑","hour":"壬戌"}})" "\n"
         "{" + window.substr(0, window.size() - 10) + "21:59:00\"}" +
             R"(,"outcome":"chart","index":1,"count":2,"from":"1992-12-03 21:00","to":"1992-12-03 21:59","hour":"亥时","pillars":{"year":"壬申","month":"辛亥","day":"癸丑","hour":"癸亥"}})" "\n",
         0, false},
        {"one moment missing", {"--window", "1992-12-03 19:00"}, "", "", 2, true},
        {"a moment that is none", {"--window", "1992-12-03 19", "1992-12-03 23:30"}, "", "", 2, true},
        {"not with words", {"--window", "1992-12-03 19:00", "1992-12-03 23:30", EXAMPLE_LINE}, "", "", 2, true},
        {"not with CSV", {"--csv", "--window", "1992-12-03 19:00", "1992-12-03 23:30"}, "", "", 2, true},
    });
}

// --all-matches: after the report, every date of the four pillars from 1900 to 2050, the
// latest first; in JSON the record's "allMatches". 壬申 辛亥 癸丑 壬戌 falls on no other date
// in the span: 1932's 辛亥 month (立冬 to 大雪) holds no 癸丑 day, nor does 2052 lie in it.
TEST(TavrinCli, AllMatchesOfFourPillars) {
    const CliRun text = RunCli({"--now", NOW_ARG, "--all-matches", EXAMPLE_LINE}, "");
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_EQ(text.out, REPORT_EXAMPLE + "同样四柱的日期(1900年至2050年,近者在前)：\n1992-12-03 19:00\n\n");
    // 庚午 辛巳 甲子 丙寅: 1930-05-14 03:00 (a 甲子 day in 1930's 巳 month); 1990's 巳 month
    // (1990-05-06 .. 06-05) holds no 甲子 day.
    const CliRun search = RunCli({"--now", NOW_ARG, "--all-matches", "--json", "庚午年辛巳月甲子日丙寅时"}, "");
    EXPECT_NE(search.out.find(R"(,"allMatches":["1930-05-14 03:00"]})"), std::string::npos) << search.out;
    const CliRun none = RunCli({"--now", NOW_ARG, "--all-matches", "--json", "不是日期"}, "");
    EXPECT_NE(none.out.find(R"(,"allMatches":null})"), std::string::npos) << none.out;
    EXPECT_EQ(RunCli({"--csv", "--all-matches", EXAMPLE_LINE}, "").exitCode, 2);
}

// --unknown-hour: three pillars, the hour column "？", the luck from noon. From 1992-12-03
// 12:00 to 大雪 12-07 04:50 are 3 d 16 h 50 min, 5330 minutes: 1 year 2 months 24 days 4 hours;
// the luck starts 1994-02-27 16:00, so on 2026-12-17 the fourth step holds.
TEST(TavrinCli, UnknownHour) {
    const std::string report =
        "公历：1992年12月3日（时辰不详）\n"
        "农历：壬申年十一初十\n"
        "\n"
        "乾造　壬　辛　癸　？　　（寅卯空）\n"
        "　　　申　亥　丑　？　　青禾" TAVRIN_CREDIT_URL "\n"
        "\n"
        "立冬：1992-11-07 11:59　大雪：1992-12-07 04:50　\n"
        "1年2月24日上运\n"
        "\n"
        "年龄：　 1　11　21　 [31] 　41　51　61　71　\n"
        "大运：　壬　癸　甲　［乙］　丙　丁　戊　己　\n"
        "　　　　子　丑　寅　［卯］　辰　巳　午　未　\n"
        "\n";
    RunRows({
        {"a date alone", {"--now", NOW_ARG, "--unknown-hour", "张三 男 1992年12月3日"}, "", report, 0, false},
        {"the line's hour is not used", {"--now", NOW_ARG, "--unknown-hour", EXAMPLE_LINE}, "", report, 0, false},
        {"the line says so itself", {"--now", NOW_ARG, "张三 男 1992年12月3日 时辰不详"}, "", report, 0, false},
        {"in other words", {"--now", NOW_ARG, "张三 男 1992年12月3日 不知道几点"}, "", report, 0, false},
        {"no sheet, said in one line", {"--now", NOW_ARG, "--unknown-hour", "--sheet", EXAMPLE_LINE}, "",
         report + "时辰不详，未排详表（详表需要时柱）。\n\n", 0, false},
    });
    const CliRun json = RunCli({"--now", NOW_ARG, "--unknown-hour", "--json", EXAMPLE_LINE}, "");
    EXPECT_NE(json.out.find(R"("day":{"text":"癸丑","index":49},"hour":null})"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find(R"("luckStart":{"years":1,"months":2,"days":24,"hours":4})"), std::string::npos);
    EXPECT_NE(json.out.find(R"(,"hourKnown":false})"), std::string::npos);
    EXPECT_NE(RunCli({"--now", NOW_ARG, "--json", "男 1992-12-03 时辰不详"}, "").out.find(R"("hour":null},)"), std::string::npos)
        << "the line's word alone";
    EXPECT_NE(RunCli({"--now", NOW_ARG, "--unknown-hour", "--json", "不是日期"}, "").out.find(R"(,"hourKnown":null})"),
              std::string::npos);
}

TEST(TavrinCli, SheetAfterTheReport) {
    const CliRun run = RunCli({"--now", NOW_ARG, "--sheet", EXAMPLE_LINE}, "");
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.out.rfind(REPORT_EXAMPLE + "命盘详表\n　　　　　年柱　　　月柱　　　日柱　　　时柱\n"
                                             "主星　　　劫财　　　偏印　　　日主　　　劫财\n", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("\n＊乙卯　2024-2033 　  33　  31　2024-01-22　食神　乙食　　　　　长生　大溪水\n"), std::string::npos);
    EXPECT_EQ(run.out.substr(run.out.size() - 5), "印\n\n");
    EXPECT_EQ(run.out.find('\r'), std::string::npos);

    const CliRun crlf = RunCli({"--now", NOW_ARG, "--sheet", "--crlf", EXAMPLE_LINE}, "");
    EXPECT_EQ(crlf.out, WithCrLf(run.out));

    const CliRun message = RunCli({"--now", NOW_ARG, "--sheet", "abc"}, "");
    EXPECT_EQ(message.out, NO_DATE + "\n");

    std::string input, expected;
    for (int i = 0; i < 40; ++i) {
        const std::string line = i % 5 == 0 ? "abc" : "女 " + std::to_string(1950 + i) + "年3月" + std::to_string(1 + i % 28) + "日";
        input += line + "\n";
        expected += RunCli({"--now", NOW_ARG, "--sheet", line}, "").out + (i % 5 == 0 ? "\n" : "");
    }
    for (const char* jobs : {"1", "3"}) {
        SCOPED_TRACE(std::string("--jobs ") + jobs);
        EXPECT_EQ(RunCli({"--now", NOW_ARG, "--sheet", "--jobs", jobs}, input).out, expected);
    }
}

// --json --sheet: the record as without --sheet, then "sheet"; null for a line without a chart.
TEST(TavrinCli, JsonSheet) {
    const CliRun plain = RunCli({"--now", NOW_ARG, "--json", EXAMPLE_LINE}, "");
    const CliRun sheet = RunCli({"--now", NOW_ARG, "--json", "--sheet", EXAMPLE_LINE}, "");
    auto record = nlohmann::ordered_json::parse(sheet.out);
    ASSERT_TRUE(record.contains("sheet"));
    EXPECT_EQ(record["sheet"]["pillars"][2]["tenGod"], "日主");
    EXPECT_EQ(record["sheet"]["luck"][3]["pillar"], "乙卯");
    EXPECT_EQ(record["sheet"]["months"][0]["pillar"], "庚寅");
    record.erase("sheet");
    EXPECT_EQ(record.dump() + "\n", plain.out);

    const CliRun none = RunCli({"--now", NOW_ARG, "--json", "--sheet", "abc"}, "");
    const auto noChart = nlohmann::ordered_json::parse(none.out);
    EXPECT_TRUE(noChart.at("sheet").is_null());
}

// A birth abroad, by --place in English and by --tz through a link's name: the correction
// names the zone and its offset at the birth (New York's summer time, UTC−4), the report its
// clock.
TEST(TavrinCli, JsonOfABirthAbroad) {
    struct Row {
        std::vector<std::string> args;
        const char* correction;  // the keys held
        const char* note;
    };
    const Row rows[] = {
        {{"--place", "New York"},
         R"({"zone": "America/New_York", "utcOffsetMinutes": -240, "summerTimeRule": true, "summerTime": "inside",
             "summerTimeApplied": false, "longitude": -74.0064,
             "standardTime": {"text": "1990-05-01 20:00:00", "year": 1990, "month": 5, "day": 1, "hour": 20,
                              "minute": 0, "second": 0}})",
         "a city"},
        {{"--tz", "US/Eastern"},
         R"({"zone": "America/New_York", "utcOffsetMinutes": -240, "summerTimeRule": true, "summerTime": "inside",
             "summerTimeApplied": false, "longitude": null,
             "standardTime": {"text": "1990-05-01 20:00:00", "year": 1990, "month": 5, "day": 1, "hour": 20,
                              "minute": 0, "second": 0}})",
         "a zone by an old name"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        std::vector<std::string> args = {"--json", "--now", NOW_ARG};
        args.insert(args.end(), r.args.begin(), r.args.end());
        args.push_back("1990年5月1日8点");
        const CliRun run = RunCli(args, "");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const auto record = nlohmann::json::parse(run.out, nullptr, false);
        ASSERT_TRUE(record.is_object()) << run.out;
        const auto want = nlohmann::json::parse(r.correction);
        for (const auto& [key, value] : want.items()) EXPECT_EQ(record["correction"][key], value) << key;
        EXPECT_EQ(record["birth"]["text"], "1990-05-01 08:00:00") << "the reading as written";
    }
}

TEST(TavrinCli, JsonOfSummerTime) {
    const CliRun run = RunCli({"--json", "--china-dst", "--warnings", "--now", NOW_ARG},
                              "1988年4月17日2点30分\n1988年9月11日1点30分\n");
    EXPECT_EQ(run.exitCode, 1);
    const size_t lineEnd = run.out.find('\n');
    ASSERT_NE(lineEnd, std::string::npos);
    const auto skipped = nlohmann::json::parse(run.out.substr(0, lineEnd), nullptr, false);
    const auto repeated = nlohmann::json::parse(run.out.substr(lineEnd + 1), nullptr, false);
    EXPECT_EQ(skipped["outcome"], "skipped_hour");
    EXPECT_EQ(skipped["message"], SKIPPED_1988);
    EXPECT_EQ(skipped["correction"], nlohmann::json::parse(R"({
        "place": null, "longitude": null, "summerTimeRule": true, "summerTime": "skipped_hour",
        "summerTimeApplied": false, "zone": "Asia/Shanghai", "utcOffsetMinutes": 480, "standardTime": null, "meanOffsetMinutes": null,
        "equationOfTimeMinutes": null, "meanSolarTime": null, "trueSolarTime": null})"));
    EXPECT_EQ(skipped["warnings"], nullptr);
    EXPECT_EQ(repeated["birth"]["text"], "1988-09-11 01:30:00") << "the reading";
    EXPECT_EQ(repeated["pillars"]["hour"]["text"], "甲子");
    EXPECT_EQ(repeated["correction"]["summerTime"], "repeated_hour");
    EXPECT_EQ(repeated["correction"]["summerTimeApplied"], true);
    EXPECT_EQ(repeated["correction"]["standardTime"]["text"], "1988-09-11 00:30:00");
    EXPECT_EQ(repeated["warnings"], nlohmann::json::parse(R"([{
        "kind": "repeated_hour",
        "text": "夏令时结束当天1时至2时出现两次，本盘按第一次（夏令时）：时柱甲子，若是第二次（标准时）则为乙丑",
        "moment": "1988-09-11 01:30:00", "term": null,
        "pillars": [{"pillar": "hour", "charted": "甲子", "other": "乙丑"}]}])"));
}

// 1992-12-03 23:30: a 癸丑 day before a 甲寅 day. Only a school other than the default names
// itself in the record, so that a record without the option stays as it was.
TEST(TavrinCli, ZiHourSchools) {
    const struct Row {
        std::vector<std::string> options;
        const char* day;
        const char* hour;
        nlohmann::json school;
        const char* note;
    } rows[] = {
        {{}, "甲寅", "甲子", nullptr, "the default: the day turns at 23:00"},
        {{"--zi-hour", "next-day"}, "甲寅", "甲子", nullptr, "the default named"},
        {{"--zi-hour", "same-day"}, "癸丑", "壬子", "same-day", "day and hour stay"},
        {{"--zi-hour=split"}, "癸丑", "甲子", "split", "the day stays, the hour turns"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        std::vector<std::string> args = r.options;
        for (const char* a : {"--json", "--now", NOW_ARG.c_str(), "1992年12月3日23点30分"}) args.emplace_back(a);
        const CliRun run = RunCli(args, "");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const auto record = nlohmann::json::parse(run.out, nullptr, false);
        EXPECT_EQ(record["pillars"]["day"]["text"], r.day);
        EXPECT_EQ(record["pillars"]["hour"]["text"], r.hour);
        EXPECT_EQ(record.contains("ziHour") ? record["ziHour"] : nlohmann::json(nullptr), r.school);
    }
    const CliRun text = RunCli({"--zi-hour", "split", "--now", NOW_ARG, "张三 男 1992年12月3日23点30分"}, "");
    EXPECT_NE(text.out.find("乾造　壬　辛　癸　甲"), std::string::npos) << text.out;
}

TEST(TavrinCli, BatchAnswersBeforeTheInputEnds) {
    CCliSession session({"--now", NOW_ARG});
    ASSERT_TRUE(session.Started());
    // Each record must arrive while the input is still open; a program that held its output
    // back until the end of the input would time out here.
    const std::string first = NO_DATE + "\n\n";
    session.Write("abc\n");
    EXPECT_EQ(session.ReadAtLeast(first.size(), 20000), first);
    const std::string both = first + REPORT_EXAMPLE;
    session.Write(EXAMPLE_LINE + "\n");
    EXPECT_EQ(session.ReadAtLeast(both.size(), 20000), both);
    EXPECT_EQ(session.Finish(), 1);
}

}  // namespace
}  // namespace tavrin

namespace tavrin {
namespace {

// With --json, --explain adds "reading": the parts of the line as the text lists them.
TEST(TavrinCli, ExplainAddsTheReadingToTheRecord) {
    const CliRun run = RunCli({"--json", "--explain", "--now", NOW_ARG}, "张三 女 1992年12月3日晚上7点 体重6斤6两\n");
    const nlohmann::json record = nlohmann::json::parse(run.out);
    const nlohmann::json expected = nlohmann::json::parse(R"([
        {"text": "女", "role": "gender", "value": "女"},
        {"text": "1992年12月3日", "role": "date", "value": "日期（公历）"},
        {"text": "晚上7点", "role": "time", "value": "19:00"},
        {"text": "体重6斤6两", "role": "quantity", "value": "不用（体重）"}
    ])");
    EXPECT_EQ(record["reading"], expected);
    const CliRun plain = RunCli({"--json", "--now", NOW_ARG}, "张三 女 1992年12月3日晚上7点 体重6斤6两\n");
    EXPECT_FALSE(nlohmann::json::parse(plain.out).contains("reading")) << "only --explain adds the key";
}

}  // namespace
}  // namespace tavrin
