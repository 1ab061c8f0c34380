// The ten gods (十神): what a stem is to the day stem (the day master).
//
// Source: the classic rule of 渊海子平. By the element of the stem against the day stem's,
// same polarity first: the same element 比肩 / 劫财; produced by the day master 食神 / 伤官;
// controlled by it 偏财 / 正财; controlling it 七杀 / 正官; producing it 偏印 / 正印. The day
// stem in its own place is 日主.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "chart/FiveElements.h"

namespace tavrin {

// In the order of ElementStep from the day master, same polarity before different.
enum class TenGod : int32_t {
    TEN_GOD_BI_JIAN = 0,     // 比肩
    TEN_GOD_JIE_CAI = 1,     // 劫财
    TEN_GOD_SHI_SHEN = 2,    // 食神
    TEN_GOD_SHANG_GUAN = 3,  // 伤官
    TEN_GOD_PIAN_CAI = 4,    // 偏财
    TEN_GOD_ZHENG_CAI = 5,   // 正财
    TEN_GOD_QI_SHA = 6,      // 七杀
    TEN_GOD_ZHENG_GUAN = 7,  // 正官
    TEN_GOD_PIAN_YIN = 8,    // 偏印
    TEN_GOD_ZHENG_YIN = 9,   // 正印
    TEN_GOD_DAY_MASTER = 10, // 日主: the day stem itself, in the day pillar
};
constexpr int32_t TEN_GOD_COUNT = 11;

// 比肩 劫财 食神 伤官 偏财 正财 七杀 正官 偏印 正印 日主, by TenGod.
extern const std::array<std::u16string_view, TEN_GOD_COUNT> TEN_GOD_NAMES;
// One character each for narrow layouts: 比 劫 食 伤 才 财 杀 官 枭 印, and 主 for 日主.
extern const std::array<std::u16string_view, TEN_GOD_COUNT> TEN_GOD_ABBREVIATIONS;

// The ten god of stem (0..9) to day stem (0..9): twice the steps from the day master's
// element to the stem's (ElementStep), one more for a different polarity. Never
// TEN_GOD_DAY_MASTER: the day stem against itself is 比肩 here (a year or a luck step with the
// day's stem); the sheet names the day pillar's own stem 日主. A table, as a sheet asks for
// over a hundred.
constexpr std::array<std::array<TenGod, 10>, 10> TEN_GOD_TABLE = [] {
    std::array<std::array<TenGod, 10>, 10> table{};
    for (int32_t day = 0; day < 10; ++day)
        for (int32_t stem = 0; stem < 10; ++stem) {
            const int32_t step = ElementStep(StemElement(day), StemElement(stem));  // 0..4
            const bool samePolarity = IsYangStem(day) == IsYangStem(stem);
            table[static_cast<size_t>(day)][static_cast<size_t>(stem)] = static_cast<TenGod>(2 * step + (samePolarity ? 0 : 1));
        }
    return table;
}();
constexpr TenGod TenGodOf(int32_t dayStem, int32_t stem) {
    return TEN_GOD_TABLE[static_cast<size_t>(dayStem)][static_cast<size_t>(stem)];
}

// Name and abbreviation; empty for a value outside the eleven.
std::u16string_view TenGodName(TenGod god);
std::u16string_view TenGodAbbreviation(TenGod god);

}  // namespace tavrin
