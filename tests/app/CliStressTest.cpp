// tavrin-cli under stress: failing output and input, odd line ends, lines beyond memory or the
// line limit, and its JSON checked against a JSON library.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/Utf.h"
#include "tests/app/CliRunner.h"

namespace tavrin {
namespace {

const std::string NOW_ARG = "2026-12-17 12:00:00";
const std::string EXAMPLE_LINE = "张三 男 1992年12月3日19点";
const std::string NO_DATE_LINE = "输入日期格式不合法,请重新输入!\n\n";

size_t LineCount(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

std::string Repeated(const std::string& line, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text += line;
    return text;
}

// What nlohmann::json writes for the same value: compact, UTF-8 kept, invalid input replaced.
std::string LibraryDump(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

TEST(TavrinCliStress, StopsAtTheFirstFailedWrite) {
    // 60,000 lines, far more than the output buffer holds: a program that kept working after the
    // first failed write would read all of them.
    const std::string input = Repeated(EXAMPLE_LINE + "\n", 60000);
    struct Row {
        const char* note;
        std::vector<std::string> args;
        CliOutput output;
    };
    const Row rows[] = {
        {"batch on /dev/full", {"--now", NOW_ARG}, CliOutput::CLI_OUTPUT_FULL},
        {"batch into a closed pipe, SIGPIPE ignored", {"--now", NOW_ARG}, CliOutput::CLI_OUTPUT_CLOSED_PIPE},
        {"JSON on /dev/full", {"--json", "--now", NOW_ARG}, CliOutput::CLI_OUTPUT_FULL},
        {"one thread on /dev/full", {"--jobs", "1", "--now", NOW_ARG}, CliOutput::CLI_OUTPUT_FULL},
        {"one line from words", {"--now", NOW_ARG, EXAMPLE_LINE}, CliOutput::CLI_OUTPUT_FULL},
        {"--help on /dev/full", {"--help"}, CliOutput::CLI_OUTPUT_FULL},
        {"--help into a closed pipe", {"--help"}, CliOutput::CLI_OUTPUT_CLOSED_PIPE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        const CliStreamRun result = RunCliWith(row.args, input, {CliInput::CLI_INPUT_FILE, row.output, 0});
        EXPECT_EQ(result.run.exitCode, 2);
        EXPECT_EQ(LineCount(result.run.err), 1u) << result.run.err;
        EXPECT_NE(result.run.err.find("writing the output failed"), std::string::npos) << result.run.err;
        EXPECT_LT(result.inputRead, static_cast<long long>(input.size() / 2));
    }
}

TEST(TavrinCliStress, AFileSizeLimitIsAFailedWriteAndLeavesWholeRecords) {
#if defined(_WIN32)
    GTEST_SKIP() << "no file size limit on Windows";
#else
    // ulimit -f 2000: 1,024,000 bytes. Past it a write failed with SIGXFSZ, which ended the
    // program with no word and a record cut in two at the end of the file.
    const std::string input = Repeated(EXAMPLE_LINE + "\n", 20000);
    constexpr long BLOCKS = 2000;
    struct Row {
        const char* note;
        std::vector<std::string> args;
        std::string recordEnd;
    };
    const Row rows[] = {
        {"text", {"--now", NOW_ARG}, "\n\n"},
        {"JSON", {"--json", "--now", NOW_ARG}, "}\n"},
        {"CSV on 4 threads", {"--csv", "--jobs", "4", "--now", NOW_ARG}, "\r\n"},
        {"CSV on 1 thread", {"--csv", "--jobs", "1", "--now", NOW_ARG}, "\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        const CliRun whole = RunCli(row.args, input);
        ASSERT_GT(whole.out.size(), static_cast<size_t>(BLOCKS * 512)) << "the output must pass the limit";
        CliStreams limited;
        limited.fileSizeBlocks = BLOCKS;
        const CliStreamRun cut = RunCliWith(row.args, input, limited);
        EXPECT_EQ(cut.run.exitCode, 2);
        EXPECT_EQ(cut.run.err, "tavrin-cli: writing the output failed: " + std::string(std::strerror(EFBIG)) + "\n");
        EXPECT_LE(cut.run.out.size(), static_cast<size_t>(BLOCKS * 512));
        EXPECT_FALSE(cut.run.out.empty()) << "what fitted was written";
        EXPECT_EQ(cut.run.out, whole.out.substr(0, cut.run.out.size())) << "the records in order";
        EXPECT_TRUE(cut.run.out.ends_with(row.recordEnd)) << "the last record whole";
    }
#endif
}

TEST(TavrinCliStress, EndlessInputEndsAtTheFirstFailedWrite) {
    std::string err;
    // 512 MB of input would take many seconds to chart; the program must have gone long before.
    EXPECT_EQ(RunCliOnEndlessInput({"--now", NOW_ARG}, EXAMPLE_LINE + "\n", size_t{512} << 20, err), 2);
    EXPECT_NE(err.find("writing the output failed"), std::string::npos) << err;
}

TEST(TavrinCliStress, ReadErrorsAreNoEndOfInput) {
    struct Row {
        const char* note;
        CliInput input;
    };
    const Row rows[] = {
        {"standard input closed", CliInput::CLI_INPUT_CLOSED},
        {"standard input a directory", CliInput::CLI_INPUT_DIRECTORY},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        const CliStreamRun result = RunCliWith({"--now", NOW_ARG}, "", {row.input, CliOutput::CLI_OUTPUT_FILE, 0});
        EXPECT_EQ(result.run.exitCode, 2);
        EXPECT_EQ(result.run.out, "");
        EXPECT_EQ(LineCount(result.run.err), 1u) << result.run.err;
        EXPECT_NE(result.run.err.find("reading standard input failed"), std::string::npos) << result.run.err;
    }
}

TEST(TavrinCliStress, NonBlockingInputIsWaitedFor) {
    // The program finds no data at each read: the input arrives line by line, after it asks.
    const std::vector<std::string> lines = {"abc", EXAMPLE_LINE, "19921203"};
    std::string expected;
    for (const std::string& line : lines) expected += RunCli({"--now", NOW_ARG}, line + "\n").out;
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--now", NOW_ARG},
                                                 std::vector<std::string>{"--jobs", "1", "--now", NOW_ARG}}) {
        SCOPED_TRACE(args.size() == 2 ? "a thread per processor" : "one thread");
        CCliSession session(args, true);
        ASSERT_TRUE(session.Started());
        std::string shown;
        for (const std::string& line : lines) {
            session.Write(line + "\n");
            shown = session.ReadAtLeast(shown.size() + 1, 20000);  // each answer before the next line
        }
        EXPECT_EQ(session.Finish(), 1);
        EXPECT_EQ(session.ReadAtLeast(expected.size(), 20000), expected);
    }
}

TEST(TavrinCliStress, EveryKindOfLineEnd) {
    // The records of the same lines ended by LF are the expectation.
    struct Row {
        const char* note;
        std::string input;
        std::string lfLines;
    };
    const std::string a = EXAMPLE_LINE;
    const std::string b = "1992年12月3日19点30分";
    const std::string c = "19921203";
    const Row rows[] = {
        {"lone CR (old Mac files)", a + "\r" + b + "\r" + c + "\r", a + "\n" + b + "\n" + c + "\n"},
        {"CR LF", a + "\r\n" + b + "\r\n" + c, a + "\n" + b + "\n" + c + "\n"},
        {"mixed", a + "\r" + b + "\n" + c + "\r\n", a + "\n" + b + "\n" + c + "\n"},
        {"CR CR is an empty line between", a + "\r\r" + c, a + "\n\n" + c + "\n"},
        {"LF CR is an empty line between", a + "\n\r" + c, a + "\n\n" + c + "\n"},
        {"a last CR ends the last line", a + "\r", a + "\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        const CliRun expected = RunCli({"--now", NOW_ARG}, row.lfLines);
        const CliRun run = RunCli({"--now", NOW_ARG}, row.input);
        EXPECT_EQ(run.exitCode, expected.exitCode);
        EXPECT_EQ(run.out, expected.out);
    }
}

TEST(TavrinCliStress, ANulByteIsReadAsAnUnreadableCharacter) {
    // …19点\0女 is a female birth: the NUL no longer ends the line's reading.
    const std::string line = std::string("1992年12月3日19点") + '\0' + "女";
    const CliRun female = RunCli({"--now", NOW_ARG}, "1992年12月3日19点 女\n");
    const CliRun run = RunCli({"--now", NOW_ARG}, line + "\n");
    EXPECT_EQ(run.out, female.out);
    const CliRun json = RunCli({"--json", "--now", NOW_ARG}, line + "\n");
    const nlohmann::json record = nlohmann::json::parse(json.out);
    EXPECT_EQ(record["input"], "1992年12月3日19点\xEF\xBF\xBD女");
    EXPECT_EQ(record["gender"], "female");
}

TEST(TavrinCliStress, ALunarYearOutsideTheTableIsOutOfRange) {
    const std::string outOfRange = "日期超出范围,仅支持1900年1月31日至2050年12月31日之间的日期!";
    const CliRun run = RunCli({"--now", NOW_ARG}, "农历1899年腊月初一\n农历2051年正月初一\n农历1899年十三月初一\n");
    EXPECT_EQ(run.out, outOfRange + "\n\n" + outOfRange + "\n\n" + "输入日期格式不合法,请重新输入!\n没有这一天：1899年十三月初一\n\n");
    EXPECT_EQ(run.exitCode, 1);
    const CliRun json = RunCli({"--json", "--now", NOW_ARG}, "农历1899年腊月初一 女\n");
    const nlohmann::json record = nlohmann::json::parse(json.out);
    EXPECT_EQ(record["outcome"], "out_of_range");
    EXPECT_EQ(record["message"], outOfRange);
    EXPECT_TRUE(record["birth"].is_null());  // no moment can be placed
}

TEST(TavrinCliStress, ALineBeyondMemoryIsAnsweredAndTheNextLinesToo) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
    // 40 MB of address space holds the program and ordinary lines, not a 16 MB line in UTF-16.
    const std::string huge(size_t{16} << 20, 'x');
    const std::string input = EXAMPLE_LINE + "\n" + huge + "\n19921203\n";
    const std::string ordinary = RunCli({"--now", NOW_ARG}, EXAMPLE_LINE + "\n").out;
    const std::string last = RunCli({"--now", NOW_ARG}, "19921203\n").out;
    const CliStreams limited{CliInput::CLI_INPUT_FILE, CliOutput::CLI_OUTPUT_FILE, 40000};
    const CliStreamRun text = RunCliWith({"--jobs", "1", "--now", NOW_ARG}, input, limited);
    EXPECT_EQ(text.run.exitCode, 2);
    EXPECT_EQ(text.run.out, ordinary + "内存不足,无法处理此行!\n\n" + last);
    EXPECT_EQ(LineCount(text.run.err), 1u) << text.run.err;

    const CliStreamRun json = RunCliWith({"--json", "--jobs", "1", "--now", NOW_ARG}, input, limited);
    EXPECT_EQ(json.run.exitCode, 2);
    ASSERT_EQ(LineCount(json.run.out), 3u);
    const size_t second = json.run.out.find('\n') + 1;
    const std::string failed = json.run.out.substr(second, json.run.out.find('\n', second) - second);
    const nlohmann::json record = nlohmann::json::parse(failed);
    EXPECT_EQ(record["outcome"], "no_memory");
    EXPECT_EQ(record["message"], "内存不足,无法处理此行!");
    EXPECT_TRUE(record["input"].is_null());
#endif
}

TEST(ChartJson, RecordsAsAJsonLibraryWritesThem) {
    // Byte for byte what nlohmann::json writes for the parsed record, key order included, over
    // every outcome and texts that need escaping.
    const std::vector<std::string> lines = {
        EXAMPLE_LINE, "李四 女 1992年12月3日19点", "农历1990年闰五月初一 8点", "庚午年辛巳月甲子日丙寅时",
        "1850年1月1日 女", "农历1899年腊月初一", "abc\"\\\t\x01\x1f\x7f", "\xff\xfe 1992年12月3日",
        "\xE2\x80\xA8 \xF0\x9F\x98\x80 1992-12-3 19:30", "11月3日", "",
        // Summer time, a birthplace in the line, an hour boundary with the other hour pillar.
        "王五 男 1988年6月1日12点", "1990年9月16日1点30分 四川成都", "1908年6月12日13点1分",
    };
    std::string input;
    for (const std::string& line : lines) input += line + "\n";
    struct Row {
        const char* note;
        std::vector<std::string> args;
    };
    const Row rows[] = {
        {"the clock of the example", {"--json", "--now", "2026-12-17 12:00:00"}},
        {"a clock before every luck period", {"--json", "--now", "1980-01-01 00:00:00"}},
        {"a place, summer time and the warnings: decimals and nested lists",
         {"--json", "--now", "2026-12-17 12:00:00", "--place", "新疆喀什", "--china-dst", "--warnings"}},
        {"a longitude west of Greenwich with precise terms",
         {"--json", "--now", "2026-12-17 12:00:00", "--longitude", "-0.1275", "--terms", "precise", "--warnings"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        const CliRun run = RunCli(row.args, input);
        size_t begin = 0;
        size_t records = 0;
        for (size_t end; (end = run.out.find('\n', begin)) != std::string::npos; begin = end + 1, ++records) {
            const std::string record = run.out.substr(begin, end - begin);
            EXPECT_EQ(record, LibraryDump(nlohmann::ordered_json::parse(record))) << "line " << records;
        }
        EXPECT_EQ(records, lines.size());
    }
}

}  // namespace
}  // namespace tavrin
