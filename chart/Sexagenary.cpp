#include "chart/Sexagenary.h"

namespace tavrin {

std::u16string PillarText(int32_t i) {
    if (i < 0 || i > SEXAGENARY_CYCLE) return {};
    return TwoUnitText(STEM_NAMES[static_cast<size_t>(i % 10)], BRANCH_NAMES[static_cast<size_t>(i % 12)]);
}

}  // namespace tavrin
