#include <gtest/gtest.h>

#include "input/BaseLex.h"
#include "input/Token.h"
#include "tests/input/InputTestSupport.h"

namespace tavrin {
namespace {

using test::TokensOf;
using test::U16;
using Tokens = std::vector<std::string>;

TEST(BaseLex, CutsDigitsLettersAndOtherUnits) {
    struct Row {
        std::u16string input;
        Tokens expected;
        const char* note;
    };
    const Row rows[] = {
        {u"", {"end"}, "empty text"},
        {u" \t\r\n\u3000\u2028 ", {"end"}, "whitespace only, ideographic space included"},
        {U16("张三 男 1992年12月3日19点"),
         {"text \"张三\"", "text \"男\"", "int 1992", "text \"年\"", "int 12", "text \"月\"", "int 3",
          "text \"日\"", "int 19", "text \"点\"", "end"},
         "Chinese characters are letters"},
        {u"0012", {"int 12", "end"}, "leading zeros"},
        {u"2147483647", {"int 2147483647", "end"}, "largest int32"},
        {u"2147483648", {"int 2147483647", "end"}, "10 digits saturate"},
        {u"9999999999", {"int 2147483647", "end"}, "largest 10 digits saturate"},
        {u"12345678901", {"digits 12345678901 (0)", "end"}, "11 digits are kept as text"},
        {u"a,b", {"text \"a\"", "text \",b\"", "end"}, "first unit taken whatever it is"},
        {u"-5", {"text \"-\"", "int 5", "end"}, "sign is text"},
        {u"3.5", {"int 3", "text \".\"", "int 5", "end"}, "decimal point is text"},
        {u"abc123def", {"text \"abc\"", "int 123", "text \"def\"", "end"}, "digits end letters"},
        {U16("１９９２年"), {"text \"１\"", "text \"９\"", "text \"９\"", "text \"２年\"", "end"},
         "full-width digits are neither digits nor letters"},
        {U16("١٢"), {"text \"١\"", "text \"٢\"", "end"}, "Arabic-Indic digits are not letters either"},
        {std::u16string(u"ab\0cd", 5), {"text \"ab\"", "end"}, "a 0 unit ends the input"},
        {u"a\xD800" u"b", {"text \"a\"", "text \"\xEF\xBF\xBD" "b\"", "end"}, "a surrogate is no letter"},
        {u"x\u00A0y", {"text \"x\"", "text \"\xC2\xA0y\"", "end"}, "no-break space is no space"},
        {u"\r\n7", {"int 7", "end"}, "CR LF is skipped as one break"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        CBaseLex lex;
        std::vector<CToken*> tokens;
        lex.Tokenize(row.input, tokens);
        EXPECT_EQ(test::Describe(tokens), row.expected);
    }
}

TEST(BaseLex, ClassifiesWithoutTheGlobalLocale) {
    // The process runs in the "C" locale, where the C library's own iswalpha knows no
    // ideographs; the lexer's answers must not depend on it.
    struct Row {
        char16_t unit;
        bool letter;
        bool space;
    };
    const Row rows[] = {
        {u'张', true, false},   {u'a', true, false},     {u'é', true, false},    {u'あ', true, false},
        {u'1', false, false},   {u'。', false, false},   {u'\u3000', false, true}, {u'\u2003', false, true},
        {0xFF11, false, false}, {0xDC00, false, false},  {0, false, false},      {u'\u0085', false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.unit));
        EXPECT_EQ(CBaseLex::IsLexLetter(row.unit), row.letter);
        EXPECT_EQ(CBaseLex::IsLexWhitespace(row.unit), row.space);
    }
}

TEST(BaseLex, TokenizeAgainKeepsEarlierTokensOwned) {
    CBaseLex lex;
    std::vector<CToken*> first;
    lex.Tokenize(u"ab 12", first);
    ASSERT_EQ(first.size(), 3u);
    std::vector<CToken*> second = first;
    lex.Tokenize(u"7", second);
    EXPECT_EQ(test::Describe(second), (Tokens{"int 7", "end"}));
    EXPECT_EQ(lex.OwnedTokenCount(), 5u);
    // The first run's tokens are still alive and readable.
    EXPECT_EQ(test::Describe(first), (Tokens{"text \"ab\"", "int 12", "end"}));
}

TEST(BaseLex, EndOfTextGivesANewEndTokenEachCall) {
    CBaseLex lex;
    std::vector<CToken*> tokens;
    lex.Tokenize(u"", tokens);
    CToken& again = lex.NextToken();
    EXPECT_EQ(again.kind, TOKEN_END);
    EXPECT_NE(&again, tokens[0]);
}

TEST(BaseLex, RegisteringTwiceOwnsOnce) {
    // Under the sanitizer a second entry would show as a double delete.
    CBaseLex lex;
    auto* token = new CIntToken({}, 5);
    lex.RegisterToken(token);
    lex.RegisterToken(token);
    CToken& made = lex.MakeToken(TOKEN_END);
    lex.RegisterToken(&made);  // made by the lexer: already its own
    EXPECT_EQ(lex.OwnedTokenCount(), 2u);
}

TEST(BaseLex, RegisteringTwiceOwnsOnceAmongMany) {
    // Tokens the lexer cut and heap tokens registered in numbers that outgrow a list scan.
    CBaseLex lex;
    std::u16string line;
    for (int i = 0; i < 200; ++i) line += u"a ";
    std::vector<CToken*> tokens;
    lex.Tokenize(line, tokens);
    ASSERT_EQ(tokens.size(), 201u);
    std::vector<CToken*> heap;
    for (int i = 0; i < 100; ++i) {
        heap.push_back(new CIntToken({}, i));
        lex.RegisterToken(heap.back());
    }
    for (size_t i : {size_t{0}, size_t{23}, size_t{24}, size_t{99}}) {
        SCOPED_TRACE(i);
        lex.RegisterToken(tokens[i]);
        lex.RegisterToken(heap[i]);
        EXPECT_EQ(lex.OwnedTokenCount(), 301u);
    }
}

TEST(BaseLex, AReleasedTokenMakesRoomForTheNext) {
    // A reader that gives each token back keeps one alive however long the text: the next
    // token takes the released one's place.
    CBaseLex lex;
    std::u16string line;
    for (int i = 0; i < 5000; ++i) line += u"a,1 ";
    lex.Begin(line);
    CToken* first = &lex.NextToken();
    lex.ReleaseToken(*first);
    size_t tokens = 1;
    for (;;) {
        CToken& token = lex.NextToken();
        EXPECT_EQ(&token, first);
        EXPECT_EQ(lex.OwnedTokenCount(), 1u);
        const bool end = token.kind == TOKEN_END;
        lex.ReleaseToken(token);
        ++tokens;
        if (end) break;
    }
    EXPECT_EQ(tokens, 3u * 5000 + 1);  // text a, text ",", int 1 per piece, then the end
    EXPECT_EQ(lex.OwnedTokenCount(), 0u);
}

TEST(BaseLex, TokensOfAnEarlierTextStayReadable) {
    // Tokens view the text they were cut from; a second text must not move a short first one.
    CBaseLex lex;
    std::vector<CToken*> first;
    lex.Tokenize(u"ab", first);
    std::vector<CToken*> second;
    lex.Tokenize(u"cd ef", second);
    std::vector<CToken*> third;
    lex.Tokenize(u"gh", third);
    EXPECT_EQ(test::Describe(first), (Tokens{"text \"ab\"", "end"}));
    EXPECT_EQ(test::Describe(second), (Tokens{"text \"cd\"", "text \"ef\"", "end"}));
    EXPECT_EQ(test::Describe(third), (Tokens{"text \"gh\"", "end"}));
}

}  // namespace
}  // namespace tavrin
