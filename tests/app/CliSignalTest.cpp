// tavrin-cli at the edges of its batch: stopped by a signal, short of threads.
#include <algorithm>
#include <atomic>
#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/cli/LineReader.h"
#include "tests/app/CliRunner.h"

namespace tavrin {
namespace {

const std::string NOW_ARG = "2026-12-17 12:00:00";

// Lines of every outcome, each record some hundred bytes, so that a few thousand of them fill
// any pipe many times over while their input fits in one.
std::string VariedLines(size_t count) {
    const std::vector<std::string> kinds = {
        "张三 男 1992年12月3日19点", "李四 女 农历1990年闰五月初一 8点", "abc", "19921203",
        "庚午年辛巳月甲子日丙寅时", "1850年1月1日",
    };
    std::string text;
    for (size_t i = 0; i < count; ++i) text += kinds[i % kinds.size()] + "\n";
    return text;
}

// The whole lines of a prefix of the input: what a program that read that prefix has read.
std::string WholeLines(const std::string& prefix) {
    const size_t lastEnd = prefix.rfind('\n');
    return lastEnd == std::string::npos ? std::string() : prefix.substr(0, lastEnd + 1);
}

TEST(TavrinCliSignal, AStoppedBatchAnswersEveryLineItReadInWholeRecords) {
    // 1,200 lines (30 KB) fit in the input pipe; their records (over 400 KB) keep the program
    // waiting on its output, which the test reads slowly. A last line without its end is no
    // line yet and gets no record.
    const std::string input = VariedLines(1200) + "张三 男 1992年";
    struct Row {
        const char* note;
        int signal;
        std::vector<std::string> args;
        bool waitingForInput;  // signalled after every record came: the program waits to read
    };
    const Row rows[] = {
        {"SIGINT, a thread per processor, writing", SIGINT, {"--now", NOW_ARG}, false},
        {"SIGTERM, one thread, writing", SIGTERM, {"--jobs", "1", "--now", NOW_ARG}, false},
        {"SIGHUP, JSON on 4 threads, writing", SIGHUP, {"--json", "--jobs", "4", "--now", NOW_ARG}, false},
        {"SIGINT, waiting for input", SIGINT, {"--now", NOW_ARG}, true},
        {"SIGTERM, one thread, waiting for input", SIGTERM, {"--jobs", "1", "--now", NOW_ARG}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        const CliRun whole = RunCli(row.args, WholeLines(input));
        CCliSession session(row.args);
        ASSERT_TRUE(session.Started());
        session.Write(input);
        // The first records show that the handlers are in place.
        const size_t before = row.waitingForInput ? whole.out.size() : 4096;
        ASSERT_GE(session.ReadAtLeast(before, 20000).size(), before);
        session.Signal(row.signal);
        const std::string out = session.ReadSlowlyToEnd();
        EXPECT_EQ(session.Finish(), 128 + row.signal);
        const std::string unread = session.UnreadInput();
        ASSERT_LE(unread.size(), input.size());
        const std::string read = WholeLines(input.substr(0, input.size() - unread.size()));
        // Every line read has its record, whole, in order, and nothing else is written.
        const CliRun expected = RunCli(row.args, read);
        EXPECT_EQ(out.size(), expected.out.size());
        EXPECT_TRUE(out == expected.out) << "the output differs from the records of the lines read";
    }
}

TEST(TavrinCliSignal, ASecondSignalEndsAtOnce) {
    // Nobody reads the output after its first block: the records of the lines read cannot all
    // be written, and only the second signal ends the wait, by its own default action.
    CCliSession session({"--now", NOW_ARG});
    ASSERT_TRUE(session.Started());
    session.Write(VariedLines(1200));
    ASSERT_GE(session.ReadAtLeast(1, 20000).size(), 1u);
    session.Signal(SIGINT);
    session.Signal(SIGTERM);
    EXPECT_EQ(session.Finish(), -1);
    EXPECT_TRUE(session.EndSignal() == SIGINT || session.EndSignal() == SIGTERM) << session.EndSignal();
}

// A pipe holding content, read by a reader whose stop is raised after the first line.
struct StoppedRead {
    std::vector<std::string> lines;
    LineStatus last = LineStatus::LINE_READ;
    LineStatus again = LineStatus::LINE_READ;
};

StoppedRead ReadUntilStopped(const std::string& content, bool raiseBeforeAnyRead) {
    StoppedRead result;
    int data[2];
    int wake[2];
    if (pipe(data) != 0) return result;
    if (pipe(wake) != 0) return result;
    std::atomic<int> raised{0};
    // The input stays open: only the stop can end the reading.
    if (write(data[1], content.data(), content.size()) != static_cast<ssize_t>(content.size())) return result;
    CLineReader reader(data[0], CLineReader::DEFAULT_MAX_LINE_BYTES, ReadStop{&raised, wake[0]});
    auto raise = [&] {
        raised = SIGINT;
        const char byte = 1;
        EXPECT_EQ(write(wake[1], &byte, 1), 1);
    };
    if (raiseBeforeAnyRead) raise();
    std::string line;
    for (int i = 0; i < 10; ++i) {
        result.last = reader.Next(line, true);
        if (result.last != LineStatus::LINE_READ) break;
        result.lines.push_back(line);
        if (!raiseBeforeAnyRead && result.lines.size() == 1) raise();
    }
    result.again = reader.Next(line, true);
    for (const int fd : {data[0], data[1], wake[0], wake[1]}) close(fd);
    return result;
}

TEST(LineReader, AStopReturnsTheWholeLinesAlreadyReadAndNothingMore) {
    struct Row {
        const char* note;
        std::string content;
        bool raiseBeforeAnyRead;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"lines buffered with the first read are still returned", "a\nb\r\nc\n", false, {"a", "b", "c"}},
        {"a line without its end is dropped", "a\nb\nhalf", false, {"a", "b"}},
        {"a CR ends the last whole line", "a\rb\r", false, {"a", "b"}},
        {"raised before reading: nothing is read", "a\nb\n", true, {}},
        {"raised before reading an empty input that stays open", "", true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        const StoppedRead read = ReadUntilStopped(row.content, row.raiseBeforeAnyRead);
        EXPECT_EQ(read.lines, row.expected);
        EXPECT_EQ(read.last, LineStatus::LINE_STOPPED);
        EXPECT_EQ(read.again, LineStatus::LINE_STOPPED);
    }
}

TEST(TavrinCliThreads, ThreadsThatCannotStartLeaveEveryLineAnswered) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limits allow";
#else
    // 117 MB of address space hold the program and a few dozen threads of 1 MiB stacks, never
    // 256 of them; 59 MB hold only a few. Without the limit the same lines are the expectation.
    const std::string input = VariedLines(3000);
    struct Row {
        const char* note;
        std::vector<std::string> args;
        long addressSpaceKiB;
        bool someThreadsFail;
    };
    const Row rows[] = {
        {"a thread per processor under ulimit -v 120000", {"--now", NOW_ARG}, 120000, false},
        {"--jobs 256 under ulimit -v 120000", {"--jobs", "256", "--now", NOW_ARG}, 120000, true},
        {"--jobs 256 JSON under ulimit -v 120000", {"--json", "--jobs", "256", "--now", NOW_ARG}, 120000, true},
        {"--jobs 256 under ulimit -v 60000", {"--jobs", "256", "--now", NOW_ARG}, 60000, true},
        {"--jobs 64 under ulimit -v 45000: no room for threads", {"--jobs", "64", "--now", NOW_ARG}, 45000, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        const CliRun expected = RunCli(row.args, input);
        const CliStreamRun limited =
            RunCliWith(row.args, input, {CliInput::CLI_INPUT_FILE, CliOutput::CLI_OUTPUT_FILE, row.addressSpaceKiB});
        EXPECT_EQ(limited.run.exitCode, expected.exitCode);
        EXPECT_TRUE(limited.run.out == expected.out) << "the output differs from the run without a limit";
        // One line that says how many threads run, or none when all of them could start.
        if (row.someThreadsFail || !limited.run.err.empty()) {
            EXPECT_EQ(std::count(limited.run.err.begin(), limited.run.err.end(), '\n'), 1) << limited.run.err;
            EXPECT_NE(limited.run.err.find(" threads started ("), std::string::npos) << limited.run.err;
            EXPECT_NE(limited.run.err.find("every line is answered on "), std::string::npos) << limited.run.err;
        }
    }
#endif
}

}  // namespace
}  // namespace tavrin
