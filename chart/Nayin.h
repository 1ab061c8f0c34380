// The sound elements (纳音) of the sixty pillars.
//
// Source: the 六十甲子纳音 table of 三命通会 (卷一), two neighbouring pillars a name, from 甲子
// 乙丑 海中金 to 壬戌 癸亥 大海水; the last character of each name is its element.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "chart/FiveElements.h"

namespace tavrin {

constexpr int32_t NAYIN_COUNT = 30;

// 海中金 炉中火 .. 大海水; name k covers the sexagenary indices 2k and 2k + 1.
extern const std::array<std::u16string_view, NAYIN_COUNT> NAYIN_NAMES;

// The nayin of sexagenary index 0..59 (60 names 甲子 too); empty outside.
std::u16string_view NayinName(int32_t pillar);

// The element of the nayin of index 0..60, the last character of its name; 木 outside.
Element NayinElement(int32_t pillar);

}  // namespace tavrin
