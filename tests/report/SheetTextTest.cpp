#include "report/SheetText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/Utf.h"
#include "chart/DateTime.h"

namespace tavrin {
namespace {

// 张三 男 1992年12月3日19点 read on 2026-12-17 12:00: 壬申 辛亥 癸丑 壬戌, forward luck from
// 1994-01-16 23:00, the fourth step (乙卯) current.
SheetBasis ExampleBasis() {
    SheetBasis basis;
    basis.pillars = {8, 47, 49, 58};
    basis.luckPillars = {48, 49, 50, 51, 52, 53, 54, 55};  // 壬子 .. 己未
    basis.luckForward = true;
    basis.luckStart = DateTimeFromFields(1994, 1, 16, 23, 0, 0);
    basis.birthYear = 1992;
    basis.birth = DateTimeFromFields(1992, 12, 3, 19, 0, 0);
    basis.now = DateTimeFromFields(2026, 12, 17, 12, 0, 0);
    return basis;
}

// The whole sheet of the example birth; the facts in it are those the chart tests check row
// by row, the layout is the sheet's own.
const std::string EXAMPLE_SHEET =
        "命盘详表\r\n"
        "　　　　　年柱　　　月柱　　　日柱　　　时柱\r\n"
        "主星　　　劫财　　　偏印　　　日主　　　劫财\r\n"
        "天干　　　壬　　　　辛　　　　癸　　　　壬\r\n"
        "地支　　　申　　　　亥　　　　丑　　　　戌\r\n"
        "藏干　　　庚壬戊　　壬甲　　　己癸辛　　戊辛丁\r\n"
        "气位　　　本中余　　本中　　　本余中　　本余中\r\n"
        "副星　　　印劫官　　劫伤　　　杀比枭　　官枭才\r\n"
        "星运　　　死　　　　帝旺　　　冠带　　　衰\r\n"
        "自坐　　　长生　　　沐浴　　　冠带　　　冠带\r\n"
        "空亡　　　戌亥　　　寅卯　　　寅卯　　　子丑\r\n"
        "纳音　　　剑锋金　　钗钏金　　桑柘木　　大海水\r\n"
        "神煞　　　年柱：太极贵人（日）　亡神（日）　国印贵人（日）　红艳（日）\r\n"
        "　　　　　月柱：驿马（日）　亡神（年）　孤辰（年）　勾绞（年）\r\n"
        "　　　　　日柱：华盖（日）　天喜（年）　福星贵人（日）\r\n"
        "　　　　　时柱：天医（月）　词馆（日）\r\n"
        "\r\n"
        "胎元：壬寅（金箔金）　胎息：戊子（霹雳火）　命宫：戊申（大驿土）　身宫：庚戌（钗钏金）\r\n"
        "天干：无\r\n"
        "地支：丑戌相刑（日时）　申亥六害（年月）\r\n"
        "五行：木0　火0　土2　金2　水4\r\n"
        "含藏干：木1　火1　土3　金4　水6\r\n"
        "\r\n"
        "　大运　年份　　　　虚岁　周岁　交运日期　　十神　藏干副星　　　星运　纳音\r\n"
        "　壬子　1994-2003 　   3　   1　1994-01-16　劫财　癸比　　　　　临官　桑柘木\r\n"
        "　癸丑　2004-2013 　  13　  11　2004-01-16　比肩　己杀癸比辛枭　冠带　桑柘木\r\n"
        "　甲寅　2014-2023 　  23　  21　2014-01-16　伤官　甲伤丙财戊官　沐浴　大溪水\r\n"
        "＊乙卯　2024-2033 　  33　  31　2024-01-16　食神　乙食　　　　　长生　大溪水\r\n"
        "　丙辰　2034-2043 　  43　  41　2034-01-16　正财　戊官乙食癸比　养　　沙中土\r\n"
        "　丁巳　2044-2053 　  53　  51　2044-01-16　偏财　丙财庚印戊官　胎　　沙中土\r\n"
        "　戊午　2054-2063 　  63　  61　2054-01-16　正官　丁才己杀　　　绝　　天上火\r\n"
        "　己未　2064-2073 　  73　  71　2064-01-16　七杀　己杀丁才乙食　墓　　天上火\r\n"
        "交运：逢癸、戊年小寒后第11天，1994-01-16 23时起第一步大运\r\n"
        "\r\n"
        "流年（乙卯运）\r\n"
        "年份　2024　2025　 [2026] 　2027　2028　2029　2030　2031　2032　2033\r\n"
        "虚岁　  33　  34　 [  35] 　  36　  37　  38　  39　  40　  41　  42\r\n"
        "干支　甲辰　乙巳　［丙午］　丁未　戊申　己酉　庚戌　辛亥　壬子　癸丑\r\n"
        "十神　伤官　食神　［正财］　偏财　正官　七杀　正印　偏印　劫财　比肩\r\n"
        "星运　养　　胎　　［绝　］　墓　　死　　病　　衰　　帝旺　临官　冠带\r\n"
        "\r\n"
        "流月（2026丙午年）\r\n"
        "节令　立春　惊蛰　清明　立夏　芒种　小暑　立秋　白露　寒露　立冬　［大雪］　小寒\r\n"
        "日期　0204　0305　0405　0505　0605　0707　0807　0907　1008　1107　 [1207] 　0105\r\n"
        "干支　庚寅　辛卯　壬辰　癸巳　甲午　乙未　丙申　丁酉　戊戌　己亥　［庚子］　辛丑\r\n"
        "\r\n"
        "简称：比比肩　劫劫财　食食神　伤伤官　才偏财　财正财　杀七杀　官正官　枭偏印　印正印\r\n"
        "\r\n";

std::string Sheet(const SheetBasis& basis, int64_t currentLuck) {
    return Utf16ToUtf8(ComposeSheetText(ReadChartSheet(basis), currentLuck));
}

// EXAMPLE_SHEET with its line starting with from replaced by to (empty: the line removed).
std::string Replaced(const std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos) return "no line " + from;
    const size_t end = text.find("\r\n", at) + 2;
    return text.substr(0, at) + to + text.substr(end);
}

TEST(SheetText, TheExampleBirth) { EXPECT_EQ(Sheet(ExampleBasis(), 3), EXAMPLE_SHEET); }

TEST(SheetText, NoCurrentStepMarksNoneButKeepsThisYear) {
    // Luck index 8 (after the eighth step) or -1 (before the start of luck): no step marked;
    // the annual table still holds this year, 2026, marked.
    const std::string expected = Replaced(EXAMPLE_SHEET, "＊乙卯", "　乙卯　2024-2033 　  33　  31　2024-01-16　食神　乙食　　　　　长生　大溪水\r\n");
    for (const int64_t current : {int64_t{-1}, int64_t{8}}) {
        SCOPED_TRACE(current);
        EXPECT_EQ(Sheet(ExampleBasis(), current), expected);
    }
}

// The annual table holds the year in force (by 立春), marked, wherever the step mark stands;
// before the first step it shows the years of the minor luck. The example's steps begin on
// 16 January (1994, 2004, ..), before 立春 (4 February in these years).
TEST(SheetText, TheCurrentYearMarkedWhereItFalls) {
    struct Row {
        DateTimeValue now;
        int64_t currentLuck;
        const char* expected;  // a part of the text
        const char* note;
    };
    const Row rows[] = {
        {DateTimeFromFields(2024, 6, 1, 0, 0, 0), 3,
         "流年（乙卯运）\r\n年份　 [2024] 　2025　2026", "the first year of the step"},
        {DateTimeFromFields(2024, 6, 1, 0, 0, 0), 3, "干支　［甲辰］　乙巳", ""},
        {DateTimeFromFields(2040, 6, 1, 0, 0, 0), 4,
         "流年（丙辰运）\r\n年份　2034　2035　2036　2037　2038　2039　 [2040] ", "the step that holds 2040"},
        {DateTimeFromFields(2040, 6, 1, 0, 0, 0), 3, "流年（丙辰运）", "even with another step marked"},
        {DateTimeFromFields(2026, 1, 20, 0, 0, 0), 3, "干支　甲辰　［乙巳］　丙午", "20 January: 乙巳 until 立春"},
        {DateTimeFromFields(2026, 2, 10, 0, 0, 0), 3, "干支　甲辰　乙巳　［丙午］", "after 立春: 丙午"},
        {DateTimeFromFields(2034, 1, 20, 0, 0, 0), 4,
         "流年（乙卯运）\r\n年份　2024　2025　2026　2027　2028　2029　2030　2031　2032　 [2033]\r\n",
         "the new step has begun, the year in force is still 癸丑 2033"},
        {DateTimeFromFields(1993, 6, 1, 0, 0, 0), -1,
         "流年（起运前，小运）\r\n年份　1992　 [1993]\r\n虚岁　   1　 [   2]\r\n"
         "干支　壬申　［癸酉］\r\n十神　劫财　［比肩］\r\n星运　死　　［病　］\r\n小运　癸亥　［甲子］\r\n",
         "a child: the birth year and the next, the minor luck on from the hour 壬戌"},
        {DateTimeFromFields(1993, 1, 20, 0, 0, 0), -1, "年份　 [1992] 　1993", "a child before 立春"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        SheetBasis basis = ExampleBasis();
        basis.now = r.now;
        const std::string text = Sheet(basis, r.currentLuck);
        EXPECT_NE(text.find(r.expected), std::string::npos) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '['), 3)
            << "one year marked, in its two digit rows, and the month in force in the months' dates";
    }
    // Beyond the last step's years, or before the birth: no annual table.
    for (const DateTimeValue now : {DateTimeFromFields(2080, 6, 1, 0, 0, 0), DateTimeFromFields(1980, 6, 1, 0, 0, 0)}) {
        SheetBasis basis = ExampleBasis();
        basis.now = now;
        EXPECT_EQ(Sheet(basis, -1).find("流年"), std::string::npos);
    }
}

