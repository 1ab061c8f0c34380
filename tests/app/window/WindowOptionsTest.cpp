// The window program's command line: the query options as tavrin-cli reads them, the clock,
// help, and everything else refused with a one-line explanation.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/window/WindowOptions.h"
#include "chart/DateTime.h"
#include "place/PlaceTable.h"

namespace tavrin {
namespace {

struct Parsed {
    bool ok = false;
    WindowOptions options;
    std::string error;
};

Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "tavrin");
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    Parsed parsed;
    parsed.ok = ParseWindowOptions(static_cast<int>(argv.size()), argv.data(), parsed.options, parsed.error);
    return parsed;
}

TEST(WindowOptions, QueryOptionsClockAndHelp) {
    const struct Row {
        std::vector<std::string> args;
        std::function<bool(const WindowOptions&)> holds;
        const char* note;
    } rows[] = {
        {{}, [](const WindowOptions& o) {
             return !o.help && !o.now && o.query.terms == TermSource::TERMS_FORMULA && o.query.place == nullptr &&
                    !o.query.longitude && !o.query.chinaSummerTime && !o.query.warnings;
         }, "no options: the charts of the design"},
        {{"--terms", "precise"}, [](const WindowOptions& o) { return o.query.terms == TermSource::TERMS_PRECISE; },
         "the ephemeris table"},
        {{"--terms=precise", "--terms", "formula"},
         [](const WindowOptions& o) { return o.query.terms == TermSource::TERMS_FORMULA; }, "the last one counts"},
        {{"--place", "四川成都"},
         [](const WindowOptions& o) { return o.query.place != nullptr && o.query.place->name == u"成都市"; },
         "a qualified place"},
        {{"--place=喀什"},
         [](const WindowOptions& o) { return o.query.place != nullptr && o.query.place->name == u"喀什地区"; },
         "--place=NAME"},
        {{"--longitude", "-75.5"},
         [](const WindowOptions& o) { return o.query.longitude && *o.query.longitude == -75.5; }, "west negative"},
        {{"--china-dst", "--warnings"},
         [](const WindowOptions& o) { return o.query.chinaSummerTime && o.query.warnings; }, "the two flags"},
        {{"--no-dst", "--no-line-place"},
         [](const WindowOptions& o) {
             return !o.query.chinaSummerTime && !o.query.placeSummerTime && !o.query.linePlace &&
                    o.queryArguments == std::vector<std::string>{"--no-dst", "--no-line-place"};
         },
         "summer time never, no place from the line: kept for the run over the settings"},
        {{"--now", "2026-12-17 12:00:00"},
         [](const WindowOptions& o) {
             return o.now && o.now->value == DateTimeFromFields(2026, 12, 17, 12, 0, 0).value;
         }, "the clock fixed"},
        {{"-h"}, [](const WindowOptions& o) { return o.help; }, "-h"},
        {{"--warnings", "--help"}, [](const WindowOptions& o) { return o.help && o.query.warnings; }, "--help anywhere"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        const Parsed parsed = Parse(row.args);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        EXPECT_TRUE(row.holds(parsed.options));
    }
}

TEST(WindowOptions, RefusedWithAnExplanation) {
    const struct Row {
        std::vector<std::string> args;
        std::string error;
        const char* note;
    } rows[] = {
        // Chinese first, the English after it.
        {{"--terms", "exact"},
         "--terms 只能是 \"formula\" 或 \"precise\"，收到 \"exact\" (--terms expects \"formula\" or \"precise\", got \"exact\")",
         "a bad term source"},
        {{"--terms"}, "--terms 后面缺少\"formula\" 或 \"precise\" (--terms needs \"formula\" or \"precise\")",
         "a missing value"},
        {{"--now", "2026-02-30 12:00:00"},
         "--now 的时刻应写作 \"YYYY-MM-DD HH:MM:SS\"，收到 \"2026-02-30 12:00:00\" (--now expects a moment as "
         "\"YYYY-MM-DD HH:MM:SS\", got \"2026-02-30 12:00:00\")",
         "no such day"},
        {{"--longitude", "181"},
         "--longitude 应为 -180 至 180 的经度（东经为正，西经为负），收到 \"181\" (--longitude expects degrees east from "
         "-180 to 180 (west negative), got \"181\")",
         "beyond 180"},
        {{"--zi-hour", "late"},
         "--zi-hour 只能是 \"next-day\"、\"same-day\" 或 \"split\"，收到 \"late\" (--zi-hour expects \"next-day\", "
         "\"same-day\" or \"split\", got \"late\")",
         "the 子 school"},
        {{"--place", "某某某"}, "--place: 未找到地名“某某某”，请写省、市或县的名称，如“四川成都”", "an unknown place"},
        {{"--json"}, "未知选项 \"--json\"，见 --help (unknown option \"--json\", try --help)",
         "the command line's own options are not the window's"},
        {{"--jobs", "2"}, "未知选项 \"--jobs\"，见 --help (unknown option \"--jobs\", try --help)", "nor its batch mode"},
        {{"张三", "男"},
         "窗口不接受词语 \"张三\"：请在窗口的输入框里写这一行，在终端里排盘用 tavrin-cli (\"张三\": the window takes no "
         "words; type the line into the window, tavrin-cli charts words in the terminal)",
         "words"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        const Parsed parsed = Parse(row.args);
        EXPECT_FALSE(parsed.ok);
        EXPECT_EQ(parsed.error, row.error);
    }
}

TEST(WindowOptions, HelpExplainsEveryOption) {
    const std::string help = WindowHelpText();
    EXPECT_EQ(help.rfind("用法: tavrin [选项]\nUsage: tavrin [options]\n", 0), 0u);
    for (const char* option :
         {"--now", "--terms", "--place", "--longitude", "--china-dst", "--no-dst", "--warnings", "--help"}) {
        SCOPED_TRACE(option);
        EXPECT_NE(help.find(std::string(" ") + option + " "), std::string::npos);
    }
    EXPECT_NE(help.find("  --no-line-place\n"), std::string::npos);
    EXPECT_EQ(help.find("--json"), std::string::npos) << "no option the window does not take";
}

}  // namespace
}  // namespace tavrin
