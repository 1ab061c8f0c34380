// GB18030 read as UTF-8, and the check for valid UTF-8 that decides when a line is read so.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/Gb18030.h"
#include "base/Utf.h"

namespace tavrin {
namespace {

// Each row is appended to a non-empty string, so a converter that replaced its output would fail.
// The four-byte rows can be checked by hand: count from 81 30 81 30 as 0, with weights 12600,
// 1260, 10 and 1. E3 32 9A 35 is then 98 * 12600 + 2 * 1260 + 25 * 10 + 5 = 1237575; less the
// 189000 of 90 30 81 30 that leaves 0xFFFFF, which on top of U+10000 is U+10FFFF.
TEST(Gb18030, SequencesOfEveryLength) {
    // The byte sequences from the standard's code charts (GB 18030-2005) and its four-byte
    // formula; the UTF-8 written out as the code point's bytes.
    const struct Row {
        // A std::string rather than a char pointer, so that the NUL row can carry its length of 3.
        std::string gb;
        std::string utf8;
        const char* note;
    } rows[] = {
        {"Tavrin 1992", "Tavrin 1992", "ASCII as it is"},
        {"\xC5\xAE", "\xE5\xA5\xB3", "女, C5 AE"},
        {"\xD5\xC5\xC8\xFD \xC4\xD0", "\xE5\xBC\xA0\xE4\xB8\x89 \xE7\x94\xB7", "张三 男"},
        {"\xA2\xE3", "\xE2\x82\xAC", "the euro sign, A2 E3"},
        {"\x81\x40", "\xE4\xB8\x82", "the first two-byte sequence: U+4E02"},
        {"\xFE\xFE", "\xEE\x93\x85", "the last: U+E4C5 of the private use area"},
        {"\x81\x30\x81\x30", "\xC2\x80", "the first four-byte sequence: U+0080"},
        {"\x84\x31\xA4\x39", "\xEF\xBF\xBF", "the last of the BMP: U+FFFF"},
        {"\x90\x30\x81\x30", "\xF0\x90\x80\x80", "the first supplementary: U+10000"},
        {"\xE3\x32\x9A\x35", "\xF4\x8F\xBF\xBF", "the last: U+10FFFF"},
        {std::string("a\0b", 3), std::string("a\0b", 3), "a NUL is ASCII"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        std::string out = "x";
        EXPECT_TRUE(AppendGb18030AsUtf8(row.gb, out));
        EXPECT_EQ(out, "x" + row.utf8);
    }
}

// Refusal is all or nothing: in the first row the 'a' before 0x80 is good by itself, yet it must
// not reach out either. Two rows lie one step past a valid end: 84 31 A5 30 follows 84 31 A4 39,
// and E3 32 9A 36 follows E3 32 9A 35.
TEST(Gb18030, WhatItDoesNotDefineIsRefused) {
    const struct Row {
        std::string gb;
        const char* note;
    } rows[] = {
        {"a\x80", "0x80"},
        {"\xFF", "0xFF"},
        {"\xC5", "a lead byte at the end"},
        {"\xC5\x7F", "0x7F is no trail"},
        {"\xC5\x20", "nor is a space"},
        {"\x81\x30\x81", "a four-byte sequence cut short"},
        {"\x84\x31\xA5\x30", "between the BMP's four-byte sequences and the supplementary ones"},
        {"\xE3\x32\x9A\x36", "past U+10FFFF"},
        {"\xFE\x39\xFE\x39", "the last four-byte sequence"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        std::string out = "kept";
        EXPECT_FALSE(AppendGb18030AsUtf8(row.gb, out));
        EXPECT_EQ(out, "kept");
    }
}

TEST(Gb18030, EveryTwoByteSequenceIsOneCharacterOfItsOwn) {
    std::set<std::string> seen;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            // Braces make a string of these two bytes; parentheses would take them as a count and
            // a fill character.
            const std::string gb{static_cast<char>(lead), static_cast<char>(trail)};
            std::string out;
            ASSERT_TRUE(AppendGb18030AsUtf8(gb, out)) << lead << " " << trail;
            // A character outside the BMP would take a surrogate pair and count 2.
            EXPECT_EQ(Utf8ToUtf16(out).size(), 1u) << lead << " " << trail;
            seen.insert(out);
        }
    }
    // 0x81 to 0xFE gives 126 lead bytes; 0x40 to 0xFE without 0x7F gives 190 trail bytes. Two
    // sequences with the same result would leave the set short of 23940.
    EXPECT_EQ(seen.size(), size_t{126} * 190) << "no two sequences the same character";
}

// The C5 AE row marks the limit of the check: 5 * 64 + 0x2E = 0x16E is well-formed UTF-8, so a
// true result does not prove that the text was meant as UTF-8.
TEST(IsValidUtf8, WellFormedSequencesOnly) {
    const struct Row {
        std::string text;
        bool valid;
        const char* note;
    } rows[] = {
        {"", true, "empty"},
        {"张三 男 1992", true, "Chinese and ASCII"},
        {"\xF0\x9F\x98\x80", true, "four bytes"},
        {"\xC5\xAE", true, "GB18030's 女 alone happens to be UTF-8 (U+016E)"},
        {"\xD5\xC5\xC8\xFD", false, "GB18030's 张三"},
        {"\x80", false, "a stray continuation byte"},
        {"\xC0\xAF", false, "overlong"},
        {"\xE0\x80\xAF", false, "overlong in three"},
        {"\xED\xA0\x80", false, "a surrogate"},
        {"\xF4\x90\x80\x80", false, "past U+10FFFF"},
        {"\xE5\xA5", false, "cut short"},
        {"\xFF\xFE", false, "a UTF-16 byte order mark"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(IsValidUtf8(row.text), row.valid);
    }
}

}  // namespace
}  // namespace tavrin
