#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/QueryFlow.h"
#include "app/cli/CsvInput.h"
#include "base/Utf.h"
#include "tests/app/CliRunner.h"

namespace tavrin {
namespace {

const std::string NOW_ARG = "2026-12-17 12:00:00";
const std::string EXAMPLE_LINE = "张三 男 1992年12月3日19点";

const std::string HEADER =
    "input,outcome,message,birth,gender,lunarYear,lunarMonth,lunarDay,lunarLeap,lunarText,"
    "yearPillar,monthPillar,dayPillar,hourPillar,voidBranches,termBefore,termBeforeMoment,termAfter,"
    "termAfterMoment,luckStartYears,luckStartMonths,luckStartDays,luckStartHours,"
    "luck1,luck2,luck3,luck4,luck5,luck6,luck7,luck8,currentLuck,currentLuckPillar\r\n";
// The chart's fields after the input, as the report of the example has them with the clock
// at NOW: 乾造 壬申 辛亥 癸丑 壬戌, 立冬 and 大雪, luck from 1 year 1 month 19 days (4 hours),
// 乙卯 current.
const std::string EXAMPLE_FIELDS =
    ",chart,,1992-12-03 19:00:00,male,1992,11,10,false,壬申年十一初十,壬申,辛亥,癸丑,壬戌,寅卯,"
    "立冬,1992-11-07 11:59:00,大雪,1992-12-07 04:50:00,1,1,19,4,"
    "壬子,癸丑,甲寅,乙卯,丙辰,丁巳,戊午,己未,3,乙卯\r\n";
// The 28 empty fields from lunarYear on of a row without a chart.
const std::string NO_CHART = std::string(28, ',') + "\r\n";
const std::string NO_DATE_FIELDS = ",no_date,\"输入日期格式不合法,请重新输入!\",," + NO_CHART;
const std::string BOM = "\xEF\xBB\xBF";
const std::string OPEN_QUOTE_FIELDS = ",open_quote,\"CSV字段的引号未闭合,无法处理此行!\",," + NO_CHART;
const std::string TOO_MANY_FIELDS = ",too_many_fields,\"CSV行超过1000列,无法处理!\",," + NO_CHART;

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

struct Row {
    const char* note;
    std::vector<std::string> args;
    std::string input;
    std::string out;
    int exitCode;
};

void RunRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        const CliRun run = RunCli(row.args, row.input);
        EXPECT_EQ(run.exitCode, row.exitCode);
        EXPECT_EQ(run.out, row.out);
        if (row.exitCode == 2) {
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        } else {
            EXPECT_EQ(run.err, "");
        }
    }
}

TEST(TavrinCliCsv, WholeRows) {
    const std::string female =
        "李四 女 1992年12月3日19点,chart,,1992-12-03 19:00:00,female,1992,11,10,false,壬申年十一初十,"
        "壬申,辛亥,癸丑,壬戌,寅卯,立冬,1992-11-07 11:59:00,大雪,1992-12-07 04:50:00,8,9,5,2,"
        "庚戌,己酉,戊申,丁未,丙午,乙巳,甲辰,癸卯,2,戊申\r\n";
    const std::string outOfRange = "1850年1月1日 女,out_of_range,"
                                   "\"日期超出范围,仅支持1900年1月31日至2050年12月31日之间的日期!\","
                                   "1850-01-01 00:00:00,female" + NO_CHART;
    RunRows({
        {"one line from words", {"--csv", "--now", NOW_ARG, EXAMPLE_LINE}, "",
         HEADER + EXAMPLE_LINE + EXAMPLE_FIELDS, 0},
        {"a batch: a chart, a message, out of range, a female chart", {"--csv", "--now", NOW_ARG},
         EXAMPLE_LINE + "\nabc\r\n1850年1月1日 女\n李四 女 1992年12月3日19点\n",
         HEADER + EXAMPLE_LINE + EXAMPLE_FIELDS + "abc" + NO_DATE_FIELDS + outOfRange + female, 1},
        {"--bom first", {"--bom", "--now", NOW_ARG, "--csv"}, "abc\n", BOM + HEADER + "abc" + NO_DATE_FIELDS, 1},
        {"no input: the header alone", {"--csv"}, "", HEADER, 0},
        {"no current luck pillar", {"--csv", "--now", "1980-01-01 00:00:00", EXAMPLE_LINE}, "",
         HEADER + EXAMPLE_LINE + Replaced(EXAMPLE_FIELDS, ",3,乙卯\r\n", ",,\r\n"), 0},
        {"quotes and commas of the input quoted, its quotes doubled", {"--csv", "--now", NOW_ARG},
         "张三, \"男\" 1992年12月3日19点\n", HEADER + "\"张三, \"\"男\"\" 1992年12月3日19点\"" + EXAMPLE_FIELDS, 0},
    });
}

