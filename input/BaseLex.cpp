#include "input/BaseLex.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <array>
#include <limits>

#include "input/Token.h"

namespace tavrin {

namespace {

constexpr int32_t INT32_LIMIT = std::numeric_limits<int32_t>::max();

bool IsLineBreak(char16_t c) {
    return c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029';
}

// Adds one without passing INT32_MAX; only bookkeeping counters use it.
int32_t Incremented(int32_t count) {
    return count < INT32_LIMIT ? count + 1 : count;
}

// An explicitly created "C.UTF-8" classification, so that neither the global locale nor
// the user's environment changes how a line is cut. Created once, kept for the process.
locale_t ClassificationLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return locale;
}

// First code points of the decimal-digit blocks (general category Nd, ten each) of the
// Basic Multilingual Plane above ASCII, Unicode 14. glibc classifies these as alphabetic;
// our lexer treats them as neither digits nor letters, so 1992 in full-width digits is
// cut into single units like any other symbol.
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
// units of a Chinese line fall here, so they skip the C library call.
bool IsCommonIdeograph(char16_t c) {
    return c >= 0x3400 && c <= 0x9FFF && !(c >= 0x4DC0 && c <= 0x4DFF);  // not the hexagram symbols
}

bool IsSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// Used only when the C library has no C.UTF-8 locale: the scripts a Chinese line mixes in.
bool IsFallbackLetter(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return true;
    return (c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7)  // Latin letters
           || (c >= 0x0370 && c <= 0x052F)                            // Greek, Cyrillic
           || (c >= 0x3040 && c <= 0x30FF)                            // kana
           || (c >= 0x3400 && c <= 0x4DBF)                            // CJK extension A
           || (c >= 0x4E00 && c <= 0x9FFF)                            // CJK unified ideographs
           || (c >= 0xAC00 && c <= 0xD7A3)                            // Hangul syllables
           || (c >= 0xF900 && c <= 0xFAFF);                           // CJK compatibility
}

bool IsFallbackSpace(char16_t c) {
    return c == 0x1680 || (c >= 0x2000 && c <= 0x200A && c != 0x2007) || c == 0x205F || c == 0x3000;
}

}  // namespace

size_t CTokenAddressSet::SlotOf(const CToken* token, size_t mask) const {
    // Fibonacci hashing of the address; tokens are at least 16-byte aligned heap blocks.
    const uint64_t key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(token)) >> 4;
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15u) >> 32) & mask;  // wraps: unsigned
}

bool CTokenAddressSet::Contains(const CToken* token) const {
    if (slots.empty()) return false;
    const size_t mask = slots.size() - 1;
    for (size_t i = SlotOf(token, mask);; i = (i + 1) & mask) {
        if (slots[i] == token) return true;
        if (slots[i] == nullptr) return false;  // at most half full: an empty slot exists
    }
}

void CTokenAddressSet::Insert(const CToken* token) {
    if (2 * (count + 1) > slots.size()) {
        std::vector<const CToken*> grown(std::max<size_t>(32, 2 * slots.size()), nullptr);
        const size_t mask = grown.size() - 1;
        for (const CToken* old : slots) {
            if (old == nullptr) continue;
            size_t i = SlotOf(old, mask);
            while (grown[i] != nullptr) i = (i + 1) & mask;
            grown[i] = old;
        }
        slots.swap(grown);
    }
    const size_t mask = slots.size() - 1;
    size_t i = SlotOf(token, mask);
    while (slots[i] != nullptr) i = (i + 1) & mask;
    slots[i] = token;
    ++count;
}

void PrintTo(const TokenLocation& location, std::ostream* os) {
    *os << "line " << location.line << " column " << location.column << " offset " << location.offset;
}

void TextCursor::CountLineBreak(char16_t c) {
    if (!IsLineBreak(c)) return;
    line = Incremented(line);
    column = 0;
    if (c == u'\r' && CharAt(0) == u'\n') offset = Incremented(offset);
}

CBaseLex::~CBaseLex() {
    for (CToken* token : adoptedTokens) delete token;
    adoptedTokens.clear();
}

bool CBaseLex::IsWideWhitespace(char16_t c) {
    if (c == 0x2028 || c == 0x2029) return true;
    if (c <= 0x7F || IsSurrogate(c) || IsCommonIdeograph(c)) return false;
    const locale_t locale = ClassificationLocale();
    if (locale == locale_t{}) return IsFallbackSpace(c);
    return iswspace_l(static_cast<wint_t>(c), locale) != 0;
}

bool CBaseLex::IsLexLetter(char16_t c) {
    if (IsCommonIdeograph(c)) return true;
    if (IsSurrogate(c) || IsNonAsciiDecimalDigit(c)) return false;
    const locale_t locale = ClassificationLocale();
    if (locale == locale_t{}) return IsFallbackLetter(c);
    return iswalpha_l(static_cast<wint_t>(c), locale) != 0;
}

void CBaseLex::RegisterToken(CToken* token) {
    if (arena.Owns(token) || adoptedSet.Contains(token)) return;
    // Room first, so that once the set holds the token appending cannot throw.
    if (adoptedTokens.size() == adoptedTokens.capacity()) adoptedTokens.reserve(2 * adoptedTokens.size() + 8);
    adoptedSet.Insert(token);
    adoptedTokens.push_back(token);
}

void CBaseLex::ReleaseToken(CToken& token) {
    token.~CToken();
    arena.Release(&token);
}

CToken& CBaseLex::MakeToken(int32_t kind) {
    return CreateToken<CToken>(kind);
}

std::u16string_view CBaseLex::LexemeFrom(int32_t start) const {
    const std::u16string_view text = cursor.text;
    const size_t first = std::min(static_cast<size_t>(start), text.size());
    const size_t last = std::min(static_cast<size_t>(cursor.offset), text.size());
    return text.substr(first, last - first);
}

CToken& CBaseLex::ScanNumber(char16_t first) {
    const int32_t start = LastOffset();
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
    const int32_t start = LastOffset();
    while (IsLexLetter(PeekChar())) AdvanceChar();
    return CreateToken<CTextToken>(LexemeFrom(start));
}

void CBaseLex::Begin(std::u16string text) {
    if (text.size() > MAX_TEXT_UNITS) text.resize(MAX_TEXT_UNITS);
    const std::u16string* kept = &firstText;
    if (firstTextTaken) {
        // Tokens of the texts before view them, so a later text gets a place of its own.
        laterTexts.reserve(laterTexts.size() + 1);
        laterTexts.push_back(std::make_unique<std::u16string>(std::move(text)));
        kept = laterTexts.back().get();
    } else {
        firstText = std::move(text);
        firstTextTaken = true;
    }
    cursor = TextCursor{};
    cursor.text = *kept;
    pendingLocation = TokenLocation{};
}

void CBaseLex::Tokenize(std::u16string text, std::vector<CToken*>& tokens) {
    Begin(std::move(text));
    tokens.clear();
    // Every token but the end consumes a unit: the list never outgrows size + 1.
    tokens.reserve(std::min<size_t>(cursor.text.size() + 1, 32));
    for (;;) {
        CToken& token = NextToken();
        tokens.push_back(&token);
        if (token.kind == TOKEN_END) break;
    }
}

}  // namespace tavrin
