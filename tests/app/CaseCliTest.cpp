// tavrin-cli cases as a user runs it, and the library through a kill, a second writer, a full
// disk and a read-only folder.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "app/cli/CaseExchange.h"
#include "tests/app/CliRunner.h"

extern char** environ;

namespace tavrin {
namespace {

namespace fs = std::filesystem;

const std::string NOW = "2026-12-17 12:00:00";

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The shell command that runs the program with args (under the emulator when one is set).
std::string CliShellCommand(const std::vector<std::string>& args) {
    std::string command;
    const char* emulator = std::getenv("TAVRIN_CLI_EMULATOR");
    if (emulator != nullptr && *emulator != '\0') command = Quote(emulator) + " ";
    command += Quote(CliPath());
    for (const std::string& arg : args) command += " " + Quote(arg);
    return command;
}

pid_t SpawnShell(const std::string& command) {
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return -1;
    return pid;
}

int WaitExit(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int64_t CountCases(const std::string& path, std::string* integrity = nullptr) {
    sqlite3* db = nullptr;
    int64_t count = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM cases", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            count = sqlite3_column_int64(stmt, 0);
        }
        sqlite3_finalize(stmt);
        if (integrity != nullptr && sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            *integrity = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return count;
}

// count cases in the export's JSON Lines, ids from firstId, each with notesBytes of notes.
std::string CaseLines(size_t count, int64_t firstId, size_t notesBytes) {
    std::string lines;
    for (size_t i = 0; i < count; ++i) {
        CaseRecord r;
        r.id = firstId + static_cast<int64_t>(i);
        r.line = "张三 男 1992年12月3日19点";
        r.name = "案例" + std::to_string(r.id);
        r.gender = "male";
        r.birth = "1992-12-03 19:00:00";
        r.pillars = "壬申年 辛亥月 癸丑日 壬戌时";
        r.notes = std::string(notesBytes, 'n');
        r.tags = {"批" + std::to_string(i % 7)};
        r.created = r.changed = "2026-01-02 03:04:05";
        AppendCaseJsonLine(lines, r);
    }
    return lines;
}

class CasesCli : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("tavrin-cases-cli-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        library = (folder / "cases.sqlite").string();
    }
    void TearDown() override {
        if (mounted) umount2(mountPoint.c_str(), MNT_DETACH);
        fs::remove_all(folder);
    }

    CliRun Cases(std::vector<std::string> args, const std::string& input = "") {
        args.insert(args.begin(), {"cases", "--cases", library, "--now", NOW});
        return RunCli(args, input);
    }

    // A tmpfs of sizeKiB at folder/name (root only); false when it cannot be mounted.
    bool MountTmpfs(const std::string& name, int sizeKiB, bool readOnly) {
        mountPoint = (folder / name).string();
        fs::create_directories(mountPoint);
        const std::string options = "size=" + std::to_string(sizeKiB) + "k";
        mounted = mount("tmpfs", mountPoint.c_str(), "tmpfs", readOnly ? MS_RDONLY : 0, options.c_str()) == 0;
        return mounted;
    }

    fs::path folder;
    std::string library;
    std::string mountPoint;
    bool mounted = false;
};

TEST_F(CasesCli, CommandsAsAUserRunsThem) {
    const std::string line = "张三 男 1992年12月3日19点";
    const CliRun chart = RunCli({"--now", NOW, line}, "");
    ASSERT_EQ(chart.exitCode, 0);
    struct Row {
        const char* note;
        std::vector<std::string> args;
        int exitCode;
        std::string out;  // expected standard output; "*" for not compared
    };
    const std::string stamp = "2026-12-17 12:00:00";
    const Row rows[] = {
        {"add with a note and tags", {"add", line, "--note", "事业顺", "--tag", "客户", "--tag", "2024"}, 0, "1\t张三\n"},
        {"add with a name of its own", {"add", "--name", "李 四", "女", "1990年5月1日"}, 0, "2\t李 四\n"},
        {"add a line without a chart", {"add", "abc"}, 1, "输入日期格式不合法,请重新输入!\n"},
        {"list", {"list"}, 0,
         "1\t张三\tmale\t1992-12-03 19:00:00\t壬申年 辛亥月 癸丑日 壬戌时\t客户,2024\t" + stamp + "\n"
         "2\t李 四\tfemale\t1990-05-01 00:00:00\t庚午年 庚辰月 丙寅日 戊子时\t\t" + stamp + "\n"},
        {"find a day pillar", {"find", "癸丑日"}, 0,
         "1\t张三\tmale\t1992-12-03 19:00:00\t壬申年 辛亥月 癸丑日 壬戌时\t客户,2024\t" + stamp + "\n"},
        {"find nothing", {"find", "甲子日"}, 1, ""},
        {"show", {"show", "1"}, 0, "案例 1 张三\n" + chart.out + "标签: 客户,2024\n备注:\n事业顺\n"},
        {"note", {"note", "2", "'; DROP TABLE cases; --"}, 0, ""},
        {"find by the note", {"find", "DROP TABLE"}, 0,
         "2\t李 四\tfemale\t1990-05-01 00:00:00\t庚午年 庚辰月 丙寅日 戊子时\t\t" + stamp + "\n"},
        {"tag", {"tag", "2", "家人"}, 0, ""},
        {"delete", {"delete", "1"}, 0, ""},
        {"delete again", {"delete", "1"}, 1, ""},
        {"show a deleted case", {"show", "1"}, 1, ""},
        {"list after", {"list"}, 0, "2\t李 四\tfemale\t1990-05-01 00:00:00\t庚午年 庚辰月 丙寅日 戊子时\t家人\t" + stamp + "\n"},
        {"a bad case number", {"show", "x1"}, 2, ""},
        {"an unknown command", {"frobnicate"}, 2, ""},
        {"a bad tag", {"add", line, "--tag", "a,b"}, 2, ""},
        {"an option it does not know", {"list", "--jobs", "2"}, 2, ""},
        {"no command", {}, 2, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        const CliRun run = Cases(row.args);
        EXPECT_EQ(run.exitCode, row.exitCode) << run.err;
        if (row.out != "*") {
            EXPECT_EQ(run.out, row.out);
        }
    }
}

TEST_F(CasesCli, HelpNamesEveryCommand) {
    const CliRun help = RunCli({"cases", "--help"}, "");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("用法 Usage: tavrin-cli cases [--cases FILE] [--json] COMMAND ...\n", 0), 0u);
    for (const char* command : {"add", "list", "find", "show", "note", "tag", "delete", "export", "import", "backup"}) {
        EXPECT_NE(help.out.find(std::string("\n  ") + command + " "), std::string::npos) << command;
    }
    EXPECT_FALSE(fs::exists(library)) << "help opens no library";
}

TEST_F(CasesCli, ExportAndImportRoundTripEveryField) {
    std::string hostile = CaseLines(3, 1, 10);
    // NUL, quotes, a comma in the name, CR LF in the notes, 1 MiB notes, a longitude.
    hostile += R"({"birth":"","changed":"2026-02-03 04:05:06","created":"2025-01-01 00:00:00","gender":"female","id":9,)"
               R"("line":"a\u0000b \"q\", 'x'","name":"O'Brien, \"Jr\"","notes":"1\r\n2\u0000 ; DROP TABLE cases;",)"
               R"("options":{"chinaSummerTime":true,"linePlace":false,"longitude":-73.25,"place":"四川省成都市",)"
               R"("placeSummerTime":false,"terms":"precise","ziHour":"split"},"pillars":"","place":"四川成都",)"
               R"("tags":["客户","'; --"]})" "\n";
    hostile += R"({"birth":"","changed":"","created":"","gender":"male","id":10,"line":"","name":"","notes":")" +
               std::string(1 << 20, 'z') +
               R"(","options":{"chinaSummerTime":false,"linePlace":true,"longitude":null,"place":"",)"
               R"("placeSummerTime":true,"terms":"formula","ziHour":"next-day"},"pillars":"","place":"","tags":[]})" "\n";
    ASSERT_EQ(Cases({"import"}, hostile).exitCode, 0);
    const CliRun json = Cases({"export"});
    ASSERT_EQ(json.exitCode, 0);
    EXPECT_TRUE(json.out == hostile) << "the export is not what was imported";
    const CliRun csv = Cases({"export", "--csv"});
    ASSERT_EQ(csv.exitCode, 0);
    for (const char* format : {"JSON Lines", "CSV"}) {
        SCOPED_TRACE(format);
        const std::string other = (folder / (std::string(format) + ".sqlite")).string();
        const std::vector<std::string> base = {"cases", "--cases", other};
        const CliRun imported = RunCli({"cases", "--cases", other, "import"}, format[0] == 'C' ? csv.out : json.out);
        EXPECT_EQ(imported.exitCode, 0) << imported.err;
        EXPECT_EQ(imported.out, "imported 5 case(s)\n");
        const CliRun back = RunCli({"cases", "--cases", other, "export"}, "");
        EXPECT_TRUE(back.out == hostile) << "the cases came back changed";
    }
    const CliRun refused = Cases({"import"}, "{\"id\":1}\n");
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(Cases({"export"}).out.size(), json.out.size()) << "a refused import stores nothing";
}

