#include "app/cli/TerminalText.h"

#include "base/Utf.h"

namespace tavrin {

void AppendTerminalText(std::string& out, std::u16string_view text, bool keepCrLf) {
    if (keepCrLf) {
        AppendUtf8(out, text);
        return;
    }
    for (size_t lineEnd = text.find(u"\r\n"); lineEnd != std::u16string_view::npos; lineEnd = text.find(u"\r\n")) {
        AppendUtf8(out, text.substr(0, lineEnd));
        out.push_back('\n');
        text.remove_prefix(lineEnd + 2);
    }
    AppendUtf8(out, text);
}

}  // namespace tavrin
