// The embryo (胎元), the embryo's breath (胎息), the life palace (命宫) and the body palace
// (身宫) of a chart, from its pillar indices.
//
// Source: 三命通会 (论胎元, 论命宫) as the rules stand here.
// - 胎元: the month stem one on, the month branch three on (辛亥 gives 壬寅).
// - 胎息: the stem that combines with the day stem (甲己 乙庚 丙辛 丁壬 戊癸) over the branch
//   that combines with the day branch (子丑 寅亥 卯戌 辰酉 巳申 午未).
// - 命宫: with month and hour branch numbered from 寅 = 1 to 丑 = 12, m + h below 14 gives the
//   palace number 14 − (m + h), else 26 − (m + h), counted from 寅 = 1.
// - 身宫: m + h with the hour branch numbered from 子 = 1 instead, less 12 above 12, the
//   palace number counted from 寅 = 1 as for 命宫.
// Both palaces take their stems from the year stem as the months do (五虎遁).
#pragma once

#include <cstdint>

namespace tavrin {

// Each takes sexagenary indices 0..60 and answers an index 0..59.
int32_t TaiYuanPillar(int32_t monthPillar);
int32_t TaiXiPillar(int32_t dayPillar);
int32_t MingGongPillar(int32_t yearPillar, int32_t monthPillar, int32_t hourPillar);
int32_t ShenGongPillar(int32_t yearPillar, int32_t monthPillar, int32_t hourPillar);

}  // namespace tavrin