TEST_F(CasesCli, AKillDuringAnImportLosesNoStoredCase) {
    const std::string input = CaseLines(10000, 1, 8000);
    const fs::path inputPath = folder / "import.jsonl";
    std::ofstream(inputPath, std::ios::binary) << input;
    ASSERT_EQ(Cases({"list"}).exitCode, 0);  // the library exists, so that it can be watched
    const pid_t pid = SpawnShell("exec " + CliShellCommand({"cases", "--cases", library, "import"}) + " <" +
                                 Quote(inputPath.string()) + " >/dev/null 2>&1");
    ASSERT_GT(pid, 0);
    // Watched through the program, as a second user would: the first cases listed show the
    // import under way.
    for (int i = 0; i < 2000 && Cases({"list"}).out.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(pid, SIGKILL);
    EXPECT_EQ(WaitExit(pid), -1) << "the import ended before the kill";
    std::string integrity;
    const int64_t stored = CountCases(library, &integrity);
    EXPECT_EQ(integrity, "ok");
    EXPECT_GT(stored, 0);
    EXPECT_LT(stored, 10000) << "the import ended before the kill";
    // Every case stored is whole: its export line is its line of the input.
    const CliRun exported = Cases({"export"});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_TRUE(input.compare(0, exported.out.size(), exported.out) == 0) << "a stored case differs from its input";
    EXPECT_EQ(std::count(exported.out.begin(), exported.out.end(), '\n'), stored);
}

TEST_F(CasesCli, TwoProgramsWritingAtOnce) {
    const fs::path inputPath = folder / "import.jsonl";
    std::ofstream(inputPath, std::ios::binary) << CaseLines(3000, 1, 100);
    std::vector<pid_t> pids;
    for (int i = 0; i < 2; ++i) {
        pids.push_back(SpawnShell(CliShellCommand({"cases", "--cases", library, "import"}) + " <" +
                                  Quote(inputPath.string()) + " >/dev/null"));
    }
    // And a third adding cases one by one meanwhile.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Cases({"add", "张三 男 1992年12月3日19点"}).exitCode, 0);
    for (const pid_t pid : pids) EXPECT_EQ(WaitExit(pid), 0);
    std::string integrity;
    EXPECT_EQ(CountCases(library, &integrity), 6005);
    EXPECT_EQ(integrity, "ok");
}

TEST_F(CasesCli, AFullDiskLeavesTheLibraryAsItWas) {
    // A small tmpfs where the test may mount one (as root), filled up by another file; else a
    // file-size limit on the program (ulimit -f), which fails its writes as a full disk would.
    std::string limit;
    if (MountTmpfs("small", 1024, false)) {
        library = mountPoint + "/cases.sqlite";
    } else {
        limit = "ulimit -f 64 && trap '' XFSZ && ";
    }
    ASSERT_EQ(Cases({"add", "张三 男 1992年12月3日19点", "--note", "first"}).exitCode, 0);
    if (limit.empty()) {
        std::ofstream filler(mountPoint + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size())) {
        }
        filler.close();
        // Room for the library's shared-memory index (32 KiB), not for the new cases.
        fs::resize_file(mountPoint + "/filler", fs::file_size(mountPoint + "/filler") - 40 * 1024);
    }
    const fs::path inputPath = folder / "import.jsonl";
    std::ofstream(inputPath, std::ios::binary) << CaseLines(3000, 100, 1000);
    for (const char* command : {"import", "add"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> args = {"cases", "--cases", library, "--now", NOW, command};
        if (command == std::string("add")) args.insert(args.end(), {"张三 男 1992年12月3日19点", "--note", std::string(20000, 'x')});
        const pid_t pid = SpawnShell(limit + CliShellCommand(args) + " <" + Quote(inputPath.string()) + " >/dev/null 2>" +
                                     Quote((folder / "err").string()));
        EXPECT_EQ(WaitExit(pid), 2);
        const std::string err = FileText(folder / "err");
        if (limit.empty()) {
            EXPECT_NE(err.find("disk is full"), std::string::npos) << err;
        }
        const CliRun list = Cases({"list"});
        EXPECT_EQ(list.exitCode, 0) << list.err;
        EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 1) << "the library changed";
    }
    const CliRun show = Cases({"show", "1"});
    EXPECT_EQ(show.exitCode, 0) << show.err;
    EXPECT_NE(show.out.find("first"), std::string::npos);
    fs::remove(mountPoint + "/filler");
    std::string integrity;
    EXPECT_EQ(CountCases(library, &integrity), 1);
    EXPECT_EQ(integrity, "ok");
}

TEST_F(CasesCli, AReadOnlyFolderIsReportedNotCrashedOn) {
    std::string readOnly;
    if (MountTmpfs("ro", 64, true)) {
        readOnly = mountPoint;
    } else {
        readOnly = (folder / "ro").string();
        fs::create_directories(readOnly);
        chmod(readOnly.c_str(), 0555);
        if (access(readOnly.c_str(), W_OK) == 0) GTEST_SKIP() << "this user writes into any folder";
    }
    library = readOnly + "/cases.sqlite";
    const CliRun run = Cases({"add", "张三 男 1992年12月3日19点"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("cannot open the case library"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(library));
}

TEST_F(CasesCli, ANewerLibraryIsRefused) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(library.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA application_id=1417048686; CREATE TABLE cases(id INTEGER PRIMARY KEY); PRAGMA user_version=7",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const std::string before = FileText(library);
    const CliRun run = Cases({"list"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("newer version"), std::string::npos) << run.err;
    EXPECT_TRUE(FileText(library) == before);
}

}  // namespace
}  // namespace tavrin