// The elements of the characters a run may hold, from the classic assignments.
int ElementOfChar(char16_t c) {
    const std::u16string_view byElement[5] = {u"甲乙寅卯木", u"丙丁巳午火", u"戊己辰戌丑未土", u"庚辛申酉金", u"壬癸亥子水"};
    for (int e = 0; e < 5; ++e)
        if (byElement[e].find(c) != std::u16string_view::npos) return e;
    return -1;
}

TEST(SheetText, ElementsOfTheCharacters) {
    const SheetTextWithElements sheet = ComposeSheet(ReadChartSheet(ExampleBasis()), 3, 3, true);
    EXPECT_EQ(Utf16ToUtf8(sheet.text), EXAMPLE_SHEET);
    ASSERT_FALSE(sheet.elements.empty());
    size_t covered = 0;
    for (const SheetTextRun& run : sheet.elements) {
        const std::u16string_view units = std::u16string_view(sheet.text).substr(run.start, run.length);
        SCOPED_TRACE(Utf16ToUtf8(units));
        ASSERT_EQ(units.size(), run.length);
        // A nayin name is of the element of its last character; anything else character by character.
        const bool nayin = units.size() == 3;
        for (size_t i = nayin ? 2 : 0; i < units.size(); ++i) EXPECT_EQ(ElementOfChar(units[i]), static_cast<int>(run.element));
        covered += run.length;
    }
    // The 天干 line: 壬 辛 癸 壬 each in a run of its element.
    const size_t stems = sheet.text.find(u"天干");
    for (const char16_t stem : std::u16string_view(u"壬辛癸")) {
        const size_t at = sheet.text.find(stem, stems);
        const bool inRun = std::any_of(sheet.elements.begin(), sheet.elements.end(), [&](const SheetTextRun& r) {
            return r.start <= at && at < r.start + r.length;
        });
        EXPECT_TRUE(inRun) << "stem at " << at;
    }
    // Pillars 4 + 4, hidden 11, voids 8, nayin 12; palaces 4 × 5; element names 10; luck 8 × 2
    // pillars, 19 hidden, 8 × 3 nayin, the hand-over sentence's 癸 and 戊; the heading's 乙卯 and
    // ten annual pillars; the months' heading 丙午 and their twelve pillars.
    EXPECT_EQ(covered, 39u + 20 + 10 + (16 + 19 + 24 + 2) + (2 + 20) + (2 + 24));
}

