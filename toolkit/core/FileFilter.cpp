#include "toolkit/core/FileFilter.h"

namespace tavrin::ui {

FileFilter ParseFileFilter(std::u16string_view filter) {
    FileFilter out;
    out.name = std::u16string(filter);
    const std::size_t open = filter.rfind(u'(');
    const std::size_t close = filter.rfind(u')');
    if (open != std::u16string_view::npos && close != std::u16string_view::npos && close > open) {
        std::u16string pattern;
        auto flush = [&] {
            if (pattern.empty()) return;
            if (!out.patterns.empty()) out.patterns.push_back(u';');
            out.patterns += pattern;
            pattern.clear();
        };
        for (char16_t c : filter.substr(open + 1, close - open - 1)) {
            if (c == u' ' || c == u';' || c == u',') {
                flush();
            } else {
                pattern.push_back(c);
            }
        }
        flush();
    }
    if (out.patterns.empty()) out.patterns = u"*.*";
    const std::u16string_view first = std::u16string_view(out.patterns).substr(0, out.patterns.find(u';'));
    if (first.starts_with(u"*.") && first.size() > 2 && first.substr(2).find_first_of(u"*?") == std::u16string_view::npos) {
        out.extension = std::u16string(first.substr(2));
    }
    return out;
}

}  // namespace tavrin::ui
