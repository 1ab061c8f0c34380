#include "chart/Sexagenary.h"

namespace tavrin {

const std::array<char16_t, 10> STEM_NAMES = {u'甲', u'乙', u'丙', u'丁', u'戊',
                                             u'己', u'庚', u'辛', u'壬', u'癸'};
const std::array<char16_t, 12> BRANCH_NAMES = {u'子', u'丑', u'寅', u'卯', u'辰', u'巳',
                                               u'午', u'未', u'申', u'酉', u'戌', u'亥'};

std::u16string PillarText(int32_t i) {
    if (i < 0 || i > SEXAGENARY_CYCLE) return {};
    return TwoUnitText(STEM_NAMES[static_cast<size_t>(i % 10)], BRANCH_NAMES[static_cast<size_t>(i % 12)]);
}

}  // namespace tavrin
