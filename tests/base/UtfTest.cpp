#include <gtest/gtest.h>

#include "base/Utf.h"

namespace tavrin {
namespace {

TEST(Utf8ToUtf16, MalformedSequencesEachBecomeOneReplacement) {
    const std::u16string R = u"\uFFFD";
    struct Row {
        std::string input;
        std::u16string expected;
        const char* note;
    };
    const Row rows[] = {
        {"", u"", "empty"},
        {"a\xC3\xA9\xE5\xB9\xB4", u"a\u00E9\u5E74", "one, two and three bytes"},
        {"\xF0\x9F\x98\x80", u"\U0001F600", "four bytes make a surrogate pair"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3), "NUL is a character like any other here"},
        {"\x80", R, "a stray continuation byte"},
        {"\xC0\xAF", R + R, "overlong two-byte form: C0 never leads"},
        {"\xE0\x80\xAF", R + R + R, "overlong three-byte form"},
        {"\xED\xA0\x80", R + R + R, "a surrogate encoded in UTF-8"},
        {"\xF4\x90\x80\x80", R + R + R + R, "above U+10FFFF"},
        {"\xF5\x80", R + R, "F5 never leads"},
        {"\xE5\xB9", R, "a sequence cut by the end"},
        {"\xE5\xB9" "a", R + u"a", "a sequence cut by an ASCII byte, which stays"},
        {"\xE5\xE5\xB9\xB4", R + u"\u5E74", "a lead byte cut by another lead"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(Utf8ToUtf16(row.input), row.expected);
    }
}

}  // namespace
}  // namespace tavrin
