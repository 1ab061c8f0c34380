#include "app/cli/TerminalText.h"

#include <string>

#include <gtest/gtest.h>

#include "base/Utf.h"

namespace tavrin {
namespace {

TEST(AppendTerminalText, EncodesAsUtf16ToUtf8) {
    // Every code unit alone, between two ASCII letters, and every high surrogate paired with
    // the first and the last low surrogate.
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        const std::u16string text = {u'a', static_cast<char16_t>(unit), u'b'};
        std::string out = "x";
        AppendTerminalText(out, text, true);
        ASSERT_EQ(out, "x" + Utf16ToUtf8(text)) << static_cast<uint32_t>(unit);
    }
    for (char16_t high = 0xD800; high <= 0xDBFF; ++high) {
        for (char16_t low : {char16_t{0xDC00}, char16_t{0xDFFF}}) {
            const std::u16string text = {high, low};
            std::string out;
            AppendTerminalText(out, text, false);
            ASSERT_EQ(out, Utf16ToUtf8(text)) << static_cast<uint32_t>(high);
        }
    }
}

TEST(AppendTerminalText, LineEnds) {
    struct Row {
        const char* note;
        std::u16string text;
        bool keepCrLf;
        std::string expected;
    };
    const Row rows[] = {
        {"CR LF becomes LF", u"甲\r\n乙\r\n\r\n", false, "甲\n乙\n\n"},
        {"--crlf keeps it", u"甲\r\n乙\r\n", true, "甲\r\n乙\r\n"},
        {"a CR not before LF stays", u"a\rb\r", false, "a\rb\r"},
        {"only the CR next to the LF goes", u"a\r\r\n", false, "a\r\n"},
        {"unpaired surrogates around a line end", u"\xD800\r\n\xDC00", false, "\xEF\xBF\xBD\n\xEF\xBF\xBD"},
        {"empty", u"", false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        std::string out;
        AppendTerminalText(out, row.text, row.keepCrLf);
        EXPECT_EQ(out, row.expected);
    }
}

}  // namespace
}  // namespace tavrin