// 1984's leap month follows the tenth and began on 1984-11-23: 1984-12-03 is its eleventh day.
TEST(TavrinCliCsv, ALeapMonth) {
    const CliRun run = RunCli({"--csv", "--now", NOW_ARG, "1984年12月3日"}, "");
    ASSERT_EQ(run.out.rfind(HEADER, 0), 0u);
    std::vector<std::string> fields;
    SplitCsvFields(std::string_view(run.out).substr(HEADER.size(), run.out.size() - HEADER.size() - 2), fields);
    ASSERT_EQ(fields.size(), 33u);
    EXPECT_EQ(std::vector<std::string>(fields.begin() + 5, fields.begin() + 10),
              (std::vector<std::string>{"1984", "10", "11", "true", "甲子年闰十月十一"}));
}

// The example's sheet by the classic rules, day master 癸: 壬 劫财, 辛 偏印; 申 hides 庚壬戊
// (正印 劫财 正官), 亥 壬甲 (劫财 伤官), 丑 己癸辛 (七杀 比肩 偏印), 戌 戊辛丁 (正官 偏印 偏财);
// nayin 剑锋金 钗钏金 桑柘木 大海水; 胎元 壬寅 (辛+1, 亥+3), 胎息 戊子 (戊癸, 子丑); 命宫: 亥 10 and
// 戌 9 from 寅, 26 − 19 = 7, 申 with 戊 by 五虎遁 from 壬; 身宫: 10 + 11 − 12 = 9, 戌 with 庚.
TEST(TavrinCliCsv, TheSheetsColumns) {
    const std::string sheetHeader =
        ",yearTenGod,yearHiddenStems,yearHiddenTenGods,yearNayin,monthTenGod,monthHiddenStems,monthHiddenTenGods,"
        "monthNayin,dayTenGod,dayHiddenStems,dayHiddenTenGods,dayNayin,hourTenGod,hourHiddenStems,hourHiddenTenGods,"
        "hourNayin,taiYuan,taiXi,mingGong,shenGong\r\n";
    const std::string sheet = ",劫财,庚壬戊,正印 劫财 正官,剑锋金,偏印,壬甲,劫财 伤官,钗钏金,日主,己癸辛,七杀 比肩 偏印,"
                              "桑柘木,劫财,戊辛丁,正官 偏印 偏财,大海水,壬寅,戊子,戊申,庚戌\r\n";
    const auto withSheet = [](const std::string& row, const std::string& fields) {
        return row.substr(0, row.size() - 2) + fields;
    };
    RunRows({
        {"a chart and a message with --sheet", {"--csv", "--sheet", "--now", NOW_ARG}, EXAMPLE_LINE + "\nabc\n",
         withSheet(HEADER, sheetHeader) + EXAMPLE_LINE + withSheet(EXAMPLE_FIELDS, sheet) + "abc" +
             withSheet(NO_DATE_FIELDS, std::string(20, ',') + "\r\n"),
         1},
        {"--column with --sheet", {"--column", "1", "--sheet", "--now", NOW_ARG}, "出生\n" + EXAMPLE_LINE + "\n",
         "出生" + withSheet(HEADER.substr(HEADER.find(',')), sheetHeader) + EXAMPLE_LINE +
             withSheet(EXAMPLE_FIELDS, sheet),
         0},
    });
}

