#include "input/BaseLex.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <limits>
#include <utility>

#include "input/Token.h"

namespace tavrin {

namespace {

constexpr int32_t INT32_LIMIT = std::numeric_limits<int32_t>::max();
// The most units of storage End keeps (that of a typed line, some hundred characters).
constexpr size_t LEX_KEPT_TEXT_UNITS = 1024;

struct UnitRange {
    char16_t first;
    char16_t last;  // inclusive
};

// Units above U+007F that are letters, as the C.UTF-8 locale's iswalpha names them.
constexpr UnitRange LETTER_RANGES[] = {
#include "input/LetterTable.inc"
};
static_assert(std::is_sorted(std::begin(LETTER_RANGES), std::end(LETTER_RANGES),
                             [](const UnitRange& a, const UnitRange& b) { return a.last < b.first; }),
              "letter ranges sorted and apart");

// First code points of the decimal-digit blocks (general category Nd, ten each) of the
// Basic Multilingual Plane above ASCII, Unicode 14. The C library classifies these as
// alphabetic; our lexer treats them as neither digits nor letters, so 1992 in full-width
// digits is cut into single units like any other symbol.
constexpr std::array<char16_t, 36> DECIMAL_DIGIT_BLOCKS = {
    0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0BE6, 0x0C66, 0x0CE6, 0x0D66,
    0x0DE6, 0x0E50, 0x0ED0, 0x0F20, 0x1040, 0x1090, 0x17E0, 0x1810, 0x1946, 0x19D0, 0x1A80, 0x1A90,
    0x1B50, 0x1BB0, 0x1C40, 0x1C50, 0xA620, 0xA8D0, 0xA900, 0xA9D0, 0xA9F0, 0xAA50, 0xABF0, 0xFF10};
static_assert(std::is_sorted(DECIMAL_DIGIT_BLOCKS.begin(), DECIMAL_DIGIT_BLOCKS.end()));

bool IsNonAsciiDecimalDigit(char16_t c) {
    auto next = std::upper_bound(DECIMAL_DIGIT_BLOCKS.begin(), DECIMAL_DIGIT_BLOCKS.end(), c);
    return next != DECIMAL_DIGIT_BLOCKS.begin() && c - *(next - 1) < 10;
}

// CJK extension A and the unified ideographs: letters (category Lo), never spaces. Most
// units of a Chinese line fall here, so they skip the table search.
bool IsCommonIdeograph(char16_t c) {
    return c >= 0x3400 && c <= 0x9FFF && !(c >= 0x4DC0 && c <= 0x4DFF);  // not the hexagram symbols
}

bool IsSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

}  // namespace

bool CBaseLex::IsWideWhitespace(char16_t c) {
    // Category Zs but the no-break spaces (U+00A0, U+2007, U+202F), and the line and
    // paragraph separators: what the C.UTF-8 locale's iswspace names above U+007F.
    return c == 0x1680 || (c >= 0x2000 && c <= 0x200A && c != 0x2007) || c == 0x2028 || c == 0x2029 ||
           c == 0x205F || c == 0x3000;
}

bool CBaseLex::IsTableLetter(char16_t c) {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    const auto* next = std::upper_bound(std::begin(LETTER_RANGES), std::end(LETTER_RANGES), c,
                                        [](char16_t unit, const UnitRange& range) { return unit < range.first; });
    return next != std::begin(LETTER_RANGES) && c <= (next - 1)->last;
}

bool CBaseLex::IsLexLetter(char16_t c) {
    if (IsCommonIdeograph(c)) return true;
    if (IsSurrogate(c) || IsNonAsciiDecimalDigit(c)) return false;
    return IsTableLetter(c);
}

void CBaseLex::ReleaseToken(CToken& token) {
    // Reusing the storage ends the token: a token keeps no resource of its own (its texts are
    // views), so its destructor does nothing that a later reader would miss, and a virtual
    // call to it for each token of a line is spared.
    arena.Release(&token);
}

CToken& CBaseLex::MakeToken(int32_t kind) {
    return CreateToken<CToken>(kind);
}

std::u16string_view CBaseLex::LexemeFrom(size_t start) const {
    const std::u16string_view all = cursor.text;
    const size_t first = std::min(start, all.size());
    const size_t last = std::min(cursor.offset, all.size());
    return all.substr(first, last - first);
}

CToken& CBaseLex::ScanNumber(char16_t first) {
    const size_t start = LastOffset();
    // Below 10^10 while at most 10 digits are read: fits 64 bits; saturated at INT32_MAX.
    uint64_t value = static_cast<uint64_t>(first - u'0');
    size_t digits = 1;
    while (IsAsciiDigit(PeekChar())) {
        const char16_t digit = AdvanceChar();
        if (++digits <= 10) value = value * 10u + static_cast<uint64_t>(digit - u'0');
    }
    if (digits > 10) return CreateToken<CIntStringToken>(LexemeFrom(start));
    const uint64_t saturated = std::min<uint64_t>(value, static_cast<uint64_t>(INT32_LIMIT));
    return CreateToken<CIntToken>(static_cast<int32_t>(saturated));
}

CToken& CBaseLex::NextToken() {
    SkipWhitespace();
    if (PeekChar() == 0) return MakeToken(TOKEN_END);
    const char16_t c = AdvanceChar();
    if (IsAsciiDigit(c)) return ScanNumber(c);
    // Any other unit, letter or not, opens a text token that the letters after it join.
    const size_t start = LastOffset();
    while (IsLexLetter(PeekChar())) AdvanceChar();
    return CreateToken<CTextToken>(LexemeFrom(start));
}

void CBaseLex::Begin(std::u16string line) {
    assert(arena.LiveCount() == 0 && "a new text while tokens still view the old one");
    text = std::move(line);
    cursor = TextCursor{0, text};
    ForgetText();
}

void CBaseLex::End() {
    assert(arena.LiveCount() == 0 && "the text ends while tokens still view it");
    // The storage of a long text goes with it, so a lexer kept between lines holds none.
    if (text.capacity() > LEX_KEPT_TEXT_UNITS) {
        std::u16string().swap(text);
    } else {
        text.clear();
    }
    cursor = TextCursor{0, text};
}

}  // namespace tavrin
