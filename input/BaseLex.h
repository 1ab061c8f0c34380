// The generic lexer: one input text, a reading position in it, and the storage of every token
// it hands out.
//
// On its own it knows three shapes: a run of ASCII digits, any other unit with the letters
// that follow it, and the end of the input. CBirthLineLexer replaces NextToken and keeps the
// rest: the whitespace rule, the cursor and the making of tokens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "input/TokenArena.h"

namespace tavrin {

class CToken;

// Reading position in a UTF-16 text.
struct TextCursor {
    size_t offset = 0;         // index of the next code unit; may pass the end of text
    std::u16string_view text;  // kept by the lexer for as long as the lexer lives

    // The unit at offset + ahead, 0 at or past the end.
    char16_t CharAt(size_t ahead) const {
        const size_t index = offset + ahead;
        return index < text.size() ? text[index] : u'\0';
    }
    // Consumes one unit (0 past the end) and returns it.
    char16_t AdvanceChar() {
        const char16_t c = CharAt(0);
        if (offset <= text.size()) ++offset;  // past the end by one at most
        return c;
    }
};

class CBaseLex {
public:
    CBaseLex() = default;
    // Gives back the storage of every token it made.
    virtual ~CBaseLex() = default;
    CBaseLex(const CBaseLex&) = delete;
    CBaseLex& operator=(const CBaseLex&) = delete;

    // Scans one token; at the end of the text every call returns a new end token.
    virtual CToken& NextToken();
    // A new plain CToken of that kind, made by the lexer.
    CToken& MakeToken(int32_t kind);

    // Puts the cursor at the start of text for NextToken. The lexer keeps the text; every
    // token of an earlier text must have been released (tokens view their text). A lexer reads
    // any number of texts in turn, each as a new lexer would.
    void Begin(std::u16string text);
    // Lets go of the text once every token of it is released (and of its storage when it is
    // long); NextToken then ends at once.
    void End();
    // Ends a token this lexer made (NextToken, MakeToken, the scanners); its storage goes to
    // the next token. The caller must hold no reference to it afterwards.
    void ReleaseToken(CToken& token);
    // The text being read (between Begin and End).
    const std::u16string& Text() const { return text; }
    // Tokens made and not released.
    size_t OwnedTokenCount() const { return arena.LiveCount(); }

    void SkipWhitespace() {
        while (IsLexWhitespace(PeekChar())) AdvanceChar();
    }
    // The unit at the cursor, 0 at or past the end; consumes nothing.
    char16_t PeekChar() const { return cursor.CharAt(0); }
    // The unit after the one PeekChar reads, 0 at or past the end.
    char16_t PeekNextChar() const { return cursor.CharAt(1); }
    char16_t AdvanceChar() { return cursor.AdvanceChar(); }

    // U+0009..U+000D, U+0020, U+2028, U+2029, and above U+007F the Unicode spaces
    // (U+3000 among them; not the no-break spaces); false for 0.
    static bool IsLexWhitespace(char16_t c) {
        if (c < 0x80) return c == u' ' || (c >= 0x09 && c <= 0x0D);
        if (c >= 0x4E00 && c <= 0x9FFF) return false;  // ideographs, most of a Chinese line
        return IsWideWhitespace(c);
    }
    // Letters of every script, syllabaries and ideographs; not digits of any script,
    // punctuation, spaces or surrogate units. A compiled table (LetterTable.inc), so no
    // locale of the machine changes how a line is cut.
    static bool IsLexLetter(char16_t c);
    // The table's answer alone, before digits and surrogates are taken out: what the C.UTF-8
    // locale's iswalpha says (checked against the locale in the tests).
    static bool IsTableLetter(char16_t c);
    static bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

protected:
    // Forgets what the scanners noted of the text before; Begin calls it.
    virtual void ForgetText() {}

    // IsLexWhitespace above U+007F.
    static bool IsWideWhitespace(char16_t c);

    // A new token T(args...) in the lexer's arena.
    template <class T, class... Args>
    T& CreateToken(Args&&... args) {
        static_assert(sizeof(T) <= CTokenArena::BLOCK_BYTES && alignof(T) <= CTokenArena::BLOCK_ALIGN,
                      "every token class fits one arena block");
        void* block = arena.Allocate();
        // Token constructors allocate nothing (texts are views), so none throws here.
        return *new (block) T(std::forward<Args>(args)...);
    }

    // The units from offset start up to the cursor: the characters of the token being
    // scanned, which every scanner consumes in one run from the text.
    std::u16string_view LexemeFrom(size_t start) const;
    // The offset of the unit AdvanceChar returned last, for a scanner that starts a lexeme
    // with it.
    size_t LastOffset() const { return cursor.offset - 1; }

    // The digit rule: first and the ASCII digits after it; up to 10 digits a CIntToken
    // saturated at INT32_MAX, 11 or more a CIntStringToken.
    CToken& ScanNumber(char16_t first);

    TextCursor cursor;

private:
    CTokenArena arena;  // every token the lexer makes
    std::u16string text;  // the text the tokens view
};

}  // namespace tavrin