TEST(TavrinCliCsv, BadOptions) {
    RunRows({
        {"--csv with --json", {"--csv", "--json", EXAMPLE_LINE}, "", "", 2},
        {"--bom without --csv", {"--bom", EXAMPLE_LINE}, "", "", 2},
        {"--column with --json", {"--column", "2", "--json"}, "a,b\n", "", 2},
        {"--column 0", {"--column", "0"}, "a,b\n", "", 2},
        {"--column not a number", {"--column=second"}, "a,b\n", "", 2},
        {"--column without a value", {"--column"}, "a,b\n", "", 2},
        {"--column with words", {"--column", "1", EXAMPLE_LINE}, "", "", 2},
    });
    const CliRun help = RunCli({"--help"}, "");
    for (const char* option : {"--csv", "--bom", "--column"}) {
        EXPECT_NE(help.out.find(std::string("\n  ") + option + " "), std::string::npos) << option;
    }
    EXPECT_NE(help.out.find("spreadsheet on Windows"), std::string::npos) << "--bom says why";
}

TEST(TavrinCliCsv, RowsKeepTheInputOrderOnAnyNumberOfThreads) {
    std::string input;
    std::vector<std::string> births;  // the birth field each row must have, empty for a message
    for (int i = 0; i < 3000; ++i) {
        const int year = 1901 + i % 149;
        const int month = 1 + i % 12;
        const int day = 1 + i % 28;
        if (i % 7 == 0) {
            input += "line " + std::to_string(i) + "\n";
            births.emplace_back();
            continue;
        }
        input += std::to_string(year) + "年" + std::to_string(month) + "月" + std::to_string(day) + "日" +
                 std::to_string(i % 24) + "点\r\n";
        char birth[32];
        std::snprintf(birth, sizeof birth, "%04d-%02d-%02d %02d:00:00", year, month, day, i % 24);
        births.emplace_back(birth);
    }
    for (const char* jobs : {"1", "2", "7"}) {
        SCOPED_TRACE(std::string("--jobs ") + jobs);
        const CliRun run = RunCli({"--csv", "--jobs", jobs, "--now", NOW_ARG}, input);
        EXPECT_EQ(run.exitCode, 1);
        ASSERT_EQ(run.out.rfind(HEADER, 0), 0u);
        size_t begin = HEADER.size();
        size_t row = 0;
        std::vector<std::string> fields;
        // A record ends at the first CR LF outside quotes: a message's naming line is inside its field.
        const auto recordEnd = [&](size_t from) {
            bool quoted = false;
            for (size_t i = from; i + 1 < run.out.size(); ++i) {
                if (run.out[i] == '"') quoted = !quoted;
                if (!quoted && run.out[i] == '\r' && run.out[i + 1] == '\n') return i;
            }
            return std::string::npos;
        };
        for (size_t end; (end = recordEnd(begin)) != std::string::npos; begin = end + 2, ++row) {
            if (row >= births.size()) break;
            SplitCsvFields(std::string_view(run.out).substr(begin, end - begin), fields);
            if (fields.size() != 33 || fields[3] != births[row]) {
                ADD_FAILURE() << "row " << row << " is not line " << row << "'s: " << run.out.substr(begin, end - begin);
                break;
            }
        }
        EXPECT_EQ(row, births.size());
        EXPECT_EQ(begin, run.out.size());
    }
}

