// The generic lexer: one input text, a reading position in it, and ownership of every
// token it hands out.
//
// On its own it knows three shapes: a run of ASCII digits, any other unit with the
// letters that follow it, and the end of the input. CDateTimeParser replaces NextToken
// and keeps the rest: whitespace rule, cursor, token creation and ownership, Tokenize.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "input/TokenArena.h"

namespace tavrin {

class CToken;

// Zero in every token we create; nothing interprets it.
struct TokenLocation {
    int32_t line = 0;
    int32_t column = 0;
    int32_t offset = 0;
};

void PrintTo(const TokenLocation& location, std::ostream* os);

// Reading position in a UTF-16 text. column and line are bookkeeping only.
struct TextCursor {
    int32_t column = 0;  // code units consumed since the last line break
    int32_t offset = 0;  // index of the next code unit; may pass the end of text
    int32_t line = 0;    // line breaks consumed (CR LF counts once)
    std::u16string_view text;  // kept by the lexer for as long as the lexer lives

    // The unit at offset + ahead, 0 at or past the end.
    char16_t CharAt(int32_t ahead) const {
        const size_t index = static_cast<size_t>(offset) + static_cast<size_t>(ahead);
        return index < text.size() ? text[index] : u'\0';
    }
    // Consumes one unit (0 past the end) and returns it; CR LF is consumed as one break.
    char16_t AdvanceChar() {
        const char16_t c = CharAt(0);
        // Saturating: the counters stay valid int32_t however often the end is passed.
        if (offset < INT32_MAX) ++offset;
        if (column < INT32_MAX) ++column;
        if (c <= u'\r' || c == u'\u2028' || c == u'\u2029') CountLineBreak(c);
        return c;
    }

private:
    // After consuming c: a line break (LF, CR, U+2028, U+2029) counts once, CR LF too.
    void CountLineBreak(char16_t c);
};

// Addresses of the heap tokens a lexer owns, for the once-only rule of RegisterToken: open
// addressing in a power-of-two table, so an entry costs no allocation of its own and a
// lookup is O(1) however many there are.
class CTokenAddressSet {
public:
    bool Contains(const CToken* token) const;
    // token must not be present. Throws only while growing, before anything changes.
    void Insert(const CToken* token);

private:
    size_t SlotOf(const CToken* token, size_t mask) const;

    std::vector<const CToken*> slots;  // empty, or a power of two at most half full
    size_t count = 0;
};

class CBaseLex {
public:
    CBaseLex() = default;
    // Destroys the heap tokens registered with it in registration order and gives back the
    // storage of every token it made.
    virtual ~CBaseLex();
    CBaseLex(const CBaseLex&) = delete;
    CBaseLex& operator=(const CBaseLex&) = delete;

    // Scans one token and owns it; at the end of the text every call returns a new end token.
    virtual CToken& NextToken();
    // Replaces tokens by the token sequence of text, ending with exactly one TOKEN_END.
    // Tokens of earlier runs stay owned (and alive) until the lexer is destroyed.
    // A text longer than MAX_TEXT_UNITS is cut there.
    virtual void Tokenize(std::u16string text, std::vector<CToken*>& tokens);
    // A new plain CToken of that kind, owned by the lexer.
    virtual CToken& MakeToken(int32_t kind);

    // Puts the cursor at the start of text for NextToken, as Tokenize does, without cutting
    // it: a reader that takes the tokens one at a time and releases each once read keeps a
    // few tokens alive however long the text. Earlier texts and their tokens stay valid.
    void Begin(std::u16string text);
    // Ends a token this lexer made (NextToken, MakeToken, the scanners); its storage goes to
    // the next token. The caller must hold no reference to it afterwards.
    void ReleaseToken(CToken& token);

    // Takes ownership of a heap token unless the lexer already owns it (also one it made
    // itself); keeps the order of first registration. If the registration itself throws
    // (memory), the caller still owns the token.
    void RegisterToken(CToken* token);
    // Tokens owned and not released: those made here and the registered heap tokens.
    size_t OwnedTokenCount() const { return arena.LiveCount() + adoptedTokens.size(); }

    void SkipWhitespace() {
        while (IsLexWhitespace(PeekChar())) AdvanceChar();
    }
    // The unit at the cursor, 0 at or past the end; consumes nothing.
    char16_t PeekChar() const { return cursor.CharAt(0); }
    // The unit after the one PeekChar reads, 0 at or past the end.
    char16_t PeekNextChar() const { return cursor.CharAt(1); }
    char16_t AdvanceChar() { return cursor.AdvanceChar(); }
    // The pending location, which is then cleared to zero.
    TokenLocation TakeLocation() { return std::exchange(pendingLocation, TokenLocation{}); }

    // U+0009..U+000D, U+0020, U+2028, U+2029, and above U+007F what the Unicode
    // classification calls a space (U+3000 among them); false for 0.
    static bool IsLexWhitespace(char16_t c) {
        if (c < 0x80) return c == u' ' || (c >= 0x09 && c <= 0x0D);
        if (c >= 0x4E00 && c <= 0x9FFF) return false;  // ideographs, most of a Chinese line
        return IsWideWhitespace(c);
    }
    // Letters of every script, syllabaries and ideographs; not digits of any script,
    // punctuation, spaces or surrogate units.
    static bool IsLexLetter(char16_t c);
    static bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

    static constexpr size_t MAX_TEXT_UNITS = 0x7FFFFFF0;  // keeps every offset a valid int32_t

protected:
    // IsLexWhitespace above U+007F.
    static bool IsWideWhitespace(char16_t c);

    // A new token T(location, args...) with the pending location, in the lexer's arena.
    template <class T, class... Args>
    T& CreateToken(Args&&... args) {
        static_assert(sizeof(T) <= CTokenArena::BLOCK_BYTES && alignof(T) <= CTokenArena::BLOCK_ALIGN,
                      "every token class fits one arena block");
        void* block = arena.Allocate();
        // Token constructors allocate nothing (texts are views), so none throws here.
        return *new (block) T(TakeLocation(), std::forward<Args>(args)...);
    }

    // The units from offset start up to the cursor: the characters of the token being
    // scanned, which every scanner consumes in one run from the text.
    std::u16string_view LexemeFrom(int32_t start) const;
    // The offset of the unit AdvanceChar returned last, for a scanner that starts a lexeme
    // with it.
    int32_t LastOffset() const { return cursor.offset - 1; }

    // The digit rule: first and the ASCII digits after it; up to 10 digits a CIntToken
    // saturated at INT32_MAX, 11 or more a CIntStringToken.
    CToken& ScanNumber(char16_t first);

    TextCursor cursor;
    TokenLocation pendingLocation;

private:
    CTokenArena arena;  // every token the lexer makes
    // The texts the tokens view, each in place until the lexer ends: the first one inside the
    // lexer (a query reads one text and allocates nothing for it), any later one in a node of
    // its own, since moving a short string would move its characters.
    std::u16string firstText;
    bool firstTextTaken = false;
    std::vector<std::unique_ptr<std::u16string>> laterTexts;
    std::vector<CToken*> adoptedTokens;         // registered heap tokens, in registration order
    CTokenAddressSet adoptedSet;                // the same, for the once-only test
};

}  // namespace tavrin
