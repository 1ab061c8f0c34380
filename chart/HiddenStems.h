// The hidden stems (藏干) of the twelve branches, main qi first.
//
// Source: the 地支藏干 table of 渊海子平: 子 癸; 丑 己癸辛; 寅 甲丙戊; 卯 乙; 辰 戊乙癸; 巳 丙庚戊;
// 午 丁己; 未 己丁乙; 申 庚壬戊; 酉 辛; 戌 戊辛丁; 亥 壬甲.
#pragma once

#include <array>
#include <cstdint>

namespace tavrin {

constexpr int32_t HIDDEN_STEMS_MAX = 3;

// The hidden stems of one branch: count 1..3, stems 0..9 main qi first; the slots past
// count are -1.
struct HiddenStems {
    int32_t count = 0;
    std::array<int32_t, HIDDEN_STEMS_MAX> stems{-1, -1, -1};

    const int32_t* begin() const { return stems.data(); }
    const int32_t* end() const { return stems.data() + count; }
};

// The hidden stems of branch 0..11; none (count 0) for any other value.
HiddenStems HiddenStemsOf(int32_t branch);

}  // namespace tavrin