// A client list as a spreadsheet saves it: a byte order mark, quoted fields with commas,
// doubled quotes and line breaks of every kind inside, a row shorter than the header.
TEST(TavrinCliCsv, ColumnRoundTripsAClientList) {
    const std::string clients = BOM +
        "客户,出生,\"备注, 电话\"\r\n"
        "\"张 \"\"老三\"\"\"," + EXAMPLE_LINE + ",\"第一行\n第二行\"\r\n"
        "\"王五\",abc,\"a\r\nb, \"\"c\"\"\rd\"\r\n"
        "赵六\r\n"
        "钱七,\"" + EXAMPLE_LINE + "\",\r\n"
        ",,\n";
    const std::string header = "客户,\"备注, 电话\",出生" + HEADER.substr(HEADER.find(',', 0));
    const std::string expected = header +
        "\"张 \"\"老三\"\"\",\"第一行\n第二行\"," + EXAMPLE_LINE + EXAMPLE_FIELDS +
        "王五,\"a\r\nb, \"\"c\"\"\rd\",abc" + NO_DATE_FIELDS +
        "赵六,," + NO_DATE_FIELDS +
        "钱七,," + EXAMPLE_LINE + EXAMPLE_FIELDS +
        ",," + NO_DATE_FIELDS;
    for (const char* jobs : {"1", "4"}) {
        SCOPED_TRACE(std::string("--jobs ") + jobs);
        const CliRun run = RunCli({"--column", "2", "--jobs", jobs, "--now", NOW_ARG}, clients);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, expected);
        EXPECT_EQ(run.err, "");
    }
    RunRows({
        {"--bom with --column", {"--column=1", "--bom", "--now", NOW_ARG}, "出生\n" + EXAMPLE_LINE + "\n",
         BOM + "出生" + HEADER.substr(HEADER.find(',')) + EXAMPLE_LINE + EXAMPLE_FIELDS, 0},
        {"a column beyond every field: all passed through, the birth line empty", {"--column", "3", "--now", NOW_ARG},
         "a,b\nx,y\n", "a,b," + HEADER + "x,y," + NO_DATE_FIELDS, 1},
        {"no input: the chart's header alone", {"--column", "2"}, "", HEADER, 0},
        {"a quote left open to the end of the input: its line is reported, the next read again",
         {"--column", "1", "--now", NOW_ARG}, "h\n\"abc\nxyz\n",
         "h" + HEADER.substr(HEADER.find(',')) + "\"\"\"abc\"" + OPEN_QUOTE_FIELDS + "xyz" + NO_DATE_FIELDS, 1},
    });
}

TEST(TavrinCliCsv, AStrayQuoteIsReportedAndTheRowsAfterItAreRead) {
    // A quoted field may hold line breaks, up to 100 lines of them; one still open after
    // that, or at the end, is taken for a stray quote.
    std::string hundred = "\"";  // a field of 100 lines: x, then 98 times y, then z
    hundred += "x\n";
    for (int i = 2; i < 100; ++i) hundred += "y\n";
    hundred += "z\"";
    std::string hundredOne = "\"x\n";  // and of 101: x, 99 times y, z
    for (int i = 2; i <= 100; ++i) hundredOne += "y\n";
    hundredOne += "z\"";
    std::string afterStray;  // the lines after the first read again as rows: y passed, no birth line
    for (int i = 2; i <= 100; ++i) afterStray += "y," + NO_DATE_FIELDS;
    afterStray += "\"z\"\"\"," + NO_DATE_FIELDS;
    const std::string header = "a,b" + HEADER.substr(HEADER.find(','));
    RunRows({
        {"a stray quote in the middle: the rows after it are charted", {"--column", "2", "--now", NOW_ARG},
         "a,b\n1,\"oops\n2," + EXAMPLE_LINE + "\r\n3,x\n",
         header + ",\"1,\"\"oops\"" + OPEN_QUOTE_FIELDS + "2," + EXAMPLE_LINE + EXAMPLE_FIELDS + "3,x" + NO_DATE_FIELDS, 1},
        {"the input field holds the line reported, its other fields pass", {"--column", "1", "--now", NOW_ARG},
         "h\nx\"y,\"z\n", "h" + HEADER.substr(HEADER.find(',')) + "\"x\"\"y,\"\"z\"" + OPEN_QUOTE_FIELDS, 1},
        {"a field of 100 lines is one field", {"--column", "2", "--now", NOW_ARG}, "a,b\nx," + hundred + "\n",
         header + "x,\"" + hundred.substr(1, hundred.size() - 2) + "\"" + NO_DATE_FIELDS, 1},
        {"a field of 101 lines is a stray quote", {"--column", "2", "--now", NOW_ARG}, "a,b\nw," + hundredOne + "\n",
         header + ",\"w,\"\"x\"" + OPEN_QUOTE_FIELDS + afterStray, 1},
        {"a header with an open quote: its first line is the header", {"--column", "1", "--now", NOW_ARG},
         "\"h\nx\n", "h" + HEADER.substr(HEADER.find(',')) + "x" + NO_DATE_FIELDS, 1},
    });
}

