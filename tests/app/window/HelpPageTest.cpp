// The program's own help page: it is embedded, names both messages word for word, and every
// example it shows is a line the program charts, with the date the page says it gives.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "app/QueryFlow.h"
#include "base/Utf.h"
#include "chart/BaziChart.h"
#include "chart/Clock.h"
#include "skin/ProgramResources.h"
#include "toolkit/resources/ResourceRegistry.h"

namespace tavrin {
namespace {

std::string HelpPage() {
    const ui::CResourceRegistry resources(skin::ProgramResources());
    const auto bytes = resources.Find(skin::RESOURCE_TYPE_HELP, skin::RESOURCE_ID_HELP);
    return std::string(bytes.begin(), bytes.end());
}

TEST(HelpPage, IsOneUtf8DocumentNamingBothMessages) {
    const std::string page = HelpPage();
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(page)), page) << "valid UTF-8 throughout";
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(page.find("输入日期格式不合法,请重新输入!"), std::string::npos);
    EXPECT_NE(page.find("日期超出范围,仅支持1900年1月31日至2050年12月31日之间的日期!"), std::string::npos);
    for (const char* outside : {"http:", "https:", "<img", "<script", "src="}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(page.find(outside), std::string::npos) << "the page needs nothing from outside";
    }
}

// The program's options each have their paragraph, and the lines they add to the report are
// quoted as the report writes them.
TEST(HelpPage, ExplainsTheProgramsOptions) {
    const std::string page = HelpPage();
    for (const char* text : {"<code>--terms precise</code>", "<code>--place 地名</code>", "<code>--longitude 经度</code>",
                             "<code>--china-dst</code>", "<code>--warnings</code>", "<code>tavrin --help</code>",
                             "“真太阳时：1992年12月3日18时06分（四川成都，东经104.12°）”", "“夏令时：已减1小时”",
                             "“提示：”", "<code>--no-dst</code>", "<code>--no-line-place</code>",
                             "<li><b>青禾</b>：第二行末尾是本程序的名字", "Esc 只关闭列表、对话框或菜单，不关闭窗口",
                             "再点一次才清除"}) {
        SCOPED_TRACE(text);
        EXPECT_NE(page.find(text), std::string::npos);
    }
}

// The page writes "今年是2024年时" for its two-digit years; its examples are read in June 2024.
TEST(HelpPage, EveryExampleGivesTheChartThePageSays) {
    const CScopedClock clock(DateTimeFromFields(2024, 6, 1, 12, 0, 0));
    const std::string page = HelpPage();
    // An example, then what the page says of it: "（公历1992年12月31日）", "（公历…日3时）",
    // "（公历…日15时30分）", "（公历…日19时30分15秒）", " 为15时" or " 为19时30分"; a time not
    // written is 0.
    // An example that starts with "…" continues the date of the examples.
    const std::regex example("<span class=\"ex\">([^<]*)</span>"
                             "(?:（公历([0-9]+)年([0-9]+)月([0-9]+)日(?:([0-9]+)时(?:([0-9]+)分(?:([0-9]+)秒)?)?)?）"
                             "| 为([0-9]+)时(?:([0-9]+)分)?)?");
    const auto number = [](const std::ssub_match& m) { return m.matched ? std::stoi(m.str()) : 0; };
    int examples = 0;
    int dated = 0;
    for (std::sregex_iterator it(page.begin(), page.end(), example), end; it != end; ++it) {
        const std::smatch& m = *it;
        std::string line = m[1].str();
        if (line.rfind("…", 0) == 0) line = "1992年12月3日" + line.substr(std::string("…").size());
        SCOPED_TRACE(line);
        ++examples;
        const QueryResult result = RunQuery(Utf8ToUtf16(line));
        ASSERT_EQ(result.outcome, QueryOutcome::QUERY_CHART);
        const CBaziChart chart(result.birth);
        if (m[2].matched) {
            ++dated;
            EXPECT_EQ(chart.BirthYear(), std::stoi(m[2].str()));
            EXPECT_EQ(chart.BirthMonth(), std::stoi(m[3].str()));
            EXPECT_EQ(chart.BirthDay(), std::stoi(m[4].str()));
            EXPECT_EQ(chart.BirthHour(), number(m[5]));
            EXPECT_EQ(chart.BirthMinute(), number(m[6]));
            EXPECT_EQ(chart.BirthSecond(), number(m[7]));
        }
        if (m[8].matched) {
            ++dated;
            EXPECT_EQ(chart.BirthHour(), std::stoi(m[8].str()));
            EXPECT_EQ(chart.BirthMinute(), number(m[9]));
        }
    }
    EXPECT_GT(examples, 0) << "the pattern finds the examples";
    EXPECT_GT(dated, 0) << "the pattern finds what the page says of them";
}

}  // namespace
}  // namespace tavrin
