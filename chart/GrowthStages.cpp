#include "chart/GrowthStages.h"

#include "chart/FiveElements.h"

namespace tavrin {

const std::array<std::u16string_view, GROWTH_STAGE_COUNT> GROWTH_STAGE_NAMES = {
    u"长生", u"沐浴", u"冠带", u"临官", u"帝旺", u"衰", u"病", u"死", u"墓", u"绝", u"胎", u"养"};

namespace {

// 甲亥 乙午 丙寅 丁酉 戊寅 己酉 庚巳 辛子 壬申 癸卯 (branches 子 = 0).
constexpr std::array<int32_t, STEM_COUNT> BIRTH_BRANCHES = {11, 6, 2, 9, 2, 9, 5, 0, 8, 3};

}  // namespace

int32_t GrowthBirthBranch(int32_t stem) { return BIRTH_BRANCHES[static_cast<size_t>(stem)]; }

GrowthStage GrowthStageOf(int32_t stem, int32_t branch) {
    const int32_t birth = GrowthBirthBranch(stem);
    const int32_t steps = IsYangStem(stem) ? branch - birth : birth - branch;  // -11..11
    return static_cast<GrowthStage>((steps + BRANCH_COUNT) % BRANCH_COUNT);
}

std::u16string_view GrowthStageName(GrowthStage stage) {
    const auto i = static_cast<int32_t>(stage);
    return i >= 0 && i < GROWTH_STAGE_COUNT ? GROWTH_STAGE_NAMES[static_cast<size_t>(i)] : std::u16string_view{};
}

}  // namespace tavrin