TEST(TavrinCliCsv, TheColumnsAreBounded) {
    // 1,000 fields a record at most: a row of more is a message; a header of more ends the
    // run before it writes anything, since every row would be padded to its width.
    const std::string thousand(999, ',');
    const std::string thousandOne(1000, ',');
    const std::string wideHeader = "h" + thousand;
    RunRows({
        {"1,000 fields in a row", {"--column", "1", "--now", NOW_ARG}, "h\n" + thousand + "\n",
         "h" + HEADER.substr(HEADER.find(',')) + thousand + "," + NO_DATE_FIELDS.substr(1), 1},
        {"1,001 fields in a row: a message padded to the header", {"--column", "1", "--now", NOW_ARG},
         "h,x\n" + thousandOne + "\n" + EXAMPLE_LINE + "\n",
         "x,h" + HEADER.substr(HEADER.find(',')) + "," + TOO_MANY_FIELDS + "," + EXAMPLE_LINE + EXAMPLE_FIELDS, 1},
        {"a header of 1,000 fields", {"--column", "1"}, wideHeader + "\n",
         thousand + "h" + HEADER.substr(HEADER.find(',')), 0},
        {"a header of 1,001 fields", {"--column", "1"}, wideHeader + ",\n" + EXAMPLE_LINE + "\n", "", 2},
    });
}

TEST(TavrinCliCsv, AHeaderOfAQuarterMillionFieldsUnderAMemoryLimit) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
    // 262,144 commas and 20,000 short rows, 722 KB: padded to the header's width they made
    // 5.2 GB of output at 2.6 GB of memory, and under a limit the run ended with nothing
    // written. Now it ends at once with one line on standard error.
    std::string input(262144, ',');
    input += "\n";
    for (int i = 0; i < 20000; ++i) input += "a,b\n";
    const CliStreams limited{CliInput::CLI_INPUT_FILE, CliOutput::CLI_OUTPUT_FILE, 120000};
    for (const char* jobs : {"1", "4"}) {
        SCOPED_TRACE(std::string("--jobs ") + jobs);
        const CliStreamRun run = RunCliWith({"--column", "1", "--jobs", jobs}, input, limited);
        EXPECT_EQ(run.run.exitCode, 2);
        EXPECT_EQ(run.run.out, "");
        EXPECT_EQ(run.run.err, "tavrin-cli: --column: the header row has more than 1000 fields\n");
    }
#endif
}

