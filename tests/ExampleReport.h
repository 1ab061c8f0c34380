// The one report the test programs hold their outputs against: 张三 男 1992年12月3日19点 with
// the clock at 2026-12-17 12:00. Forward luck from 辛亥, 1 year 1 month 19 days 4 hours, so the
// start of luck is 1994-01-22 23:00, 12016 days before the clock: the fourth period is marked.
// A test that needs another report replaces some of its lines, by their number from 1 (the
// report's layout numbers them so), and joins them with the line end its output uses.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "base/Utf.h"

namespace tavrin::test {

constexpr size_t EXAMPLE_REPORT_LINE_COUNT = 13;  // the last one is the empty line ending it

using ReportLineReplacements = std::initializer_list<std::pair<size_t, std::u16string_view>>;

// The example's lines, without line ends; line 5 ends with the brand and this build's credit
// web address.
inline std::array<std::u16string, EXAMPLE_REPORT_LINE_COUNT> ExampleReportLines() {
    return {
        u"公历：1992年12月3日19时",
        u"农历：壬申年十一初十",
        u"",
        u"乾造　壬　辛　癸　壬　　（寅卯空）",
        u"　　　申　亥　丑　戌　　青禾" + Utf8ToUtf16(TAVRIN_CREDIT_URL),
        u"",
        u"立冬：1992-11-07 11:59　大雪：1992-12-07 04:50　",
        u"1年1月19日上运",
        u"",
        u"年龄：　 1　11　21　 [31] 　41　51　61　71　",
        u"大运：　壬　癸　甲　［乙］　丙　丁　戊　己　",
        u"　　　　子　丑　寅　［卯］　辰　巳　午　未　",
        u"",
    };
}

// The example with `replaced` lines, each line followed by lineEnd: CR LF as the report
// composes it, LF as tavrin-cli prints it.
inline std::u16string ExampleReport(std::u16string_view lineEnd = u"\r\n", ReportLineReplacements replaced = {}) {
    std::array<std::u16string, EXAMPLE_REPORT_LINE_COUNT> lines = ExampleReportLines();
    for (const auto& [number, line] : replaced) lines.at(number - 1) = line;
    std::u16string text;
    for (const std::u16string& line : lines) text.append(line).append(lineEnd);
    return text;
}

// The same in UTF-8.
inline std::string ExampleReportUtf8(std::u16string_view lineEnd = u"\n", ReportLineReplacements replaced = {}) {
    return Utf16ToUtf8(ExampleReport(lineEnd, replaced));
}

}  // namespace tavrin::test
