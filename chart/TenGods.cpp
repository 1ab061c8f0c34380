#include "chart/TenGods.h"

#include "chart/FiveElements.h"

namespace tavrin {

const std::array<std::u16string_view, TEN_GOD_COUNT> TEN_GOD_NAMES = {
    u"比肩", u"劫财", u"食神", u"伤官", u"偏财", u"正财", u"七杀", u"正官", u"偏印", u"正印", u"日主"};
const std::array<std::u16string_view, TEN_GOD_COUNT> TEN_GOD_ABBREVIATIONS = {
    u"比", u"劫", u"食", u"伤", u"才", u"财", u"杀", u"官", u"枭", u"印", u"主"};

TenGod TenGodOf(int32_t dayStem, int32_t stem) {
    const int32_t step = ElementStep(StemElement(dayStem), StemElement(stem));  // 0..4
    const bool samePolarity = IsYangStem(dayStem) == IsYangStem(stem);
    return static_cast<TenGod>(2 * step + (samePolarity ? 0 : 1));
}

std::u16string_view TenGodName(TenGod god) {
    const auto i = static_cast<int32_t>(god);
    return i >= 0 && i < TEN_GOD_COUNT ? TEN_GOD_NAMES[static_cast<size_t>(i)] : std::u16string_view{};
}

std::u16string_view TenGodAbbreviation(TenGod god) {
    const auto i = static_cast<int32_t>(god);
    return i >= 0 && i < TEN_GOD_COUNT ? TEN_GOD_ABBREVIATIONS[static_cast<size_t>(i)] : std::u16string_view{};
}

}  // namespace tavrin
