#include "chart/TenGods.h"

namespace tavrin {

const std::array<std::u16string_view, TEN_GOD_COUNT> TEN_GOD_NAMES = {
    u"比肩", u"劫财", u"食神", u"伤官", u"偏财", u"正财", u"七杀", u"正官", u"偏印", u"正印", u"日主"};
const std::array<std::u16string_view, TEN_GOD_COUNT> TEN_GOD_ABBREVIATIONS = {
    u"比", u"劫", u"食", u"伤", u"才", u"财", u"杀", u"官", u"枭", u"印", u"主"};

std::u16string_view TenGodName(TenGod god) {
    const auto i = static_cast<int32_t>(god);
    return i >= 0 && i < TEN_GOD_COUNT ? TEN_GOD_NAMES[static_cast<size_t>(i)] : std::u16string_view{};
}

std::u16string_view TenGodAbbreviation(TenGod god) {
    const auto i = static_cast<int32_t>(god);
    return i >= 0 && i < TEN_GOD_COUNT ? TEN_GOD_ABBREVIATIONS[static_cast<size_t>(i)] : std::u16string_view{};
}

}  // namespace tavrin
