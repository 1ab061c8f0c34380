#include "app/cli/TerminalText.h"

#include "base/Utf8Units.h"
#include "base/Utf.h"

namespace tavrin {

// One pass into room for the longest form, then cut to what was written: a report is a few
// hundred units of a dozen lines.
void AppendTerminalText(std::string& out, std::u16string_view text, bool keepCrLf) {
    const size_t start = out.size();
    out.resize(start + 3 * text.size() + 3);
    char* end = PutUtf8Units<Utf8Special::UTF8_SPECIAL_TERMINAL>(out.data() + start, text, [&](char* p, size_t& i) {
        const char16_t c = text[i];
        if (c == u'\r' && !keepCrLf && i + 1 < text.size() && text[i + 1] == u'\n') return p;  // the CR goes
        return PutUtf8Unit(p, text, i);  // another CR as it is, a surrogate pair whole
    });
    out.resize(static_cast<size_t>(end - out.data()));
}

}  // namespace tavrin
