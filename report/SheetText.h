// The professional sheet (命盘详表) as aligned text rows, as the command line prints it after
// the report and the window copies it.
#pragma once

#include <cstdint>
#include <cstddef>
#include <string>
#include <vector>

#include "chart/ChartSheet.h"

namespace tavrin {

// The sheet's text: the pillar table (年柱 月柱 日柱 时柱 over the rows 主星 天干 地支 藏干 副星 星运
// 自坐 空亡 纳音 神煞), the palaces with their nayin, the relations, the element counts, the
// luck steps one line each with the step currentLuck (0..7; any other value marks none)
// marked, the annual pillars that hold sheet.currentYear (sheet.annualStep: a step's ten
// years, or before the first step the years of the minor luck) with it marked, and the legend of
// the abbreviations. Columns are padded with U+3000 for Chinese and ASCII spaces for digits,
// so they align where a Chinese character takes two columns. Lines end with CR LF and the
// text ends with an empty line, as the report does.
std::u16string ComposeSheetText(const ChartSheet& sheet, int64_t currentLuck);

// Units start .. start + length - 1 of a sheet's text are stems, branches, nayin or element
// names of element.
struct SheetTextRun {
    size_t start = 0;
    size_t length = 0;
    Element element = Element::ELEMENT_WOOD;
    friend bool operator==(const SheetTextRun&, const SheetTextRun&) = default;
};

struct SheetTextWithElements {
    std::u16string text;
    std::vector<SheetTextRun> elements;  // in text order, neighbours of one element joined
};

// The sheet's text as ComposeSheetText writes it, but with the annual pillars of the step
// yearsOfStep (0..7; SHEET_BEFORE_LUCK the years before the first step; none otherwise) and lines ending in CR LF or, crlf false, LF alone; and
// where each character of an element stands.
SheetTextWithElements ComposeSheet(const ChartSheet& sheet, int64_t currentLuck, int64_t yearsOfStep, bool crlf);

}  // namespace tavrin
