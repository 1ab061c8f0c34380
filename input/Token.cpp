#include "input/Token.h"

#include <cassert>

#include "base/Utf.h"

namespace tavrin {

namespace {

constexpr char16_t CHAR_TEN = CHINESE_TEN;
constexpr char16_t CHAR_TWENTY = u'廿';
constexpr char16_t CHAR_FIRST_DAYS = u'初';  // 初一 .. 初十
constexpr char16_t CHAR_THIRTY = u'卅';

// The digits of a numeral: 一..十 and besides them 两 for 2 (两点, 两刻); 零 and 〇 are 0 like
// every other unit.
int32_t NumeralDigit(char16_t c) {
    return c == u'两' ? 2 : ChineseDigitValue(c);
}

// Each unit multiplies by 10 and adds its digit, 十 with its value 10. Unsigned so that
// a long numeral wraps modulo 2^32 instead of overflowing; the conversion back to int32_t
// is modular (C++20).
int32_t PositionalValue(std::u16string_view text) {
    uint32_t value = 0;
    for (char16_t c : text) {
        value = value * 10u + static_cast<uint32_t>(NumeralDigit(c));
    }
    return static_cast<int32_t>(value);
}

// Tens and the index of the units digit for the forms 十X, 廿X, 二十X; nothing for a
// first unit that does not open such a form.
struct TensForm {
    int32_t tens = 0;
    size_t unitsIndex = 0;
};

}  // namespace

int32_t ChineseNumberValue(std::u16string_view text) {
    const size_t n = text.size();
    if (n == 0) return 0;
    if (n == 1) return text[0] == CHAR_THIRTY ? 30 : NumeralDigit(text[0]);
    if (n == 4) return PositionalValue(text);  // a year such as 一九九二

    TensForm form;
    switch (text[0]) {
        case CHAR_FIRST_DAYS:
            return NumeralDigit(text[1]);
        case u'一':
        case u'二':
        case u'三':
            if (text[1] != CHAR_TEN) return 0;  // 三五 names no number
            form = {10 * ChineseDigitValue(text[0]), 2};
            break;
        case u'四':
        case u'五':
        case u'六':
        case u'七':
        case u'八':
        case u'九':
            if (text[1] != CHAR_TEN) return PositionalValue(text);  // 九二 is 92
            form = {10 * ChineseDigitValue(text[0]), 2};  // 四十 40, 九十五 95
            break;
        case CHAR_TEN:
            form = {10, 1};
            break;
        case CHAR_TWENTY:
            form = {20, 1};
            break;
        case CHAR_THIRTY:
            form = {30, 1};
            break;
        default:
            return PositionalValue(text);
    }
    // Units after the units digit are not looked at: 十二三 is 12.
    if (form.unitsIndex < n) return form.tens + NumeralDigit(text[form.unitsIndex]);
    return form.tens;
}

CTokenIntChina::CTokenIntChina(std::u16string_view text)
    : CIntToken(LITERAL_INTCHINA, ChineseNumberValue(text)), text(text) {}

CTokenIntChina::CTokenIntChina(std::u16string_view character, int32_t value)
    : CIntToken(LITERAL_INTCHINA, value), text(character) {}

namespace {

// Place of a stem-branch name in the sixty-name cycle. For stem s and branch b of equal
// parity the cycle position p satisfies p mod 10 = s and p mod 12 = b, so
// p = s + 10 k with k = ((s - b) mod 12) / 2. The dividend s - b + 12 is at least
// -1 - 11 + 12 = 0, also when an index is -1, which enters the formula unchanged.
int32_t SexagenaryIndex(std::u16string_view text) {
    if (text.size() != 2) return 0;
    const int32_t s = HeavenlyStemIndex(text[0]);    // -1..9
    const int32_t b = EarthlyBranchIndex(text[1]);   // -1..11
    if ((s - b) % 2 != 0) return -1;                 // 壬巳: no year, month, day or hour has it
    return s + 10 * (((s - b + 12) % 12) / 2);       // -1..59
}

}  // namespace

CTokenIntEra::CTokenIntEra(std::u16string_view text)
    : CIntToken(LITERAL_INTERA, SexagenaryIndex(text)), text(text) {}

CTokenIntDizhi::CTokenIntDizhi(char16_t branchChar)
    : CIntToken(LITERAL_INTDIZHI, EarthlyBranchIndex(branchChar)),
      branchChar(branchChar) {}

CTokenGender::CTokenGender(char16_t character)
    : CToken(ClassKind{TOKEN_GENDER}),
      gender(character == u'女' || character == u'坤' ? 1 : 0) {}

CTokenCalendar::CTokenCalendar(std::u16string_view text)
    : CToken(ClassKind{TOKEN_CALENDAR}),
      calendar(!text.empty() && (text[0] == u'农' || text[0] == u'阴') ? 1 : 0) {}

CToken::CToken(int32_t kind) : kind(kind) {
    assert(kind != TOKEN_TEXT && kind != TOKEN_LITERAL && kind != TOKEN_CALENDAR && kind != TOKEN_TIMEUNIT &&
           kind != TOKEN_GENDER && "a plain CToken with a class's kind would be read as that class");
}

void PrintTo(const CToken& token, std::ostream* os) {
    if (const auto* text = AsText(token)) {
        *os << "text \"" << Utf16ToUtf8(text->text) << '"';
    } else if (const auto* unit = dynamic_cast<const CTokenTimeUnit*>(&token)) {
        *os << "unit " << Utf16ToUtf8(std::u16string(1, unit->unitChar)) << " (" << unit->unit << ')';
    } else if (const auto* gender = dynamic_cast<const CTokenGender*>(&token)) {
        *os << "gender (" << int{gender->gender} << ')';
    } else if (const auto* calendar = dynamic_cast<const CTokenCalendar*>(&token)) {
        *os << "calendar (" << int{calendar->calendar} << ')';
    } else if (const auto* number = dynamic_cast<const CIntStringToken*>(&token)) {
        *os << "digits " << Utf16ToUtf8(number->digits) << " (" << number->value << ')';
    } else if (const auto* china = dynamic_cast<const CTokenIntChina*>(&token)) {
        *os << "numeral " << Utf16ToUtf8(china->text) << " (" << china->value << ')';
    } else if (const auto* era = dynamic_cast<const CTokenIntEra*>(&token)) {
        *os << "era " << Utf16ToUtf8(era->text) << " (" << era->value << ')';
    } else if (const auto* branch = dynamic_cast<const CTokenIntDizhi*>(&token)) {
        *os << "branch " << Utf16ToUtf8(std::u16string(1, branch->branchChar)) << " (" << branch->value << ')';
    } else if (const auto* integer = dynamic_cast<const CIntToken*>(&token)) {
        *os << "int " << integer->value;
    } else if (const auto* literal = AsLiteral(token)) {
        *os << "literal (" << literal->literalType << ')';
    } else if (token.kind == TOKEN_END) {
        *os << "end";
    } else {
        *os << "kind " << token.kind;
    }
}

}  // namespace tavrin
