#include "chart/FiveElements.h"

namespace tavrin {

const std::array<std::u16string_view, ELEMENT_COUNT> ELEMENT_NAMES = {u"木", u"火", u"土", u"金", u"水"};

std::u16string_view ElementName(Element element) {
    const auto i = static_cast<int32_t>(element);
    if (i < 0 || i >= ELEMENT_COUNT) return {};
    return ELEMENT_NAMES[static_cast<size_t>(i)];
}

}  // namespace tavrin
