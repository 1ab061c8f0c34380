// Helpers of the input tests: token lists and moments as readable text.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "chart/DateTime.h"
#include "tests/chart/ChartTestSupport.h"
#include "input/BaseLex.h"
#include "input/Token.h"
#include "base/Utf.h"

namespace tavrin::test {

inline std::u16string U16(std::string_view text) { return Utf8ToUtf16(text); }

// One description per token, in the form PrintTo gives ("int 1992", "unit 年 (6)").
inline std::vector<std::string> Describe(const std::vector<CToken*>& tokens) {
    std::vector<std::string> out;
    for (const CToken* token : tokens) {
        std::ostringstream os;
        PrintTo(*token, &os);
        out.push_back(os.str());
    }
    return out;
}

// The tokens of text up to and including the end token, from lex (which holds them).
inline std::vector<CToken*> CutTokens(CBaseLex& lex, std::u16string text) {
    lex.Begin(std::move(text));
    std::vector<CToken*> tokens;
    do {
        tokens.push_back(&lex.NextToken());
    } while (tokens.back()->kind != TOKEN_END);
    return tokens;
}

// The token descriptions of a UTF-8 line cut by a fresh lexer of type Lex.
template <class Lex>
std::vector<std::string> TokensOf(std::string_view line) {
    Lex lex;
    return Describe(CutTokens(lex, U16(line)));
}

}  // namespace tavrin::test
