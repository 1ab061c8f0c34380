// The hidden stems (藏干) of the twelve branches, main qi first.
//
// Source: the 地支藏干 table of 渊海子平: 子 癸; 丑 己癸辛; 寅 甲丙戊; 卯 乙; 辰 戊乙癸; 巳 丙庚戊;
// 午 丁己; 未 己丁乙; 申 庚壬戊; 酉 辛; 戌 戊辛丁; 亥 壬甲.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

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

// Which qi a hidden stem is: the branch's own (本气), the middle (中气), or what the season
// before leaves (余气). In the four storehouses 丑辰未戌 the second stem is the 余气 (the
// season's before: 丑 癸, 辰 乙, 未 丁, 戌 辛) and the third the 中气 (the stored element);
// elsewhere the second is the 中气 and the third the 余气 (寅 甲丙戊, 巳 丙庚戊, 申 庚壬戊).
enum class HiddenQi : int32_t { QI_MAIN = 0, QI_MIDDLE = 1, QI_RESIDUAL = 2 };

// The qi of the position-th (0..count-1) hidden stem of branch 0..11; QI_MAIN otherwise.
HiddenQi HiddenQiOf(int32_t branch, int32_t position);

// 本 中 余, and 本气 中气 余气, by HiddenQi.
std::u16string_view HiddenQiAbbreviation(HiddenQi qi);
std::u16string_view HiddenQiName(HiddenQi qi);

}  // namespace tavrin
