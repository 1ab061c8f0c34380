// The twelve growth stages (十二长生) of a stem at a branch.
//
// Source: the 十干生旺死绝 table of 渊海子平. Each stem is born (长生) at one branch, 甲亥 丙寅
// 戊寅 庚巳 壬申 and 乙午 丁酉 己酉 辛子 癸卯; from there a yang stem runs forward through the
// branches and a yin stem backward, one stage a branch.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tavrin {

enum class GrowthStage : int32_t {
    GROWTH_BIRTH = 0,        // 长生
    GROWTH_BATH = 1,         // 沐浴
    GROWTH_CAPPING = 2,      // 冠带
    GROWTH_OFFICE = 3,       // 临官
    GROWTH_PEAK = 4,         // 帝旺
    GROWTH_DECLINE = 5,      // 衰
    GROWTH_SICKNESS = 6,     // 病
    GROWTH_DEATH = 7,        // 死
    GROWTH_TOMB = 8,         // 墓
    GROWTH_EXTINCTION = 9,   // 绝
    GROWTH_CONCEPTION = 10,  // 胎
    GROWTH_NURTURE = 11,     // 养
};
constexpr int32_t GROWTH_STAGE_COUNT = 12;

// 长生 沐浴 冠带 临官 帝旺 衰 病 死 墓 绝 胎 养, by GrowthStage.
extern const std::array<std::u16string_view, GROWTH_STAGE_COUNT> GROWTH_STAGE_NAMES;

// The branch 0..11 at which stem 0..9 is born (长生).
int32_t GrowthBirthBranch(int32_t stem);

// The stage of stem 0..9 at branch 0..11.
GrowthStage GrowthStageOf(int32_t stem, int32_t branch);

// The name of a stage; empty for a value outside the twelve.
std::u16string_view GrowthStageName(GrowthStage stage);

}  // namespace tavrin
