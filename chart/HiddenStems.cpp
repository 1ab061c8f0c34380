#include "chart/HiddenStems.h"

#include "chart/FiveElements.h"

namespace tavrin {
namespace {

// Stems 甲 0 .. 癸 9; -1 an empty slot.
constexpr std::array<HiddenStems, BRANCH_COUNT> HIDDEN_STEM_TABLE = {{
    {1, {9, -1, -1}},  // 子 癸
    {3, {5, 9, 7}},    // 丑 己癸辛
    {3, {0, 2, 4}},    // 寅 甲丙戊
    {1, {1, -1, -1}},  // 卯 乙
    {3, {4, 1, 9}},    // 辰 戊乙癸
    {3, {2, 6, 4}},    // 巳 丙庚戊
    {2, {3, 5, -1}},   // 午 丁己
    {3, {5, 3, 1}},    // 未 己丁乙
    {3, {6, 8, 4}},    // 申 庚壬戊
    {1, {7, -1, -1}},  // 酉 辛
    {3, {4, 7, 3}},    // 戌 戊辛丁
    {2, {8, 0, -1}},   // 亥 壬甲
}};

// The main qi of a branch is of the branch's own element.
constexpr bool MainQiOfOwnElement() {
    for (int32_t b = 0; b < BRANCH_COUNT; ++b)
        if (StemElement(HIDDEN_STEM_TABLE[static_cast<size_t>(b)].stems[0]) != BranchElement(b)) return false;
    return true;
}
static_assert(MainQiOfOwnElement(), "a branch's first hidden stem is its main qi, of its own element");

}  // namespace

HiddenQi HiddenQiOf(int32_t branch, int32_t position) {
    if (branch < 0 || branch >= BRANCH_COUNT || position <= 0 || position >= HIDDEN_STEMS_MAX) return HiddenQi::QI_MAIN;
    const bool storehouse = branch % 3 == 1;  // 丑 辰 未 戌
    if (position == 1) return storehouse ? HiddenQi::QI_RESIDUAL : HiddenQi::QI_MIDDLE;
    return storehouse ? HiddenQi::QI_MIDDLE : HiddenQi::QI_RESIDUAL;
}

std::u16string_view HiddenQiAbbreviation(HiddenQi qi) {
    switch (qi) {
        case HiddenQi::QI_MIDDLE: return u"中";
        case HiddenQi::QI_RESIDUAL: return u"余";
        case HiddenQi::QI_MAIN: break;
    }
    return u"本";
}

std::u16string_view HiddenQiName(HiddenQi qi) {
    switch (qi) {
        case HiddenQi::QI_MIDDLE: return u"中气";
        case HiddenQi::QI_RESIDUAL: return u"余气";
        case HiddenQi::QI_MAIN: break;
    }
    return u"本气";
}

HiddenStems HiddenStemsOf(int32_t branch) {
    if (branch < 0 || branch >= BRANCH_COUNT) return {};
    return HIDDEN_STEM_TABLE[static_cast<size_t>(branch)];
}

}  // namespace tavrin
