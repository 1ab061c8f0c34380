// The token family of the birth-input line: every class carries a kind code and the
// value already worked out from its characters.
//
// Consumers tell the classes apart by `kind` and `literalType`; the As... helpers below
// are the checked conversions to the classes the grammar reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "chart/ChineseNumerals.h"
#include "chart/Sexagenary.h"

namespace tavrin {

// Kind codes; 78 and 80..83 are the character codes of N, P, Q, R and S.
constexpr int32_t TOKEN_TEXT = 1;
constexpr int32_t TOKEN_LITERAL = 78;
constexpr int32_t TOKEN_END = 80;
constexpr int32_t TOKEN_CALENDAR = 81;
constexpr int32_t TOKEN_TIMEUNIT = 82;
constexpr int32_t TOKEN_GENDER = 83;

// Literal types of TOKEN_LITERAL tokens; no class produces 0 or 2.
constexpr int32_t LITERAL_INT = 1;
constexpr int32_t LITERAL_INTCHINA = 3;
constexpr int32_t LITERAL_INTERA = 4;
constexpr int32_t LITERAL_INTDIZHI = 5;

// Time-unit codes of CTokenTimeUnit.
constexpr int32_t UNIT_AM = 0;        // 上(午), 早(上), 凌晨, 清晨, 早晨, 拂晓, am after a clock time
constexpr int32_t UNIT_PM = 1;        // 下(午), 中(午), 晚(上), 傍晚, 黄昏, 夜晚, 夜 before 子, pm
constexpr int32_t UNIT_HOUR = 2;      // 时, 点
constexpr int32_t UNIT_DAY = 3;       // 日, 号
constexpr int32_t UNIT_MONTH = 4;     // 月
constexpr int32_t UNIT_LEAP = 5;      // 闰, 润
constexpr int32_t UNIT_YEAR = 6;      // 年
constexpr int32_t UNIT_NIGHT = 7;     // 夜里, 夜间, 深夜, 夜 before an hour
constexpr int32_t UNIT_MIDNIGHT = 8;  // 半夜, 午夜
constexpr int32_t UNIT_HALF = 9;      // 半 (after an hour: 30 minutes)
constexpr int32_t UNIT_QUARTER = 10;  // 刻 (a quarter hour)
constexpr int32_t UNIT_REPUBLIC = 11; // 民国: years counted from 1911

// Base of all tokens; a plain CToken is the end-of-input token. The only virtual
// operation is the destructor, so any token can be destroyed through a CToken.
//
// Invariant: kind (and for literals literalType) names the token's class; the As...
// conversions rely on it. A token does not change after construction (the grammar copies the
// values it adjusts). Texts are views of characters someone else keeps: the lexer that
// made the token keeps every text it cut tokens from; a token made outside a lexer views the
// caller's storage, which must outlive it. So a token holds no resource, and a lexer can give
// its storage back without running anything.
class CToken {
public:
    // A plain token: the end token, or any kind that no class of the family claims.
    CToken(int32_t kind);
    virtual ~CToken() = default;
    CToken(const CToken&) = delete;
    CToken& operator=(const CToken&) = delete;

    int32_t kind;

protected:
    struct ClassKind {
        int32_t kind;
    };
    CToken(ClassKind kind) : kind(kind.kind) {}
};

// A value written in the input; the common base through which literalType is read.
// No lexer makes a plain one, so its constructor is for the classes below it.
class CLiteralToken : public CToken {
public:
    int32_t literalType;

protected:
    CLiteralToken(int32_t literalType)
        : CToken(ClassKind{TOKEN_LITERAL}), literalType(literalType) {}
};

class CIntToken : public CLiteralToken {
public:
    CIntToken(int32_t value)
        : CLiteralToken(LITERAL_INT), value(value) {}

    int32_t value;  // the only field the grammar changes after construction

protected:
    CIntToken(int32_t literalType, int32_t value)
        : CLiteralToken(literalType), value(value) {}
};

// 11 or more ASCII digits, kept as text; value is always 0. It shares LITERAL_INT with
// CIntToken, so only its class tells it apart (AsDigitString).
class CIntStringToken : public CIntToken {
public:
    CIntStringToken(std::u16string_view digits)
        : CIntToken(0), digits(digits) {}