TEST(TavrinCliCsv, FieldsASpreadsheetWouldTakeForFormulasAreGuarded) {
    const struct GuardRow {
        std::string field;
        std::string guarded;
        const char* note;
    } rows[] = {
        {"=1+2", "'=1+2", "an equals sign"},
        {"+86 10 1234", "'+86 10 1234", "a plus sign"},
        {"-5", "'-5", "a minus sign"},
        {"@SUM(A1)", "'@SUM(A1)", "an at sign"},
        {"\tx", "'\tx", "a tab"},
        {"\"\rx\"", "\"'\rx\"", "a CR, quoted"},
        {"a\x01" "b\x7F", "a\xE2\x90\x81" "b\xE2\x90\xA1", "control characters as their pictures"},
        {"a=b", "a=b", "a sign inside is nothing"},
        {"张三", "张三", "plain text"},
    };
    for (const GuardRow& row : rows) {
        SCOPED_TRACE(row.note);
        const CliRun passed = RunCli({"--column", "2", "--now", NOW_ARG}, "a,b\n" + row.field + ",x\n");
        EXPECT_EQ(passed.out, "a,b" + HEADER.substr(HEADER.find(',')) + row.guarded + ",x" + NO_DATE_FIELDS);
        const CliRun raw = RunCli({"--column", "2", "--csv-raw", "--now", NOW_ARG}, "a,b\n" + row.field + ",x\n");
        EXPECT_EQ(raw.out, "a,b" + HEADER.substr(HEADER.find(',')) + row.field + ",x" + NO_DATE_FIELDS)
            << "--csv-raw: as it came";
    }
    RunRows({
        {"the input column of --csv", {"--csv", "--now", NOW_ARG}, "=HYPERLINK(\"x\")\n",
         HEADER + "\"'=HYPERLINK(\"\"x\"\")\"" + NO_DATE_FIELDS, 1},
        {"--csv-raw keeps GB18030 as it came", {"--csv-raw", "--now", NOW_ARG}, "\xD5\xC5\xC8\xFD\n",
         HEADER + "\xD5\xC5\xC8\xFD" + NO_DATE_FIELDS, 1},
        {"and passes its fields so", {"--column", "2", "--csv-raw", "--now", NOW_ARG}, "a,b\n\xC4\xD0,\xD5\xC5\xC8\xFD\n",
         "a,b" + HEADER.substr(HEADER.find(',')) + "\xC4\xD0,\xD5\xC5\xC8\xFD" + NO_DATE_FIELDS, 1},
        {"without it they are UTF-8", {"--column", "2", "--now", NOW_ARG}, "a,b\n\xC4\xD0,\xD5\xC5\xC8\xFD\n",
         "a,b" + HEADER.substr(HEADER.find(',')) + "男,张三" + NO_DATE_FIELDS, 1},
        {"the header's fields too", {"--column", "2", "--now", NOW_ARG}, "=a,b\n", "'=a,b" + HEADER.substr(HEADER.find(',')), 0},
    });
}

TEST(TavrinCliCsv, TheFirstFailedWriteStopsTheRun) {
    std::string input;
    for (int i = 0; i < 20000; ++i) input += EXAMPLE_LINE + "\n";
    for (const CliOutput output : {CliOutput::CLI_OUTPUT_FULL, CliOutput::CLI_OUTPUT_CLOSED_PIPE}) {
        for (const char* jobs : {"1", "3"}) {
            SCOPED_TRACE(std::string("--jobs ") + jobs);
            const CliStreamRun run =
                RunCliWith({"--csv", "--jobs", jobs}, input, {CliInput::CLI_INPUT_FILE, output, 0});
            EXPECT_EQ(run.run.exitCode, 2);
            EXPECT_EQ(std::count(run.run.err.begin(), run.run.err.end(), '\n'), 1) << run.run.err;
        }
    }
}

TEST(TavrinCliCsv, ALineBeyondMemoryIsARowAndTheNextLinesToo) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
    const std::string huge(size_t{16} << 20, 'x');
    const CliStreams limited{CliInput::CLI_INPUT_FILE, CliOutput::CLI_OUTPUT_FILE, 40000};
    const CliStreamRun run = RunCliWith({"--csv", "--jobs", "1", "--now", NOW_ARG},
                                        EXAMPLE_LINE + "\n" + huge + "\n" + EXAMPLE_LINE + "\n", limited);
    EXPECT_EQ(run.run.exitCode, 2);
    EXPECT_EQ(run.run.out, HEADER + EXAMPLE_LINE + EXAMPLE_FIELDS + ",no_memory,\"内存不足,无法处理此行!\",," +
                               NO_CHART + EXAMPLE_LINE + EXAMPLE_FIELDS);
    // With --column the row keeps the header's width.
    const CliStreamRun column = RunCliWith({"--column", "2", "--jobs", "1", "--now", NOW_ARG},
                                           "a,b\nx," + huge + "\n", limited);
    EXPECT_EQ(column.run.exitCode, 2);
    EXPECT_EQ(column.run.out, "a,b" + HEADER.substr(HEADER.find(',')) + ",,no_memory,\"内存不足,无法处理此行!\",," +
                                  NO_CHART);
#endif
}

}  // namespace
}  // namespace tavrin
