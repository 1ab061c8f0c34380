// Result texts as tavrin-cli writes them.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

// Appends text to out in UTF-8, as Utf16ToUtf8 converts it (an unpaired surrogate becomes
// U+FFFD), with every CR LF written as LF unless keepCrLf.
void AppendTerminalText(std::string& out, std::u16string_view text, bool keepCrLf);

}  // namespace tavrin