    std::u16string_view digits;
};

// An integer in Chinese numerals; value is ChineseNumberValue(text), or given for a month
// word (正 1, 冬 11, 腊 12), whose one character is the text.
class CTokenIntChina : public CIntToken {
public:
    CTokenIntChina(std::u16string_view text);
    CTokenIntChina(std::u16string_view character, int32_t value);

    std::u16string_view text;
};

// A stem-branch name; value is its place in the sixty-name cycle (甲子 = 0) for a name of
// two units, 0 for any other length, -1 for a stem and a branch of different parity (壬巳),
// which names no place in the cycle.
class CTokenIntEra : public CIntToken {
public:
    CTokenIntEra(std::u16string_view text);

    std::u16string_view text;
};

// An earthly branch naming a double hour; value is EarthlyBranchIndex(branchChar).
class CTokenIntDizhi : public CIntToken {
public:
    CTokenIntDizhi(char16_t branchChar);

    char16_t branchChar;
};

class CTextToken : public CToken {
public:
    CTextToken(std::u16string_view text)
        : CToken(ClassKind{TOKEN_TEXT}), text(text) {}

    std::u16string_view text;
};

// gender: 1 for 女 and 坤, 0 for any other character.
class CTokenGender : public CToken {
public:
    CTokenGender(char16_t character);

    uint8_t gender;  // 0 male, 1 female
};

// calendar from the first unit only: 1 for 农 and 阴, 0 otherwise (also for an empty text).
class CTokenCalendar : public CToken {
public:
    CTokenCalendar(std::u16string_view text);

    uint8_t calendar;  // 0 solar, 1 lunar
};

class CTokenTimeUnit : public CToken {
public:
    CTokenTimeUnit(char16_t unitChar, int32_t unit)
        : CToken(ClassKind{TOKEN_TIMEUNIT}), unitChar(unitChar), unit(unit) {}

    char16_t unitChar;
    int32_t unit;  // UNIT_AM .. UNIT_REPUBLIC
};

// 十二 12, 二十三 23, 廿三 23, 卅 30, 初五 5, 三五 0; four units and unknown first units are read
// positionally (一九九二 1992, 一九八零 1980, 二〇〇〇 2000, 九二 92, 五十 60); 零 and 〇 are the
// digit 0 and 两 the digit 2. The positional reading wraps modulo 2^32
// like 32-bit two's complement, so a long numeral can come out negative.
int32_t ChineseNumberValue(std::u16string_view text);

// Checked conversions by kind and literalType: the token as that class (or one derived
// from it), else nullptr.
inline const CLiteralToken* AsLiteral(const CToken& token) {
    return token.kind == TOKEN_LITERAL ? static_cast<const CLiteralToken*>(&token) : nullptr;
}
// Every literal is an integer.
inline CIntToken* AsInt(CToken& token) {
    return token.kind == TOKEN_LITERAL ? static_cast<CIntToken*>(&token) : nullptr;
}
inline const CIntToken* AsInt(const CToken& token) { return AsInt(const_cast<CToken&>(token)); }
// A run of 11 or more digits, whose value 0 stands for no number. Only an integer of value
// 0 can be one, so the class is asked of those alone.
inline const CIntStringToken* AsDigitString(const CToken& token) {
    const CIntToken* number = AsInt(token);
    if (number == nullptr || number->literalType != LITERAL_INT || number->value != 0) return nullptr;
    return dynamic_cast<const CIntStringToken*>(&token);
}
inline const CTextToken* AsText(const CToken& token) {
    return token.kind == TOKEN_TEXT ? static_cast<const CTextToken*>(&token) : nullptr;
}
inline const CTokenTimeUnit* AsTimeUnit(const CToken& token) {
    return token.kind == TOKEN_TIMEUNIT ? static_cast<const CTokenTimeUnit*>(&token) : nullptr;
}
inline const CTokenGender* AsGender(const CToken& token) {
    return token.kind == TOKEN_GENDER ? static_cast<const CTokenGender*>(&token) : nullptr;
}
inline const CTokenCalendar* AsCalendar(const CToken& token) {
    return token.kind == TOKEN_CALENDAR ? static_cast<const CTokenCalendar*>(&token) : nullptr;
}

// Kind, literal type or unit and the token's value or text, for failing tests.
void PrintTo(const CToken& token, std::ostream* os);

}  // namespace tavrin
