// The Chinese digits, written once: the lunar day names are spelled with them and the line's
// reader reads numbers with them.
#pragma once

#include <cstdint>
#include <string_view>

namespace tavrin {

// 一 .. 九 and 十, in value order: CHINESE_DIGITS[v - 1] is the digit of v = 1..10.
inline constexpr std::u16string_view CHINESE_DIGITS = u"一二三四五六七八九十";
inline constexpr char16_t CHINESE_TEN = CHINESE_DIGITS[9];

// 一..九 give 1..9, 十 gives 10; every other unit (零 and 〇 among them) gives 0.
constexpr int32_t ChineseDigitValue(char16_t c) {
    const size_t at = CHINESE_DIGITS.find(c);
    return at == std::u16string_view::npos ? 0 : static_cast<int32_t>(at) + 1;
}

static_assert(ChineseDigitValue(u'一') == 1 && ChineseDigitValue(u'九') == 9 && ChineseDigitValue(u'十') == 10);

}  // namespace tavrin
