#include "chart/Nayin.h"

#include "chart/Sexagenary.h"

namespace tavrin {

const std::array<std::u16string_view, NAYIN_COUNT> NAYIN_NAMES = {
    u"海中金", u"炉中火", u"大林木", u"路旁土", u"剑锋金", u"山头火", u"涧下水", u"城头土", u"白蜡金", u"杨柳木",
    u"泉中水", u"屋上土", u"霹雳火", u"松柏木", u"长流水", u"沙中金", u"山下火", u"平地木", u"壁上土", u"金箔金",
    u"覆灯火", u"天河水", u"大驿土", u"钗钏金", u"桑柘木", u"大溪水", u"沙中土", u"天上火", u"石榴木", u"大海水"};

std::u16string_view NayinName(int32_t pillar) {
    if (pillar < 0 || pillar > SEXAGENARY_CYCLE) return {};
    return NAYIN_NAMES[static_cast<size_t>(pillar % SEXAGENARY_CYCLE / 2)];
}

Element NayinElement(int32_t pillar) {
    const std::u16string_view name = NayinName(pillar);
    for (int32_t e = 0; e < ELEMENT_COUNT && !name.empty(); ++e)
        if (ELEMENT_NAMES[static_cast<size_t>(e)][0] == name.back()) return static_cast<Element>(e);
    return Element::ELEMENT_WOOD;  // no pillar: never asked by the sheet
}

}  // namespace tavrin
