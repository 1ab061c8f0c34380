// Helpers of the sheet tests: pillars from their two characters, names as UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "chart/Sexagenary.h"
#include "tests/chart/ChartTestSupport.h"

namespace tavrin::test {

// The sexagenary index of a two-character pillar text such as u"癸丑"; -1 for none.
inline int32_t Pillar(std::u16string_view text) {
    for (int32_t i = 0; i < SEXAGENARY_CYCLE; ++i)
        if (text.size() == 2 && STEM_NAMES[static_cast<size_t>(i % 10)] == text[0] &&
            BRANCH_NAMES[static_cast<size_t>(i % 12)] == text[1])
            return i;
    return -1;
}

inline int32_t StemIndex(char16_t stem) {
    for (int32_t i = 0; i < 10; ++i)
        if (STEM_NAMES[static_cast<size_t>(i)] == stem) return i;
    return -1;
}

inline int32_t BranchIndex(char16_t branch) {
    for (int32_t i = 0; i < 12; ++i)
        if (BRANCH_NAMES[static_cast<size_t>(i)] == branch) return i;
    return -1;
}

// The two characters of index i.
inline std::u16string PillarChars(int32_t i) {
    return {STEM_NAMES[static_cast<size_t>(i % 10)], BRANCH_NAMES[static_cast<size_t>(i % 12)]};
}

}  // namespace tavrin::test
