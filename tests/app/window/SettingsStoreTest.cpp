// What the window keeps between runs: the INI text, the settings in it and the files they
// live in (a broken one set aside), the history of lines, and the command line over them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#endif
#include <vector>

#include "app/window/IniFile.h"
#include "app/window/LineHistory.h"
#include "app/window/WindowOptions.h"
#include "app/window/WindowSettings.h"
#include "base/Utf.h"
#include "place/PlaceTable.h"

namespace tavrin {
namespace {

// A folder of the test's own, removed at the end.
class ScratchFolder : public testing::Test {
protected:
    ScratchFolder()
        : folder(std::filesystem::temp_directory_path() /
                 ("tavrin-settings-" + std::to_string(getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~ScratchFolder() override { std::filesystem::remove_all(folder); }

    std::string PathOf(const std::string& name) const { return (folder / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path folder;
};

std::string Entries(const CIniDocument& document) {
    std::string text;
    for (const IniEntry& e : document.Entries()) text += "[" + e.section + "]" + e.key + "=" + e.value + ";";
    return text;
}

TEST(IniFile, ReadsSectionsKeysAndValues) {
    const struct Row {
        const char* text;
        const char* entries;
        const char* note;
    } rows[] = {
        {"", "", "empty"},
        {"a = 1\n[s]\nb=2\n", "[]a=1;[s]b=2;", "a key before any section"},
        {"\xEF\xBB\xBF[s]\r\n  k  =  v w  \r\n", "[s]k=v w;", "byte order mark, CR LF, spaces around"},
        {"[s]\n; note\n# note\n\nk =\n", "[s]k=;", "comments, blank lines, an empty value"},
        {"[s]\nk = a=b\nk = c\n", "[s]k=c;", "'=' in a value; the last value of a key twice"},
        {"[ 地 ]\n名 = 四川成都", "[地]名=四川成都;", "UTF-8 names and values, no last line end"},
        {"[s]\nk =\r a\rb\n", "[s]k=ab;", "a lone CR inside a value is dropped, as the writer drops it"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const IniParseResult parsed = ParseIni(r.text);
        ASSERT_TRUE(parsed.document.has_value()) << parsed.error;
        EXPECT_EQ(Entries(*parsed.document), r.entries);
    }
}

TEST(IniFile, RefusesTextThatIsNoIniFile) {
    const struct Row {
        std::string text;
        int line;
        const char* note;
    } rows[] = {
        {"[s]\nwords without a sign\n", 2, "neither section nor key"},
        {"[s\n", 1, "an unclosed section"},
        {"[s]\n = v\n", 2, "a value without a key"},
        {"[s]\nk = \xFF\xFE\n", 2, "bytes that are not UTF-8"},
        {std::string("[s]\nk = a\0b\n", 12), 2, "a NUL byte"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const IniParseResult parsed = ParseIni(r.text);
        EXPECT_FALSE(parsed.document.has_value());
        EXPECT_EQ(parsed.errorLine, r.line);
        EXPECT_FALSE(parsed.error.empty());
    }
}

TEST(IniFile, WritesWhatItReadsBack) {
    CIniDocument document;
    document.Set("chart", "place", "四川成都");
    document.Set("window", "x", "-12");
    document.Set("chart", "terms", "precise");
    document.Set("input", "last", "张三\r\n男");
    EXPECT_EQ(FormatIni(document),
              "[chart]\nplace = 四川成都\nterms = precise\n\n[window]\nx = -12\n\n[input]\nlast = 张三男\n");
    const IniParseResult parsed = ParseIni(FormatIni(document));
    ASSERT_TRUE(parsed.document.has_value());
    EXPECT_EQ(Entries(*parsed.document),
              "[chart]place=四川成都;[chart]terms=precise;[window]x=-12;[input]last=张三男;");
}

using SettingsFile = ScratchFolder;

TEST_F(SettingsFile, SavedAndReadBack) {
    WindowSettings settings;
    settings.place = u"四川成都";
    settings.summerTime = SummerTimeRule::SUMMER_NEVER;
    settings.terms = TermSource::TERMS_PRECISE;
    settings.warnings = true;
    settings.ziHour = ZiHourSchool::ZI_SPLIT;
    settings.linePlace = false;
    settings.geometry = SavedGeometry{-30, 40, 640, 480, true};
    settings.textSize = 15;
    settings.lastLine = u"李四 女 1990年5月1日8点";
    const std::string path = PathOf("deep/er/settings.ini");
    ASSERT_TRUE(SaveSettings(path, settings)) << "the folders are made";
    EXPECT_EQ(Read("deep/er/settings.ini"),
              "# 八字排盘 tavrin\n[chart]\nplace = 四川成都\nlongitude = \nsummertime = never\nterms = precise\n"
              "warnings = true\nzihour = split\nlineplace = false\n\n[window]\nx = -30\ny = 40\nwidth = 640\nheight = 480\n"
              "maximized = true\ntextsize = 15\n\n[input]\nlast = 李四 女 1990年5月1日8点\n");

    const SettingsLoad load = LoadSettings(path);
    EXPECT_TRUE(load.message.empty());
    const WindowSettings& got = load.settings;
    EXPECT_EQ(got.place, u"四川成都");
    EXPECT_FALSE(got.longitude.has_value());
    EXPECT_EQ(got.summerTime, SummerTimeRule::SUMMER_NEVER);
    EXPECT_EQ(got.terms, TermSource::TERMS_PRECISE);
    EXPECT_TRUE(got.warnings);
    EXPECT_EQ(got.ziHour, ZiHourSchool::ZI_SPLIT);
    ASSERT_TRUE(got.geometry.has_value());
    EXPECT_EQ((std::vector<int>{got.geometry->x, got.geometry->y, got.geometry->width, got.geometry->height}),
              (std::vector<int>{-30, 40, 640, 480}));
    EXPECT_TRUE(got.geometry->maximized);
    EXPECT_EQ(got.textSize, 15);
    EXPECT_EQ(got.lastLine, u"李四 女 1990年5月1日8点");

    const QueryOptions options = QueryOptionsOf(got);
    ASSERT_NE(options.place, nullptr);
    EXPECT_EQ(options.place->name, u"成都市");
    EXPECT_FALSE(options.chinaSummerTime);
    EXPECT_FALSE(options.placeSummerTime) << "never: not even a mainland place";
    EXPECT_EQ(options.terms, TermSource::TERMS_PRECISE);
    EXPECT_TRUE(options.warnings);
    EXPECT_EQ(options.ziHour, ZiHourSchool::ZI_SPLIT);
    EXPECT_FALSE(options.linePlace);
}

TEST_F(SettingsFile, MissingGivesTheDefaultsQuietly) {
    const SettingsLoad load = LoadSettings(PathOf("none.ini"));
    EXPECT_TRUE(load.message.empty());
    EXPECT_TRUE(load.settings.place.empty());
    EXPECT_FALSE(load.settings.geometry.has_value());
    const QueryOptions options = QueryOptionsOf(load.settings);
    EXPECT_EQ(options.place, nullptr);
    EXPECT_TRUE(options.placeSummerTime) << "by the place, as the command line has it";
    EXPECT_EQ(options.ziHour, ZiHourSchool::ZI_NEXT_DAY);
}

TEST_F(SettingsFile, ABrokenFilesReasonIsSaidInChineseFirstTheDetailAfter) {
    const struct Row {
        std::string bytes;
        const char* start;  // the message's beginning
        const char* detail;
    } rows[] = {
        {"[chart]\nterms = exact\n", "设置文件无法读取：有一项的值无法识别（", "[chart] terms: cannot read \"exact\""},
        {"[chart\n", "设置文件无法读取：第1行不是设置的写法（", "line 1: "},
        {std::string(70000, 'x'), "设置文件无法读取：不是 64 KB 以内的可读文件（", "not a readable file of at most 64 KB"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.start);
        Write("settings.ini", r.bytes);
        const std::string message = Utf16ToUtf8(LoadSettings(PathOf("settings.ini")).message);
        EXPECT_EQ(message.rfind(r.start, 0), 0u) << message;
        EXPECT_NE(message.find(r.detail), std::string::npos) << message;
    }
}

TEST_F(SettingsFile, ABrokenFileIsSetAsideWithAMessage) {
    const struct Row {
        std::string bytes;
        const char* reason;
        const char* note;
    } rows[] = {
        {"[chart]\nterms = exact\n", "[chart] terms: cannot read \"exact\"", "a bad value"},
        {"[window]\nwidth = 0\nheight = 300\n", "[window] width", "a window of no width"},
        {"[window]\ntextsize = 900\n", "[window] textsize", "a text size past any screen"},
        {"[chart]\nlongitude = 200\n", "[chart] longitude", "a longitude past 180"},
        {"[chart\n", "line 1", "not an INI file"},
        {"\x89PNG\r\n\x1A\n", "line 1", "not text"},
        {std::string(70000, 'x'), "64 KB", "far too large to be ours"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        std::filesystem::remove(folder / "settings.ini.broken");  // the last row's, looked at and gone
        Write("settings.ini", r.bytes);
        const SettingsLoad load = LoadSettings(PathOf("settings.ini"));
        const std::string message = Utf16ToUtf8(load.message);
        EXPECT_NE(message.find("设置文件无法读取"), std::string::npos) << message;
        EXPECT_NE(message.find(r.reason), std::string::npos) << message;
        EXPECT_NE(message.find(PathOf("settings.ini.broken")), std::string::npos) << message;
        EXPECT_EQ(load.settings.terms, TermSource::TERMS_FORMULA) << "the defaults";
        EXPECT_FALSE(std::filesystem::exists(PathOf("settings.ini")));
        EXPECT_EQ(Read("settings.ini.broken"), r.bytes) << "kept as it was, for the user to look at";
    }
}

TEST_F(SettingsFile, AFolderInItsPlaceIsSetAsideToo) {
    std::filesystem::create_directories(folder / "settings.ini" / "inner");
    const SettingsLoad load = LoadSettings(PathOf("settings.ini"));
    EXPECT_FALSE(load.message.empty());
    EXPECT_TRUE(std::filesystem::is_directory(PathOf("settings.ini.broken")));
    EXPECT_TRUE(SaveSettings(PathOf("settings.ini"), load.settings)) << "and the place is free again";
}

TEST_F(SettingsFile, SettingAsideNeverRemovesWhatIsThere) {
    // What held the names before: a folder of the user's with a file in it, an earlier
    // broken file. Each new broken file takes the next free name.
    std::filesystem::create_directories(folder / "settings.ini.broken" / "keep");
    Write("settings.ini.broken/keep/notes.txt", "mine");
    Write("settings.ini.broken-2", "[chart\n");
    const struct Row {
        const char* bytes;
        const char* aside;
        const char* note;
    } rows[] = {
        {"[chart]\nterms = exact\n", "settings.ini.broken-3", ".broken and .broken-2 taken"},
        {"[window]\nwidth = 0\n", "settings.ini.broken-4", "and then -3 as well"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        Write("settings.ini", r.bytes);
        const SettingsLoad load = LoadSettings(PathOf("settings.ini"));
        EXPECT_NE(Utf16ToUtf8(load.message).find(PathOf(r.aside)), std::string::npos) << Utf16ToUtf8(load.message);
        EXPECT_EQ(Read(r.aside), r.bytes);
        EXPECT_EQ(Read("settings.ini.broken/keep/notes.txt"), "mine") << "the folder and its file stay";
        EXPECT_EQ(Read("settings.ini.broken-2"), "[chart\n") << "the earlier broken file stays";
    }
}

TEST_F(SettingsFile, UnknownKeysArePassedOver) {
    Write("settings.ini", "[chart]\nterms = precise\nfuture = 1\n[later]\nx = y\n");
    const SettingsLoad load = LoadSettings(PathOf("settings.ini"));
    EXPECT_TRUE(load.message.empty());
    EXPECT_EQ(load.settings.terms, TermSource::TERMS_PRECISE);
}

TEST(LineHistory, NewestFirstWithoutRepeatsUpToThirty) {
    CLineHistory history;
    for (int i = 1; i <= 35; ++i) history.Add(Utf8ToUtf16("line " + std::to_string(i)));
    ASSERT_EQ(history.Lines().size(), HISTORY_LIMIT);
    EXPECT_EQ(history.Lines().front(), u"line 35");
    EXPECT_EQ(history.Lines().back(), u"line 6") << "the five oldest went";
    history.Add(u"line 20");
    EXPECT_EQ(history.Lines().front(), u"line 20") << "a line searched again moves to the front";
    EXPECT_EQ(history.Lines().size(), HISTORY_LIMIT) << "and is not kept twice";
    EXPECT_EQ(history.Lines()[1], u"line 35");
    history.Add(u"  　\t");
    EXPECT_EQ(history.Lines().front(), u"line 20") << "blanks only are not kept";
    history.Clear();
    EXPECT_TRUE(history.Lines().empty());
}

using HistoryFile = ScratchFolder;

TEST_F(HistoryFile, SavedAndReadBackInOrder) {
    CLineHistory history;
    history.Add(u"张三 男 1992年12月3日19点");
    history.Add(u"李四 女\n1990年5月1日8点");
    ASSERT_TRUE(history.Save(PathOf("data/history.txt")));
    EXPECT_EQ(Read("data/history.txt"), "李四 女 1990年5月1日8点\n张三 男 1992年12月3日19点\n")
        << "newest first, a line end inside a line made a space";
    const CLineHistory back = CLineHistory::Load(PathOf("data/history.txt"));
    EXPECT_EQ(back.Lines(), history.Lines());
}

TEST_F(HistoryFile, FoldersNamedInChineseHoldTheSettingsAndTheHistory) {
    // A user folder such as C:\\Users\\张三: the program's paths are UTF-8 bytes, which the file
    // system must take as such (on Windows not as the ANSI code page).
    const std::u8string user = (folder / u8"张三").u8string();
    const std::string base(user.begin(), user.end());
    WindowSettings settings;
    settings.place = u"四川成都";
    ASSERT_TRUE(SaveSettings(base + "/设置/settings.ini", settings));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / u8"张三" / u8"设置" / "settings.ini"));
    const SettingsLoad load = LoadSettings(base + "/设置/settings.ini");
    EXPECT_TRUE(load.message.empty());
    EXPECT_EQ(load.settings.place, u"四川成都");

    CLineHistory history;
    history.Add(u"张三 男 1992年12月3日19点");
    ASSERT_TRUE(history.Save(base + "/历史.txt"));
    EXPECT_EQ(CLineHistory::Load(base + "/历史.txt").Lines(), history.Lines());
}

TEST_F(HistoryFile, AMessyFileGivesWhatCanBeRead) {
    std::string bytes = "b\r\n\n \na\nb\n\xFF\n";
    for (int i = 0; i < 40; ++i) bytes += "x" + std::to_string(i) + "\n";
    Write("history.txt", bytes);
    const CLineHistory history = CLineHistory::Load(PathOf("history.txt"));
    ASSERT_GE(history.Lines().size(), 3u);
    EXPECT_EQ(history.Lines()[0], u"b") << "the file's first line stays first; its repeat further down goes";
    EXPECT_EQ(history.Lines()[1], u"a");
    EXPECT_EQ(history.Lines()[2], u"x0") << "a line neither UTF-8 nor GB18030 is not kept";
    EXPECT_LE(history.Lines().size(), HISTORY_LIMIT);
    EXPECT_TRUE(CLineHistory::Load(PathOf("none.txt")).Lines().empty());
    EXPECT_TRUE(CLineHistory::Load(folder.string()).Lines().empty()) << "a folder";
}

TEST_F(HistoryFile, WhatCannotBeReadIsNeverWrittenAndLinksStay) {
    // A history that is there but cannot be read is kept as it is: searching on does not
    // replace it with a file of only the new line.
    const struct Row {
        const char* note;
        void (*make)(const std::filesystem::path& at);
    } rows[] = {
        {"a folder", [](const std::filesystem::path& at) { std::filesystem::create_directories(at / "inner"); }},
#ifndef _WIN32
        {"a FIFO", [](const std::filesystem::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
#endif
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const std::filesystem::path at = folder / "history.txt";
        std::filesystem::remove_all(at);
        r.make(at);
        CLineHistory history = CLineHistory::Load(at.string());
        EXPECT_TRUE(history.Lines().empty());
        EXPECT_EQ(Utf16ToUtf8(history.Message()), "历史文件无法读取：" + at.string() + "，本次不保存历史。");
        history.Add(u"张三 男 1992年12月3日19点");
        EXPECT_FALSE(history.Save(at.string()));
        EXPECT_FALSE(std::filesystem::is_regular_file(at)) << "still what it was";
        EXPECT_FALSE(ReplaceFileText(at.string(), "x\n")) << "not a file: left alone";
    }
    EXPECT_TRUE(CLineHistory::Load(PathOf("none.txt")).Message().empty()) << "a missing file is no problem";
}

#ifndef _WIN32
TEST_F(HistoryFile, ALinkIsFollowedNotReplaced) {
    Write("mine.txt", "a\n");
    std::filesystem::create_symlink(folder / "mine.txt", folder / "history.txt");
    CLineHistory history = CLineHistory::Load(PathOf("history.txt"));
    history.Add(u"b");
    ASSERT_TRUE(history.Save(PathOf("history.txt")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "history.txt")) << "the link stays";
    EXPECT_EQ(Read("mine.txt"), "b\na\n") << "the file it names has the history";

    std::filesystem::create_symlink(folder / "gone.txt", folder / "dangling.txt");
    EXPECT_FALSE(ReplaceFileText(PathOf("dangling.txt"), "x\n"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "dangling.txt")) << "a dangling link stays too";
    EXPECT_FALSE(std::filesystem::exists(folder / "gone.txt"));
}

TEST_F(SettingsFile, TwoProcessesSavingAtOnceLeaveOneWholeFile) {
    // Two windows ending at once. Each save must leave the one text or the other, whole,
    // whenever the file is read; with one temporary name for both, a save renamed the file
    // the other was still writing (one read in eight saw a torn file).
    WindowSettings first;
    first.place = u"四川成都";
    first.lastLine = Utf8ToUtf16(std::string(3000, 'a'));
    WindowSettings second;
    second.terms = TermSource::TERMS_PRECISE;
    second.lastLine = Utf8ToUtf16(std::string(20000, 'b'));
    ASSERT_TRUE(SaveSettings(PathOf("first.ini"), first));
    ASSERT_TRUE(SaveSettings(PathOf("second.ini"), second));
    const std::string texts[] = {Read("first.ini"), Read("second.ini")};
    ASSERT_NE(texts[0], texts[1]);
    ASSERT_TRUE(SaveSettings(PathOf("settings.ini"), first));

    constexpr int SAVES = 300;  // by each process
    pid_t children[2] = {};
    for (int i = 0; i < 2; ++i) {
        children[i] = fork();
        ASSERT_GE(children[i], 0);
        if (children[i] == 0) {
            bool saved = true;
            for (int n = 0; n < SAVES; ++n) saved = SaveSettings(PathOf("settings.ini"), i == 0 ? first : second) && saved;
            _exit(saved ? 0 : 1);
        }
    }
    int torn = 0;
    int reads = 0;
    for (bool running = true; running; ++reads) {
        const std::string text = Read("settings.ini");
        if (text != texts[0] && text != texts[1]) ++torn;
        running = false;
        for (pid_t child : children) running = running || waitpid(child, nullptr, WNOHANG) == 0;
    }
    for (pid_t child : children) waitpid(child, nullptr, 0);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    const std::string last = Read("settings.ini");
    EXPECT_TRUE(last == texts[0] || last == texts[1]) << "the last writer's text, whole";
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"first.ini", "second.ini", "settings.ini"})) << "no temporary left";
}

// What is wrong with a history two processes wrote, each adding "<who> <n>" for n = 0, 1, ...:
// the lines of each must run newest first with none missing in between, and, while the
// history is not full, back to its first; empty when nothing is.
std::string LostLines(const std::vector<std::u16string>& lines) {
    std::string lost;
    for (const char who : {'A', 'B'}) {
        int last = -1;
        for (const std::u16string& line : lines) {
            const std::string text = Utf16ToUtf8(line);
            if (text.size() < 3 || text[0] != who) continue;
            const int n = std::stoi(text.substr(2));
            if (last >= 0 && n != last - 1) lost += text + " follows " + std::string(1, who) + " " + std::to_string(last) + "; ";
            last = n;
        }
        if (lines.size() < HISTORY_LIMIT && last > 0) lost += std::string(1, who) + " 0.." + std::to_string(last - 1) + " gone; ";
    }
    return lost;
}

TEST_F(HistoryFile, TwoWindowsAddingAtOnceLoseNoLine) {
    // Each search reads the history, adds its line and writes it back; two windows doing so at
    // once wrote over each other's line when the one read before the other wrote.
    constexpr int ADDS = 200;  // by each process
    pid_t children[2] = {};
    for (int i = 0; i < 2; ++i) {
        children[i] = fork();
        ASSERT_GE(children[i], 0);
        if (children[i] == 0) {
            CLineHistory history = CLineHistory::Load(PathOf("history.txt"));
            std::string lost;
            for (int n = 0; n < ADDS && lost.empty(); ++n) {
                const bool saved = history.AddAndSave(PathOf("history.txt"), Utf8ToUtf16(std::string(1, "AB"[i]) + " " + std::to_string(n)));
                // What it just wrote, read under the lock, holds every line of both so far.
                lost = saved ? LostLines(history.Lines()) : "not saved";
            }
            if (!lost.empty()) std::ofstream(folder / ("lost-" + std::to_string(i))) << lost;
            _exit(lost.empty() ? 0 : 1);
        }
    }
    for (int i = 0; i < 2; ++i) {
        int status = 0;
        waitpid(children[i], &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read("lost-" + std::to_string(i));
    }
    const CLineHistory last = CLineHistory::Load(PathOf("history.txt"));
    ASSERT_EQ(last.Lines().size(), HISTORY_LIMIT);
    EXPECT_EQ(LostLines(last.Lines()), "");
    const std::u16string& newest = last.Lines().front();
    EXPECT_TRUE(newest == u"A 199" || newest == u"B 199") << Utf16ToUtf8(newest) << ": the last writer's last line first";
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, (std::vector<std::string>{"history.txt"})) << "no temporary and no lock file left";
}

TEST_F(SettingsFile, TwoWindowsSavingAtOnceKeepEachOthersChanges) {
    // One window changes its text size, the other its last line, 200 times each at once;
    // saving its whole settings, each undid the other's latest change.
    constexpr int SAVES = 200;
    ASSERT_TRUE(SaveSettings(PathOf("settings.ini"), WindowSettings{}));
    pid_t children[2] = {};
    for (int i = 0; i < 2; ++i) {
        children[i] = fork();
        ASSERT_GE(children[i], 0);
        if (children[i] == 0) {
            WindowSettings before = LoadSettings(PathOf("settings.ini")).settings;
            bool kept = true;
            for (int n = 0; n < SAVES && kept; ++n) {
                WindowSettings now = before;
                if (i == 0) now.textSize = 6 + n % 60;
                if (i == 1) now.lastLine = Utf8ToUtf16("line " + std::to_string(n));
                kept = SaveSettingsChange(PathOf("settings.ini"), before, now);
                before = now;
            }
            _exit(kept ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const SettingsLoad last = LoadSettings(PathOf("settings.ini"));
    EXPECT_EQ(last.message, u"");
    EXPECT_EQ(last.settings.textSize, 6 + (SAVES - 1) % 60) << "the first window's last change";
    EXPECT_EQ(last.settings.lastLine, u"line 199") << "the second window's last change";
}
#endif

TEST(SettingsMerge, AnEntryChangedHereWinsTheOthersComeFromTheFile) {
    WindowSettings base;
    WindowSettings disk;  // another window saved: a place and a text size
    disk.place = u"四川成都";
    disk.textSize = 20;
    struct Row {
        const char* note;
        void (*change)(WindowSettings&);
        std::u16string place;
        int32_t textSize;
        std::u16string lastLine;
    };
    const Row rows[] = {
        {"nothing changed here: the file's", [](WindowSettings&) {}, u"四川成都", 20, u""},
        {"the last line changed here", [](WindowSettings& s) { s.lastLine = u"张三 男"; }, u"四川成都", 20, u"张三 男"},
        {"the same entry changed in both: this window's", [](WindowSettings& s) { s.textSize = 12; }, u"四川成都", 12, u""},
        {"changed back to what this window read: not a change", [](WindowSettings& s) { s.place = u""; }, u"四川成都", 20, u""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        WindowSettings mine = base;
        row.change(mine);
        const WindowSettings merged = MergeSettings(base, mine, disk);
        EXPECT_EQ(merged.place, row.place);
        EXPECT_EQ(merged.textSize, row.textSize);
        EXPECT_EQ(merged.lastLine, row.lastLine);
    }
    WindowSettings moved = base;
    moved.geometry = SavedGeometry{10, 20, 800, 600, false};
    EXPECT_EQ(MergeSettings(base, moved, disk).geometry, moved.geometry) << "the window's rectangle, as moved here";
}

TEST_F(HistoryFile, AnotherWindowsLineSavedInBetweenIsKept) {
    CLineHistory first = CLineHistory::Load(PathOf("history.txt"));
    CLineHistory second = CLineHistory::Load(PathOf("history.txt"));
    ASSERT_TRUE(first.AddAndSave(PathOf("history.txt"), u"张三 男 1992年12月3日19点"));
    ASSERT_TRUE(second.AddAndSave(PathOf("history.txt"), u"李四 女 1990年5月1日8点"));
    EXPECT_EQ(Read("history.txt"), "李四 女 1990年5月1日8点\n张三 男 1992年12月3日19点\n");
    EXPECT_EQ(second.Lines().size(), 2u) << "the window offers the other's line too";
}

TEST_F(HistoryFile, AHugeFileIsReadOnlyAsFarAsThirtyLinesNeed) {
#if defined(__SANITIZE_ADDRESS__) || defined(_WIN32)
    GTEST_SKIP() << "an address-space limit (AddressSanitizer reserves more than it allows)";
#else
    // Sparse files of 3 GiB: the zeros after the written start take no disk. Read whole they
    // kept the window from appearing for seconds at gigabytes of memory. Under a limit of
    // 256 MiB of address space the reading stops where memory runs out, after filling
    // a hundred MiB and more; reading what thirty lines need takes 120 KB, far within 16 MiB.
    constexpr off_t GIB = off_t{1} << 30;
    const struct Row {
        std::string start;
        std::vector<std::u16string> lines;
        const char* note;
    } rows[] = {
        {"", {}, "one endless line of NULs"},
        {"b\r\na\n", {u"b", u"a"}, "two lines, then the endless one"},
        {std::string(5000, 'x') + "\nc\n", {u"c"}, "a line past 4,096 bytes passed over"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        Write("history.txt", r.start);
        ASSERT_EQ(truncate(PathOf("history.txt").c_str(), 3 * GIB), 0);
        const auto loadUnderLimit = [&] {
            const rlimit limit{256 << 20, 256 << 20};
            setrlimit(RLIMIT_AS, &limit);
            rusage before{};
            getrusage(RUSAGE_SELF, &before);
            const CLineHistory history = CLineHistory::Load(PathOf("history.txt"));
            rusage after{};
            getrusage(RUSAGE_SELF, &after);
            if (history.Lines() != r.lines) std::_Exit(2);
            std::_Exit(after.ru_maxrss - before.ru_maxrss < 16 * 1024 ? 0 : 3);  // KiB
        };
        EXPECT_EXIT(loadUnderLimit(), testing::ExitedWithCode(0), "");
    }
    // Thirty lines of 4,096 bytes and their CR LF are read; what lies beyond is not.
    std::string full;
    for (int i = 0; i < 30; ++i) full += std::string(4096, 'x') + "\r\n";
    Write("history.txt", full + "y\n");
    EXPECT_EQ(CLineHistory::Load(PathOf("history.txt")).Lines(), std::vector<std::u16string>{Utf8ToUtf16(std::string(4096, 'x'))})
        << "the thirty equal lines are one; y lies past the limit";
#endif
}

TEST_F(HistoryFile, GB18030IsReadAsSuchAndWrittenBackWhole) {
    // 张三 男 1992年12月3日19点 in GB18030, as a Chinese Windows editor saves it: its Chinese
    // was read as U+FFFD and written back so.
    const std::string gb = "\xD5\xC5\xC8\xFD \xC4\xD0 1992\xC4\xEA" "12\xD4\xC2" "3\xC8\xD5" "19\xB5\xE3";
    Write("history.txt", "b\n" + gb + "\r\n");
    CLineHistory history = CLineHistory::Load(PathOf("history.txt"));
    EXPECT_EQ(history.Lines(), (std::vector<std::u16string>{u"b", u"张三 男 1992年12月3日19点"}));
    ASSERT_TRUE(history.Save(PathOf("history.txt")));
    EXPECT_EQ(Read("history.txt"), "b\n张三 男 1992年12月3日19点\n") << "in UTF-8 now, every character kept";

    Write("settings.ini", "[chart]\nplace = \xCB\xC4\xB4\xA8\xB3\xC9\xB6\xBC\n");  // 四川成都
    const SettingsLoad load = LoadSettings(PathOf("settings.ini"));
    EXPECT_TRUE(load.message.empty()) << Utf16ToUtf8(load.message);
    EXPECT_EQ(load.settings.place, u"四川成都");
}

TEST(ApplyQueryArguments, TheCommandLineWinsOverTheSavedSettings) {
    WindowSettings saved;
    saved.longitude = 75.99;
    saved.terms = TermSource::TERMS_PRECISE;
    saved.ziHour = ZiHourSchool::ZI_SAME_DAY;
    saved.summerTime = SummerTimeRule::SUMMER_NEVER;
    const QueryOptions base = QueryOptionsOf(saved);

    const QueryOptions none = ApplyQueryArguments(base, {});
    EXPECT_EQ(none.longitude, 75.99);
    EXPECT_EQ(none.terms, TermSource::TERMS_PRECISE);

    const QueryOptions given = ApplyQueryArguments(base, {"--terms", "formula", "--zi-hour=split", "--place", "四川成都"});
    EXPECT_EQ(given.terms, TermSource::TERMS_FORMULA);
    EXPECT_EQ(given.ziHour, ZiHourSchool::ZI_SPLIT);
    ASSERT_NE(given.place, nullptr);
    EXPECT_EQ(given.place->name, u"成都市");
    EXPECT_FALSE(given.longitude.has_value()) << "the given place's own longitude, not the saved one";
    EXPECT_FALSE(given.placeSummerTime) << "what the command line does not name stays as saved";
}

}  // namespace
}  // namespace tavrin
