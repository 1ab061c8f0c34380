// The professional sheet (命盘详表) as aligned text rows, as the command line prints it after
// the report and the window copies it.
#pragma once

#include <cstdint>
#include <string>

#include "chart/ChartSheet.h"

namespace tavrin {

// The sheet's text: the pillar table (年柱 月柱 日柱 时柱 over the rows 主星 天干 地支 藏干 副星 星运
// 自坐 空亡 纳音 神煞), the palaces with their nayin, the relations, the element counts, the
// luck steps one line each with the step currentLuck (0..7; any other value marks none)
// marked, the annual pillars of that step with sheet.currentYear marked, and the legend of
// the abbreviations. Columns are padded with U+3000 for Chinese and ASCII spaces for digits,
// so they align where a Chinese character takes two columns. Lines end with CR LF and the
// text ends with an empty line, as the report does.
std::u16string ComposeSheetText(const ChartSheet& sheet, int64_t currentLuck);

}  // namespace tavrin