TEST(SheetText, LineEndsAndTheYearsOfAnotherStep) {
    const ChartSheet sheet = ReadChartSheet(ExampleBasis());
    std::string lf = EXAMPLE_SHEET;
    for (size_t at; (at = lf.find('\r')) != std::string::npos;) lf.erase(at, 1);
    EXPECT_EQ(Utf16ToUtf8(ComposeSheet(sheet, 3, 3, false).text), lf);
    // The years of the first step: no year of it is the current one, the mark of the current
    // step stays on 乙卯.
    const std::string first = Utf16ToUtf8(ComposeSheet(sheet, 3, 0, true).text);
    EXPECT_NE(first.find("流年（壬子运）\r\n年份　1994　1995　1996"), std::string::npos) << first;
    EXPECT_NE(first.find("干支　甲戌　乙亥　丙子"), std::string::npos) << first;
    const size_t years = first.find("流年（壬子运）"), months = first.find("流月");
    ASSERT_LT(years, months);
    EXPECT_EQ(first.substr(years, months - years).find('['), std::string::npos) << "no year of the step is marked";
    EXPECT_EQ(std::count(first.begin(), first.end(), '['), 1) << "only the month in force";
    EXPECT_NE(first.find("＊乙卯"), std::string::npos);
}

}  // namespace
}  // namespace tavrin
