#include <gtest/gtest.h>

#include <locale.h>
#include <wctype.h>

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
        EXPECT_EQ(test::Describe(test::CutTokens(lex, row.input)), row.expected);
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

// Windows's C library has no C.UTF-8 locale to compare with.
#if !defined(_WIN32)
// The compiled letter table was made from the C.UTF-8 locale's iswalpha; on a machine whose C
// library has that locale, every unit of the Basic Multilingual Plane must agree with it. A
// mismatch means the locale data moved on: run input/tools/make_letter_table.py again.
TEST(BaseLex, LetterTableAgreesWithTheLocale) {
    const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (locale == locale_t{}) GTEST_SKIP() << "no C.UTF-8 locale to compare with";
    std::vector<std::string> letterMismatches;
    std::vector<std::string> spaceMismatches;
    for (uint32_t c = 1; c <= 0xFFFF; ++c) {
        const auto unit = static_cast<char16_t>(c);
        const bool letter = iswalpha_l(static_cast<wint_t>(c), locale) != 0;
        if (CBaseLex::IsTableLetter(unit) != letter) letterMismatches.push_back(std::to_string(c));
        const bool space = c > 0x7F && iswspace_l(static_cast<wint_t>(c), locale) != 0;
        if (c > 0x7F && CBaseLex::IsLexWhitespace(unit) != space) spaceMismatches.push_back(std::to_string(c));
    }
    freelocale(locale);
    EXPECT_EQ(letterMismatches, std::vector<std::string>{});
    EXPECT_EQ(spaceMismatches, std::vector<std::string>{});
}
#endif

TEST(BaseLex, EndOfTextGivesANewEndTokenEachCall) {
    CBaseLex lex;
    const std::vector<CToken*> tokens = test::CutTokens(lex, u"");
    CToken& again = lex.NextToken();
    EXPECT_EQ(again.kind, TOKEN_END);
    EXPECT_NE(&again, tokens[0]);
    EXPECT_EQ(lex.OwnedTokenCount(), 2u);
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

}  // namespace
}  // namespace tavrin
