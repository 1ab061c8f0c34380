#include <gtest/gtest.h>

#include "chart/LunarCalendar.h"
#include "chart/Sexagenary.h"
#include "input/Token.h"
#include "tests/input/InputTestSupport.h"

namespace tavrin {
namespace {

using test::U16;

TEST(ChineseNumberValue, ReadsTheNumeralForms) {
    struct Row {
        const char* text;
        int32_t expected;
        const char* note;
    };
    const Row rows[] = {
        {"", 0, "empty text"},
        {"五", 5, "one digit"},
        {"十", 10, "ten alone"},
        {"廿", 0, "twenty alone is no digit"},
        {"初", 0, "初 alone"},
        {"〇", 0, "zero sign"},
        {"十二", 12, "ten and units"},
        {"十二三", 12, "units after the units digit are not read"},
        {"二十", 20, "tens alone"},
        {"二十三", 23, "tens and units"},
        {"廿三", 23, "twenty and units"},
        {"三十一", 31, "thirty-one"},
        {"初五", 5, "day of the first decade"},
        {"初十", 10, "初十"},
        {"一二", 0, "一 not followed by 十"},
        {"三五", 0, "三 not followed by 十"},
        {"九二", 92, "positional, unknown first unit"},
        {"四十", 40, "forty: the tens of 四 to 九 as of 二 and 三"},
        {"五十", 50, "fifty"},
        {"九十", 90, "ninety"},
        {"七十五", 75, "tens and units above thirty"},
        {"一九九二", 1992, "four units are always positional"},
        {"一九八零", 1980, "零 is the digit 0"},
        {"二〇〇〇", 2000, "so is 〇"},
        {"二零二零", 2020, "a year with two zeros"},
        {"零五", 5, "a minute written with its zero"},
        {"两", 2, "两 is 2 (两点, 两刻)"},
        {"卅", 30, "thirty alone"},
        {"卅一", 31, "thirty and units"},
        {"十一十二", ((10 * 10 + 1) * 10 + 10) * 10 + 2, "four units: 十 takes part with its value 10"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(ChineseNumberValue(U16(row.text)), row.expected) << row.text;
    }
}

TEST(ChineseNumberValue, LongPositionalNumeralWrapsModulo2To32) {
    // Twelve 九: 10^12 - 1 modulo 2^32, read back as 32-bit two's complement.
    const std::u16string nines(12, u'九');
    const uint64_t exact = 999999999999ull;
    EXPECT_EQ(ChineseNumberValue(nines), static_cast<int32_t>(static_cast<uint32_t>(exact)));
}

TEST(TokenIntEra, ValueIsThePlaceInTheSixtyNameCycle) {
    struct Row {
        const char* text;
        int32_t expected;
        const char* note;
    };
    const Row rows[] = {
        {"甲子", 0, "first"},      {"乙丑", 1, "second"},  {"庚午", 6, "stem and branch both advanced"},
        {"甲戌", 10, "decade 2"},  {"甲申", 20, "decade 3"},       {"癸亥", 59, "last"},
        {"甲丑", -1, "a stem and a branch of different parity name nothing"},
        {"壬巳", -1, "nor does 壬巳"},
        {"甲", 0, "one unit"},     {"甲子年", 0, "three units"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        const CTokenIntEra token(U16(row.text));
        EXPECT_EQ(token.value, row.expected) << row.text;
        EXPECT_EQ(token.literalType, LITERAL_INTERA);
    }
    // Every name of the cycle reads back as its own index.
    for (int32_t i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CTokenIntEra(PillarText(i)).value, i);
    }
}

TEST(TokenIntDizhi, ValueIsTheBranchIndex) {
    EXPECT_EQ(CTokenIntDizhi(u'午').value, 6);
    EXPECT_EQ(CTokenIntDizhi(u'亥').value, 11);
}

TEST(TokenWords, GenderAndCalendarReadTheirFirstUnit) {
    struct Row {
        const char* text;
        int expected;
    };
    const Row genders[] = {{"女", 1}, {"坤", 1}, {"男", 0}, {"乾", 0}, {"人", 0}};
    for (const Row& row : genders) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(CTokenGender(U16(row.text)[0]).gender, row.expected);
    }
    const Row calendars[] = {{"农历", 1}, {"阴历", 1}, {"公历", 0}, {"阳历", 0}, {"", 0}, {"阴", 1}};
    for (const Row& row : calendars) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(CTokenCalendar(U16(row.text)).calendar, row.expected);
    }
}

TEST(TokenKinds, CodesAndCheckedConversions) {
    const CIntStringToken digits(u"12345678901");
    EXPECT_EQ(digits.value, 0);
    EXPECT_EQ(digits.literalType, LITERAL_INT);
    EXPECT_EQ(digits.kind, TOKEN_LITERAL);

    CBaseLex lex;
    CToken& end = lex.MakeToken(TOKEN_END);
    EXPECT_EQ(AsLiteral(end), nullptr);
    EXPECT_EQ(AsInt(end), nullptr);
    EXPECT_EQ(AsText(end), nullptr);

    CTokenIntChina month(u"腊", 12);
    EXPECT_EQ(month.text, u"腊");
    EXPECT_EQ(AsInt(month), &month);
    EXPECT_EQ(AsDigitString(month), nullptr);
    EXPECT_EQ(AsDigitString(digits), &digits);
    EXPECT_EQ(AsDigitString(CIntToken(0)), nullptr);  // value 0 alone is no digit run
}

}  // namespace
}  // namespace tavrin
