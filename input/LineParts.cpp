#include "input/LineParts.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>
#include <cstdint>
#include <string_view>

#include "base/Utf.h"
#include "chart/LunarCalendar.h"
#include "chart/Sexagenary.h"
#include "chart/SolarConversion.h"
#include "chart/SolarTerms.h"
#include "input/BirthInput.h"
#include "input/BirthLineLexer.h"
#include "input/Token.h"

namespace tavrin {

namespace {

using namespace std::string_view_literals;

constexpr size_t NPOS = std::u16string::npos;
// Stands in the working text for a person word after the first one (a private-use unit).
constexpr char16_t OTHER_PERSON = u'\uE000';
constexpr int32_t MINUTES_PER_DAY = 24 * 60;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsLatin(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsIdeograph(char16_t c) { return c >= 0x4E00 && c <= 0x9FFF; }
bool IsNumeralUnit(char16_t c) { return IsChineseNumeralChar(c) || c == u'初'; }
char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

std::u16string Ascii(std::string_view s) { return Utf8ToUtf16(s); }
std::u16string Decimal(int64_t v) { return Ascii(std::to_string(v)); }
std::u16string TwoDigits(int32_t v) {
    std::u16string s = Decimal(v);
    return s.size() < 2 ? u"0" + s : s;
}
std::u16string ClockText(int32_t minutes) { return TwoDigits(minutes / 60) + u":" + TwoDigits(minutes % 60); }

// A number of the line: a run of ASCII digits or of Chinese numeral units.
struct Number {
    int64_t value = 0;
    size_t begin = 0;
    size_t end = 0;
    bool chinese = false;
};

// One date and time as the grammar reads a canonical line: 1992年12月3日19点30分.
struct Moment {
    int32_t year = -1, month = -1, day = -1;
    int32_t minutes = -1;  // of the day, -1 for none
    bool lunar = false;
    bool leap = false;
};

std::u16string GrammarDate(const Moment& m) {
    std::u16string s;
    if (m.lunar) s += u"农历";
    if (m.year >= 0) s += Decimal(m.year) + u"年";
    if (m.leap) s += u"闰";
    if (m.month >= 0) s += Decimal(m.month) + u"月";
    if (m.day >= 0) s += Decimal(m.day) + u"日";
    return s;
}

std::u16string GrammarTime(int32_t minutes) {
    return u" " + Decimal(minutes / 60) + u"点" + Decimal(minutes % 60) + u"分 ";
}

std::u16string DateValue(int32_t y, int32_t m, int32_t d) {
    return Decimal(y) + u"-" + TwoDigits(m) + u"-" + TwoDigits(d);
}

// Words of people and what they say of the person born: 1 female, 0 male. Longer words
// first where one begins another (外孙女 before 外孙, 女婿 before 女).
struct PersonWord {
    std::u16string_view word;
    int32_t female;
};
constexpr std::array<PersonWord, 76> PERSON_WORDS{{
    {u"大胖小子", 0}, {u"小子", 0}, {u"小丫头", 1}, {u"丫头", 1}, {u"老爷子", 0}, {u"老太太", 1}, {u"男娃", 0},
    {u"俺娘", 1}, {u"我娘", 1}, {u"他娘", 1}, {u"俺爹", 0}, {u"我爹", 0}, {u"老爹", 0},
    {u"外孙女", 1}, {u"小棉袄", 1}, {u"女婿", 0}, {u"儿媳", 1}, {u"儿子", 0}, {u"女儿", 1}, {u"闺女", 1},
    {u"千金", 1}, {u"公主", 1}, {u"男孩", 0}, {u"女孩", 1}, {u"男宝", 0}, {u"女宝", 1}, {u"妻子", 1},
    {u"老婆", 1}, {u"丈夫", 0}, {u"老公", 0}, {u"母亲", 1}, {u"父亲", 0}, {u"爷爷", 0}, {u"奶奶", 1},
    {u"外公", 0}, {u"外婆", 1}, {u"姥姥", 1}, {u"姥爷", 0}, {u"哥哥", 0}, {u"弟弟", 0}, {u"姐姐", 1},
    {u"妹妹", 1}, {u"孙子", 0}, {u"孙女", 1}, {u"外孙", 0}, {u"先生", 0}, {u"女士", 1}, {u"小姐", 1},
    {u"妈妈", 1}, {u"爸爸", 0}, {u"男生", 0}, {u"女生", 1}, {u"男性", 0}, {u"女性", 1}, {u"儿媳妇", 1},
    {u"乾造", 0}, {u"坤造", 1}, {u"乾命", 0}, {u"坤命", 1}, {u"男命", 0}, {u"女命", 1}, {u"太太", 1},
    {u"媳妇", 1}, {u"宝宝", -1}, {u"我妈", 1}, {u"我爸", 0}, {u"妈", 1}, {u"爸", 0}, {u"男", 0},
    {u"女", 1}, {u"儿", 0}, {u"娘", 1}, {u"孙", 0}, {u"侄子", 0}, {u"她", 1}, {u"他", 0},
}};

// English and pinyin words, matched whole and without regard to case.
constexpr std::array<PersonWord, 16> LATIN_PERSON_WORDS{{
    {u"male", 0}, {u"female", 1}, {u"man", 0}, {u"woman", 1}, {u"boy", 0}, {u"girl", 1}, {u"son", 0},
    {u"daughter", 1}, {u"nan", 0}, {u"nv", 1}, {u"nü", 1}, {u"he", 0}, {u"she", 1}, {u"him", 0},
    {u"her", 1}, {u"baby", -1},
}};

// Labels of a quantity that is not the moment; the number after them (with its units) is
// passed over.
constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 27> QUANTITY_LABELS{{
    {u"阿氏评分", u"评分"}, {u"apgar评分", u"评分"}, {u"apgar", u"评分"}, {u"评分", u"评分"}, {u"打分", u"评分"},
    {u"体重", u"体重"}, {u"重", u"体重"}, {u"身长", u"身长"}, {u"身高", u"身高"}, {u"头围", u"头围"},
    {u"电话", u"电话"}, {u"手机号", u"电话"}, {u"手机", u"电话"}, {u"tel", u"电话"}, {u"phone", u"电话"},
    {u"床号", u"床号"}, {u"房号", u"房号"}, {u"病房", u"房号"}, {u"房间", u"房号"}, {u"年龄", u"年龄"},
    {u"age", u"年龄"}, {u"weight", u"体重"}, {u"qq", u"号码"}, {u"微信", u"号码"}, {u"编号", u"号码"},
    {u"孕", u"孕周"}, {u"胎龄", u"孕周"},
}};

// Units after a number that make it a quantity (3.2kg, 50cm, 3岁), with what it is.
constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 26> QUANTITY_UNITS{{
    {u"房", u"房号"}, {u"号房", u"房号"},
    {u"公斤", u"体重"}, {u"千克", u"体重"}, {u"kg", u"体重"}, {u"克", u"体重"}, {u"g", u"体重"},
    {u"斤", u"体重"}, {u"cm", u"身长"}, {u"厘米", u"身长"}, {u"公分", u"身长"}, {u"mm", u"身长"},
    {u"周岁", u"年龄"}, {u"虚岁", u"年龄"}, {u"岁", u"年龄"}, {u"分钟", u"时长"}, {u"小时", u"时长"},
    {u"个小时", u"时长"}, {u"周", u"孕周"}, {u"床", u"床号"}, {u"室", u"房号"}, {u"胎", u"胎次"},
    {u"个月", u"时长"}, {u"天后", u"时长"}, {u"斤", u"体重"}, {u"lb", u"体重"},
}};

// A day-part word, the minutes it adds to an hour below 12 and whether 12 is midnight.
struct DayPartWord {
    std::u16string_view word;
    int32_t kind;  // 0 morning, 1 afternoon or evening, 2 night, 3 small hours (凌晨), 4 midnight
};
constexpr std::array<DayPartWord, 20> DAY_PART_WORDS{{
    {u"凌晨", 3}, {u"清晨", 0}, {u"早晨", 0}, {u"早上", 0}, {u"上午", 0}, {u"拂晓", 0}, {u"中午", 1},
    {u"下午", 1}, {u"傍晚", 1}, {u"黄昏", 1}, {u"晚上", 1}, {u"夜晚", 1}, {u"夜里", 2}, {u"夜间", 2},
    {u"深夜", 2}, {u"半夜", 4}, {u"午夜", 4}, {u"早", 0}, {u"晚", 1}, {u"夜", 2},
}};

struct Festival {
    std::u16string_view word;
    bool lunar;
    int32_t month, day;  // day 0: the last day of the lunar year
};
constexpr std::array<Festival, 21> FESTIVALS{{
    {u"大年初一", true, 1, 1}, {u"春节", true, 1, 1}, {u"元宵节", true, 1, 15}, {u"元宵", true, 1, 15},
    {u"龙抬头", true, 2, 2}, {u"端午节", true, 5, 5}, {u"端午", true, 5, 5}, {u"七夕", true, 7, 7},
    {u"中元节", true, 7, 15}, {u"中秋节", true, 8, 15}, {u"中秋", true, 8, 15}, {u"重阳节", true, 9, 9},
    {u"重阳", true, 9, 9}, {u"腊八", true, 12, 8}, {u"除夕", true, 12, 0}, {u"大年三十", true, 12, 0},
    {u"元旦", false, 1, 1}, {u"情人节", false, 2, 14}, {u"妇女节", false, 3, 8}, {u"劳动节", false, 5, 1},
    {u"儿童节", false, 6, 1},
}};
constexpr std::array<Festival, 9> MORE_FESTIVALS{{
    {u"奥运会开幕", false, 8, 8}, {u"香港回归", false, 7, 1}, {u"澳门回归", false, 12, 20},
    {u"国庆节", false, 10, 1}, {u"国庆", false, 10, 1}, {u"圣诞节", false, 12, 25}, {u"圣诞", false, 12, 25},
    {u"christmas", false, 12, 25}, {u"平安夜", false, 12, 24},
}};
// Festivals on a weekday of a month: the n-th Sunday (母亲节 the second of May).
struct WeekdayFestival {
    std::u16string_view word;
    int32_t month, nth;
};
constexpr std::array<WeekdayFestival, 2> SUNDAY_FESTIVALS{{{u"母亲节", 5, 2}, {u"父亲节", 6, 3}}};

constexpr std::array<std::u16string_view, 12> ENGLISH_MONTHS{
    u"jan", u"feb", u"mar", u"apr", u"may", u"jun", u"jul", u"aug", u"sep", u"oct", u"nov", u"dec"};

// A person or gender word of the line (GenderWordsAt): where it stands, its gender and whether
// it names a relation (女儿, 老婆) rather than the gender alone (男, 女孩).
struct GenderCandidate {
    size_t at = 0, size = 0;
    int32_t female = 0;
    bool relation = false;
};

// Whether a unit opens one of the words of table (its first unit), as a table over the BMP
// built once: the per-position scans below look at a word list only where one may start.
template <class Table, class First>
std::vector<bool> FirstUnits(const Table& table, First first) {
    std::vector<bool> units(0x10000, false);
    for (const auto& entry : table) {
        const std::u16string_view word = first(entry);
        if (word.empty()) continue;
        units[word[0]] = true;
        if (word[0] < 0x80) units[word[0] ^ 0x20] = true;  // the other case of a Latin letter
    }
    return units;
}

const std::vector<bool>& PersonFirstUnits() {
    static const std::vector<bool> units = FirstUnits(PERSON_WORDS, [](const PersonWord& p) { return p.word; });
    return units;
}

const std::vector<bool>& QuantityLabelFirstUnits() {
    static const std::vector<bool> units = FirstUnits(QUANTITY_LABELS, [](const auto& l) { return l.first; });
    return units;
}

class CPartReader {
public:
    CPartReader(const std::u16string& line, DateTimeValue now) : original(line), t(line), now(now) {
        if (const std::optional<DateTimeFieldSet> f = DateTimeFields(now)) today = *f;
    }
    LineReading Read();

private:
    bool At(size_t i, std::u16string_view w) const { return i <= t.size() && t.compare(i, w.size(), w) == 0; }
    bool AtLower(size_t i, std::u16string_view w) const;
    char16_t C(size_t i) const { return i < t.size() ? t[i] : u'\0'; }
    std::optional<Number> NumberAt(size_t i) const;
    void Replace(size_t begin, size_t end, const std::u16string& with);
    void AddPart(std::u16string text, PartRole role, std::u16string value) {
        reading.parts.push_back({std::move(text), role, std::move(value)});
    }
    void Refuse(std::u16string why) {
        if (reading.refusal.empty()) reading.refusal = std::move(why);
    }
    std::u16string Quoted(size_t begin, size_t end) const { return u"“" + t.substr(begin, end - begin) + u"”"; }

    void Normalize();
    void ReadPinyinAndWords();
    void CloseSpaces();
    void ReadRemarks();
    void CheckBranchAgainstClock();
    void BlankLabels();
    void CutCorrection();
    void ReadRelativeYears();
    void ReadShortYears();
    void CutSecondBirth();
    void ReadDoubts();
    void ReadChineseMinutes();
    void SplitLunarDayHour();
    void CheckTimes();
    void ReadWeekday();
    void ReadSecondCalendar();
    void ReadBranchAfterPunctuation();
    void CheckYearEvent();
    std::optional<Moment> SolarDateOf() const;
    void ReadQuantities();
    size_t QuantityNumberEnd(size_t i) const;
    GenderCandidate GenderWordAt(size_t i) const;
    void ReadGender();
    void ReadUnknownHour();
    void ReadZodiac();
    void ReadRelativeDays();
    void ReadFestivals();
    bool ReadFestival(size_t at, const Festival& f);
    void ReadEnglishDates();
    void ReadEnglishClock();
    bool ReadEnglishDateAt(size_t i);
    void ReadSlashDates();
    void ReadCompactDigits();
    void ReadClockPhrases();
    void ReadRanges();
    void Window(size_t begin, size_t end, int32_t start, int32_t minutes);
    void ReadEveningAlone();
    void SeparateDayParts();
    void ReadLatinHalfDays();
    void MoveCalendarWord();
    void MoveTimeBeforeDate();
    void MoveYearAfterDate();
    void AddYearToMonthDay();
    void CheckNumbers();

    // Reads a clock time at i: [day part] hour (点 时 :) [minute [分]]; the minutes of the
    // day, -1 when there is none, and its end.
    int32_t ClockAt(size_t i, size_t& end, int32_t dayPartKind) const;
    int32_t DayPartAt(size_t i, size_t& end) const;

    const std::u16string& original;
    std::u16string t;  // the line as the grammar will read it
    DateTimeValue now;
    DateTimeFieldSet today{};
    LineReading reading;
    int32_t genderFemale = -1;
    bool yearWritten = false;
    int32_t zodiac = -1;
};

bool CPartReader::AtLower(size_t i, std::u16string_view w) const {
    if (i + w.size() > t.size()) return false;
    for (size_t k = 0; k < w.size(); ++k) {
        if (LowerAscii(t[i + k]) != w[k]) return false;
    }
    return true;
}

std::optional<Number> CPartReader::NumberAt(size_t i) const {
    if (i >= t.size()) return std::nullopt;
    Number n;
    n.begin = i;
    if (IsDigit(t[i])) {
        size_t k = i;
        while (k < t.size() && IsDigit(t[k])) {
            if (n.value < 1000000000000LL) n.value = n.value * 10 + (t[k] - u'0');
            ++k;
        }
        n.end = k;
        return n;
    }
    if (!IsNumeralUnit(t[i])) return std::nullopt;
    size_t k = i;
    if (t[k] == u'初') {
        ++k;
        if (k < t.size() && IsChineseNumeralChar(t[k])) ++k;  // 初九 is one day; 三 after it is more
    } else {
        while (k < t.size() && IsChineseNumeralChar(t[k])) ++k;
    }
    if (k == i || (t[i] == u'初' && k == i + 1)) return std::nullopt;
    n.end = k;
    n.chinese = true;
    n.value = ChineseNumberValue(std::u16string_view(t).substr(i, k - i));
    if (t[i] == u'零' && k == i + 1) n.value = 0;
    return n;
}

void CPartReader::Replace(size_t begin, size_t end, const std::u16string& with) {
    t.replace(begin, end - begin, with);
    reading.rewritten = true;
}

// Full-width digits and colons are digits and colons; 兩 is 两.
void CPartReader::Normalize() {
    for (char16_t& c : t) {
        char16_t to = c;
        if (c >= u'０' && c <= u'９') to = static_cast<char16_t>(u'0' + (c - u'０'));
        else if (c == u'：') to = u':';
        else if (c == u'兩') to = u'两';
        else if (c >= u'Ａ' && c <= u'Ｚ') to = static_cast<char16_t>(u'A' + (c - u'Ａ'));
        else if (c >= u'ａ' && c <= u'ｚ') to = static_cast<char16_t>(u'a' + (c - u'ａ'));
        if (to != c) {
            c = to;
            reading.rewritten = true;
        }
    }
    // 1992—12—03, 1992－12－03 and 1992,12,3,19:00 are the separators of one date.
    for (size_t i = 1; i + 1 < t.size(); ++i) {
        const char16_t c = t[i];
        if ((c == u'—' || c == u'－' || c == u'–' || c == u'一') && IsDigit(t[i - 1]) && IsDigit(t[i + 1])) {
            t[i] = u'-';
            reading.rewritten = true;
        } else if (c == u',' && IsDigit(t[i - 1]) && IsDigit(t[i + 1])) {
            t[i] = u' ';
            reading.rewritten = true;
        }
    }
}

// Remarks that would read as a date: 不是闰四月, 是头一个四月; and words standing for a date:
// 春节前一天 and 除夕夜 are 除夕 (the night: 夜), 元月 is the first month.
void CPartReader::ReadRemarks() {
    for (std::u16string_view w : {u"不是闰"sv, u"头一个"sv, u"第一个"sv}) {
        const size_t i = t.find(w);
        if (i == NPOS) continue;
        const size_t month = t.find(u'月', i);
        if (month == NPOS || month > i + w.size() + 3) continue;
        size_t b = i;
        if (b > 0 && t[b - 1] == u'是') --b;
        AddPart(t.substr(b, month + 1 - b), PartRole::ROLE_QUANTITY, u"不用（说明）");
        Replace(b, month + 1, u" ");
    }
    for (std::u16string_view w : {u"春节前一天"sv, u"大年初一前一天"sv}) {
        const size_t i = t.find(w);
        if (i != NPOS) Replace(i, i + w.size(), u"除夕");
    }
    if (const size_t i = t.find(u"除夕夜"); i != NPOS) Replace(i, i + 3, u"除夕 夜");
    for (size_t i = t.find(u"元月"); i != NPOS; i = t.find(u"元月", i + 1)) {
        const bool lunar = IsNumeralUnit(C(i + 2));
        Replace(i, i + 2, lunar ? u"正月" : u"1月");
    }
}

// Spaces inside a date or a time (2003年 11月 7日 下 午 2 点, 4月 初八) are dropped.
void CPartReader::CloseSpaces() {
    for (size_t i = 1; i + 1 < t.size(); ++i) {
        if (t[i] != u' ') continue;
        size_t e = i;
        while (e < t.size() && t[e] == u' ') ++e;
        if (e >= t.size()) break;
        const char16_t a = t[i - 1], b = t[e];
        const bool unitThenNumber = (a == u'年' || a == u'月') && (IsDigit(b) || IsNumeralUnit(b));
        const bool numberThenUnit = IsDigit(a) && std::u16string_view(u"点时分").find(b) != NPOS;
        const bool halfDay = (a == u'上' || a == u'下') && b == u'午';
        if (unitThenNumber || numberThenUnit || halfDay) Replace(i, e, u"");
    }
}

// Pinyin units after a number (1994nian 6yue 18ri, 8 dian) and day-part words (wanshang,
// 午后, 后晌) become the words the grammar reads.
void CPartReader::ReadPinyinAndWords() {
    struct Word {
        std::u16string_view from, to;
        bool afterNumber;
    };
    static constexpr std::array<Word, 22> words{{
        {u"nian", u"年", true}, {u"yue", u"月", true}, {u"ri", u"日", true}, {u"hao", u"号", true},
        {u"dian", u"点", true}, {u"fen", u"分", true}, {u"wanshang", u"晚上", false}, {u"xiawu", u"下午", false},
        {u"shangwu", u"上午", false}, {u"zaoshang", u"早上", false}, {u"lingchen", u"凌晨", false},
        {u"zhongwu", u"中午", false}, {u"半后晌", u"下午", false}, {u"后晌", u"下午", false}, {u"前晌", u"上午", false},
        {u"午后", u"下午", false}, {u"下半天", u"下午", false}, {u"上半天", u"上午", false}, {u"晌午", u"中午", false},
        {u"hrs", u"点", true}, {u"noon", u"中午12点", false}, {u"midnight", u"半夜12点", false},
    }};
    for (size_t i = 0; i < t.size(); ++i) {
        for (const Word& w : words) {
            if (!AtLower(i, w.from)) continue;
            const bool latin = IsLatin(w.from[0]);
            if (latin && ((i > 0 && IsLatin(t[i - 1])) || IsLatin(C(i + w.from.size())))) continue;
            if (w.afterNumber) {
                size_t k = i;
                while (k > 0 && t[k - 1] == u' ') --k;
                if (k == 0 || !IsDigit(t[k - 1])) continue;
                if (w.from == u"hrs") {
                    // 0630 hrs: four digits of a clock
                    size_t b = k;
                    while (b > 0 && IsDigit(t[b - 1])) --b;
                    if (k - b != 4) continue;
                    const int64_t v = NumberAt(b)->value;
                    const int32_t minutes = static_cast<int32_t>(v / 100 * 60 + v % 100);
                    if (v / 100 > 23 || v % 100 > 59) continue;
                    AddPart(t.substr(b, i + 3 - b), PartRole::ROLE_TIME, ClockText(minutes));
                    Replace(b, i + 3, GrammarTime(minutes));
                    break;
                }
                Replace(k, i + w.from.size(), std::u16string(w.to));
            } else {
                // noon with a clock of its own (12 noon) is the clock's
                if (w.from == u"noon" || w.from == u"midnight") {
                    size_t k = i;
                    while (k > 0 && t[k - 1] == u' ') --k;
                    size_t digits = k;
                    while (digits > 0 && IsDigit(t[digits - 1])) --digits;
                    if (k > digits && k - digits <= 2) {
                        Replace(i, i + w.from.size(), u" ");
                        break;
                    }
                }
                Replace(i, i + w.from.size(), u" " + std::u16string(w.to) + u" ");
            }
            break;
        }
    }
}

// Labels of a form (出生日期：, 时辰：, 生日) carry 日, 时 and 辰, which the grammar would read as
// units and a double hour: they are passed over.
void CPartReader::BlankLabels() {
    static constexpr std::array<std::u16string_view, 14> labels{
        u"出生日期", u"出生时间", u"出生时辰", u"出生时刻", u"生日", u"生辰", u"日期", u"时间", u"时辰",
        u"八字", u"出生", u"阳历生日", u"阴历生日", u"农历生日"};
    for (size_t i = 0; i < t.size(); ++i) {
        for (std::u16string_view l : labels) {
            if (!At(i, l)) continue;
            // 农历生日 keeps its calendar word
            const size_t skip = l.size() == 4 && (l[0] == u'阳' || l[0] == u'阴' || l[0] == u'农') ? 2 : 0;
            Replace(i + skip, i + l.size(), std::u16string(l.size() - skip, u' '));
            i += l.size() - 1;
            break;
        }
    }
}

// 不对，是…: a line that corrects itself is read from the correction on.
void CPartReader::CutCorrection() {
    for (std::u16string_view w : {u"不对"sv, u"说错了"sv, u"更正"sv}) {
        const size_t i = t.rfind(w);
        if (i == NPOS) continue;
        AddPart(t.substr(0, i + w.size()), PartRole::ROLE_QUANTITY, u"不用（已更正）");
        Replace(0, i + w.size(), u" ");
        return;
    }
}

// 去年, 今年, 前年, 上个月, 这个月, 上周五: a year, month or day counted from the clock.
// A two-digit year after the clock's own two digits and up to 50 (四七年, 47年 in 2027) cannot be
// a birth's 20xx: it is 19xx.
void CPartReader::ReadShortYears() {
    for (size_t i = 0; i < t.size(); ++i) {
        const std::optional<Number> n = NumberAt(i);
        if (!n) continue;
        const bool republic = i >= 2 && At(i - 2, u"民国");
        if (!republic && C(n->end) == u'年' && n->end - n->begin == 2 && (i == 0 || (!IsDigit(t[i - 1]) && !IsNumeralUnit(t[i - 1]))) &&
            n->value > today.year % 100 && n->value <= 50) {
            AddPart(t.substr(i, n->end + 1 - i), PartRole::ROLE_DATE, Decimal(1900 + n->value) + u"年");
            Replace(i, n->end, Decimal(1900 + n->value));
        }
        i = n->end - 1 + 1;
    }
}

void CPartReader::ReadRelativeYears() {
    struct Relative {
        std::u16string_view word;
        int32_t years, months;
    };
    static constexpr std::array<Relative, 8> words{{
        {u"前年", 2, -1}, {u"去年", 1, -1}, {u"今年", 0, -1}, {u"上个月", 0, 1}, {u"上月", 0, 1},
        {u"这个月", 0, 0}, {u"本月", 0, 0}, {u"大前年", 3, -1},
    }};
    for (const Relative& r : words) {
        const size_t i = t.find(r.word);
        if (i == NPOS) continue;
        // 今年运势 is no date: the word counts before a month, a day or a festival
        const size_t next = i + r.word.size();
        const bool festival = std::any_of(FESTIVALS.begin(), FESTIVALS.end(), [&](const Festival& f) { return At(next, f.word); }) ||
                              std::any_of(MORE_FESTIVALS.begin(), MORE_FESTIVALS.end(), [&](const Festival& f) { return At(next, f.word); });
        if (!festival && !IsDigit(C(next)) && !IsNumeralUnit(C(next)) && C(next) != u'腊' && C(next) != u'正' &&
            C(next) != u'冬' && C(next) != u'的')
            continue;
        std::u16string with;
        if (r.months < 0) {
            const int32_t year = today.year - r.years;
            with = Decimal(year) + u"年";
            AddPart(std::u16string(r.word), PartRole::ROLE_DATE, Decimal(year) + u"年");
        } else {
            int32_t year = today.year, month = today.month - r.months;
            if (month < 1) month += 12, --year;
            with = Decimal(year) + u"年" + Decimal(month) + u"月";
            AddPart(std::u16string(r.word), PartRole::ROLE_DATE, Decimal(year) + u"-" + TwoDigits(month));
        }
        Replace(i, i + r.word.size(), with);
        yearWritten = true;
        break;
    }
    // 上周五, 上星期三, 上礼拜天: that weekday of the week before the clock's.
    for (std::u16string_view w : {u"上周"sv, u"上星期"sv, u"上礼拜"sv}) {
        const size_t i = t.find(w);
        if (i == NPOS) continue;
        static constexpr std::u16string_view days = u"一二三四五六日天";
        const size_t d = days.find(C(i + w.size()));
        if (d == NPOS) continue;
        const int32_t weekday = d >= 6 ? 7 : static_cast<int32_t>(d) + 1;  // 1 Monday .. 7 Sunday
        // The clock's weekday: day 0 (1899-12-30) was a Saturday.
        const int64_t dayNumber = static_cast<int64_t>(now.value >= 0 ? now.value : now.value - 1);
        const int32_t todayWeekday = static_cast<int32_t>(((dayNumber + 5) % 7 + 7) % 7) + 1;
        const int32_t back = todayWeekday - weekday + 7;
        const std::optional<DateTimeFieldSet> f = DateTimeFields(AddSpan(now, SpanFromParts(-back, 0, 0, 0)));
        if (!f) return;
        const Moment m{f->year, f->month, f->day};
        AddPart(t.substr(i, w.size() + 1), PartRole::ROLE_DATE, DateValue(m.year, m.month, m.day));
        Replace(i, i + w.size() + 1, u" " + GrammarDate(m) + u" ");
        yearWritten = true;
        return;
    }
}

// Where a line speaks of two births (我男朋友1994年…，我1996年…), the first is the one charted:
// the line ends before the second date's clause.
void CPartReader::CutSecondBirth() {
    for (size_t other = t.find(OTHER_PERSON); other != NPOS; other = t.find(OTHER_PERSON)) {
        const std::u16string_view before = std::u16string_view(t).substr(0, other);
        const bool dated = (before.find(u'日') != NPOS || before.find(u'号') != NPOS || before.find(u'-') != NPOS) &&
                           std::any_of(before.begin(), before.end(), IsDigit);
        if (dated) {
            AddPart(t.substr(other + 1), PartRole::ROLE_QUANTITY, u"不用（另一人）");
            Replace(other, t.size(), u"");
            break;
        }
        Replace(other, other + 1, u" ");
    }
    // ，我是1990年的: the writer's own year after the birth's date
    for (std::u16string_view w : {u"，我是"sv, u",我是"sv, u"，我"sv}) {
        const size_t i = t.find(w);
        if (i == NPOS) continue;
        const std::u16string_view before = std::u16string_view(t).substr(0, i);
        if (before.find(u'月') == NPOS || (before.find(u'日') == NPOS && before.find(u'号') == NPOS)) continue;
        if (!std::any_of(t.begin() + static_cast<ptrdiff_t>(i), t.end(), IsDigit)) continue;
        AddPart(t.substr(i + 1), PartRole::ROLE_QUANTITY, u"不用（另一人）");
        Replace(i, t.size(), u"");
        reading.zodiac = -1;  // 属马 there is the writer's
        zodiac = -1;
        break;
    }
    size_t firstDay = NPOS;
    for (size_t i = 0; i < t.size(); ++i) {
        const std::optional<Number> n = NumberAt(i);
        if (!n) continue;
        const bool year = (C(n->end) == u'年' && n->end - n->begin >= 2) ||
                          (!n->chinese && n->end - n->begin == 4 &&
                           (C(n->end) == u'-' || C(n->end) == u'/' || C(n->end) == u'.'));
        // the second birth has a month of its own after its year
        size_t after = n->end + 1;
        while (after < t.size() && (t[after] == u' ' || IsDigit(t[after]) || IsNumeralUnit(t[after]))) ++after;
        const bool fullDate = C(after) == u'月' || C(n->end) == u'-' || C(n->end) == u'/' || C(n->end) == u'.';
        if (year && fullDate && firstDay != NPOS) {
            size_t cut = i;
            while (cut > firstDay && t[cut - 1] != u'，' && t[cut - 1] != u',' && t[cut - 1] != u'；' &&
                   t[cut - 1] != u';' && t[cut - 1] != u'。' && t[cut - 1] != u'/')
                --cut;
            if (cut == firstDay) cut = i;
            AddPart(t.substr(cut), PartRole::ROLE_QUANTITY, u"不用（另一人）");
            Replace(cut, t.size(), u"");
            return;
        }
        if (firstDay == NPOS && (C(n->end) == u'日' || C(n->end) == u'号' ||
                                 (!n->chinese && n->begin >= 1 && (t[n->begin - 1] == u'-' || t[n->begin - 1] == u'/' || t[n->begin - 1] == u'.') &&
                                  n->begin >= 3 && IsDigit(t[n->begin - 2]) && t.find(t[n->begin - 1]) < n->begin - 2)))
            firstDay = n->end;
        i = n->end - 1;
    }
}

// 或者, 还是, 不是…就是, 记不清: the writer is not sure of the moment.
void CPartReader::ReadDoubts() {
    // A time forgotten (出生时间记不清了, 几点不记得) is no doubt of the date: the hour is unknown.
    for (std::u16string_view w : {u"记不清"sv, u"不记得"sv, u"忘了"sv}) {
        const size_t i = t.find(w);
        if (i == NPOS) continue;
        const size_t from = i >= 6 ? i - 6 : 0;
        const std::u16string_view before = std::u16string_view(t).substr(from, i - from);
        const bool time = before.find(u"时间") != NPOS || before.find(u"时辰") != NPOS || before.find(u"几点") != NPOS ||
                          before.find(u"   ") != NPOS;  // a blanked label
        const bool numbersAfter = std::any_of(t.begin() + static_cast<ptrdiff_t>(i), t.end(), IsDigit);
        if (time && !numbersAfter) {
            AddPart(std::u16string(w), PartRole::ROLE_UNKNOWN_HOUR, u"时辰不详");
            Replace(i, i + w.size(), std::u16string(w.size(), u' '));
        }
    }
    for (std::u16string_view w : {u"或者"sv, u"还是"sv, u"要么"sv, u"就是"sv, u"也可能"sv, u"可能是"sv, u"或"sv,
                                  u"记不清"sv, u"不确定"sv}) {
        const size_t i = t.find(w);
        if (i == NPOS) continue;
        // A doubt counts when numbers stand on both sides (8点或者9点) or it ends the line's date.
        bool before = false, after = false;
        for (size_t k = 0; k < i; ++k) before = before || IsDigit(t[k]) || (IsNumeralUnit(t[k]) && k + 1 < t.size() &&
                                                                             (t[k + 1] == u'点' || t[k + 1] == u'号' || t[k + 1] == u'日'));
        for (size_t k = i + w.size(); k < t.size(); ++k) after = after || IsDigit(t[k]) || IsNumeralUnit(t[k]);
        if (!before || (!after && w != u"记不清" && w != u"不确定")) continue;
        size_t b = i, e = i + w.size();
        while (b > 0 && t[b - 1] != u' ' && t[b - 1] != u'，' && t[b - 1] != u',') --b;
        while (e < t.size() && t[e] != u' ' && t[e] != u'，' && t[e] != u',') ++e;
        Refuse(u"时间不确定：" + t.substr(b, e - b));
        return;
    }
}

// 初九三点, 初七一点10: a Chinese hour right after a lunar day is a number of its own.
void CPartReader::SplitLunarDayHour() {
    for (size_t i = 1; i < t.size(); ++i) {
        if (t[i - 1] != u'月' || !IsNumeralUnit(t[i])) continue;
        size_t end = i;
        while (end < t.size() && IsNumeralUnit(t[end])) ++end;
        if (C(end) != u'点' && C(end) != u'时') continue;
        // The day: 初X, 十X, 二十X, 廿X, 三十 or 卅; the units after it are the hour.
        size_t day = i;
        if (t[i] == u'初' || t[i] == u'廿' || t[i] == u'卅') {
            day = i + (t[i] == u'卅' ? 1 : 2);
            if (t[i] == u'初' && C(i + 1) == u'十') day = i + 2;
        } else if (t[i] == u'十') {
            day = i + 2;
        } else if ((t[i] == u'二' || t[i] == u'三') && C(i + 1) == u'十') {
            day = i + (t[i] == u'三' ? 2 : 3);
        }
        if (day <= i || day >= end) continue;
        Replace(day, day, u" ");
        i = end;
    }
}

// 七点五十生的: a Chinese minute the grammar would not read before a word is written in digits.
void CPartReader::ReadChineseMinutes() {
    for (size_t i = 0; i < t.size(); ++i) {
        const std::optional<Number> h = NumberAt(i);
        if (!h) continue;
        if (C(h->end) != u'点' && C(h->end) != u'时') {
            i = h->end - 1;
            continue;
        }
        const std::optional<Number> m = NumberAt(h->end + 1);
        if (m && m->chinese && C(m->end) != u'分' && C(m->end) != u'刻' && m->value < 60 && IsIdeograph(C(m->end))) {
            Replace(m->begin, m->end, Decimal(m->value) + u"分");
        }
        i = h->end;
    }
}

// Two clock times (早上8点 晚上9点) or a morning and an afternoon word for one time: the
// writer gives two moments.
void CPartReader::CheckTimes() {
    size_t hours = 0;
    int32_t morning = 0, afternoon = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        size_t end = i;
        const int32_t kind = DayPartAt(i, end);
        if (kind >= 0 && end - i == 2) {
            if (kind == 0) ++morning;
            if (kind == 1) ++afternoon;
            i = end - 1;
            continue;
        }
        const std::optional<Number> n = NumberAt(i);
        if (!n) continue;
        if (C(n->end) == u'点' || C(n->end) == u'时' || (C(n->end) == u':' && !n->chinese)) ++hours;
        i = n->end - 1;
        if (C(n->end) == u':') {
            const std::optional<Number> m = NumberAt(n->end + 1);
            if (m) i = m->end - 1;
            if (m && C(m->end) == u':') {
                const std::optional<Number> sec = NumberAt(m->end + 1);
                if (sec) i = sec->end - 1;
            }
        }
    }
    if (hours > 1) Refuse(u"有两个时间，不知道是哪一个");
    else if (morning > 0 && afternoon > 0) Refuse(u"上午还是下午不确定");
}


// The end of the number at i with its decimals and units (7斤4两, 3.2kg, 9/10, 9分); i itself
// when no number stands there.
size_t CPartReader::QuantityNumberEnd(size_t i) const {
    size_t k = i;
    bool any = false;
    for (int guard = 0; guard < 4; ++guard) {
        while (k < t.size() && (t[k] == u' ' || t[k] == u':' || t[k] == u'为' || t[k] == u'是' || t[k] == u'约'))
            ++k;
        const std::optional<Number> n = NumberAt(k);
        if (!n) break;
        any = true;
        k = n->end;
        if (C(k) == u'.' && IsDigit(C(k + 1))) {
            k = NumberAt(k + 1)->end;
        }
        if (C(k) == u'/' && IsDigit(C(k + 1))) k = NumberAt(k + 1)->end;
        bool unit = false;
        for (const auto& [word, what] : QUANTITY_UNITS) {
            if (AtLower(k, word) && !IsLatin(C(k + word.size()))) {
                k += word.size();
                unit = true;
                break;
            }
        }
        if (!unit) {
            for (std::u16string_view u : {u"两"sv, u"分"sv, u"号"sv, u"位"sv, u"个"sv}) {
                if (At(k, u)) {
                    k += u.size();
                    break;
                }
            }
        }
        if (!NumberAt(k)) break;  // 7斤4两: the next number continues the quantity
    }
    return any ? k : i;
}

// Weights, lengths, scores, phone numbers, ages, counts, rooms: never the moment.
void CPartReader::ReadQuantities() {
    for (size_t i = 0; i < t.size(); ++i) {
        size_t end = i;
        std::u16string_view what;
        if (!IsDigit(t[i]) && !IsNumeralUnit(t[i]) && t[i] != u'第' && !QuantityLabelFirstUnits()[t[i]]) continue;
        for (const auto& [label, kind] : QUANTITY_LABELS) {
            if (!QuantityLabelFirstUnits()[t[i]]) break;
            if (AtLower(i, label) && !(IsLatin(label[0]) && IsLatin(C(i + label.size())))) {
                if (IsLatin(label[0]) && i > 0 && IsLatin(t[i - 1])) continue;
                const size_t e = QuantityNumberEnd(i + label.size());
                if (e > i + label.size()) {
                    end = e;
                    what = kind;
                }
                break;
            }
        }
        if (end == i && At(i, u"第") && NumberAt(i + 1)) {
            size_t e = NumberAt(i + 1)->end;
            if (C(e) == u'胎' || C(e) == u'个' || C(e) == u'次' || C(e) == u'孩' || C(e) == u'名') {
                end = e + 1;
                what = u"胎次";
            }
        }
        if (end == i && (i == 0 || !IsDigit(t[i - 1])) && IsDigit(C(i))) {
            const Number n = *NumberAt(i);
            const size_t digits = n.end - n.begin;
            if (digits == 11 && t[i] == u'1') {
                end = n.end;
                what = u"电话";
            } else if (digits == 3 && C(n.end) == u'-' && NumberAt(n.end + 1) &&
                       NumberAt(n.end + 1)->end - n.end - 1 == 4) {
                end = QuantityNumberEnd(i);
                size_t e = n.end;
                while (C(e) == u'-' && NumberAt(e + 1)) e = NumberAt(e + 1)->end;
                end = e;
                what = u"电话";
            } else {
                size_t k = n.end;
                if (C(k) == u'.' && IsDigit(C(k + 1))) k = NumberAt(k + 1)->end;
                if (C(k) == u' ' && IsLatin(C(k + 1))) ++k;  // 3.2 kg
                for (const auto& [word, kind] : QUANTITY_UNITS) {
                    if (AtLower(k, word) && !IsLatin(C(k + word.size()))) {
                        // 30分钟 after an hour is its minutes (8点30分钟)
                        if (word == u"分钟" && n.begin > 0 && (t[n.begin - 1] == u'点' || t[n.begin - 1] == u'时')) break;
                        end = QuantityNumberEnd(i);
                        what = kind;
                        break;
                    }
                }
            }
        }
        if (end == i && IsChineseNumeralChar(C(i)) && (i == 0 || !IsNumeralUnit(t[i - 1]))) {
            const std::optional<Number> n = NumberAt(i);
            if (n && (At(n->end, u"斤") || At(n->end, u"公斤") || At(n->end, u"岁") || At(n->end, u"分钟") ||
                      At(n->end, u"个小时") || At(n->end, u"小时") || At(n->end, u"胎"))) {
                end = QuantityNumberEnd(i);
                what = At(n->end, u"斤") || At(n->end, u"公斤") ? u"体重"sv : At(n->end, u"岁") ? u"年龄"sv : u"时长"sv;
            }
        }
        if (end > i) {
            if (what == u"年龄" && reading.age < 0) {
                for (size_t k = i; k < end; ++k) {
                    if (const std::optional<Number> n = NumberAt(k)) {
                        reading.age = static_cast<int32_t>(std::min<int64_t>(n->value, 999));
                        break;
                    }
                }
            }
            AddPart(t.substr(i, end - i), PartRole::ROLE_QUANTITY, u"不用（" + std::u16string(what) + u"）");
            Replace(i, end, u" ");
        }
    }
}

// The gender word at i, English (Gender: F, Sex: M, girl) or Chinese; size 0 for none.
GenderCandidate CPartReader::GenderWordAt(size_t i) const {
    GenderCandidate c{i, 0, 0, false};
    if (IsLatin(t[i])) {
        if (i > 0 && IsLatin(t[i - 1])) return c;
        size_t e = i;
        while (e < t.size() && (IsLatin(t[e]) || t[e] == u'ü')) ++e;
        if (AtLower(i, u"gender") || AtLower(i, u"sex")) {
            size_t k = e;
            while (C(k) == u' ' || C(k) == u':' || C(k) == u'=') ++k;
            size_t w = k;
            while (IsLatin(C(w))) ++w;
            if (w == k + 1 && (LowerAscii(C(k)) == u'f' || LowerAscii(C(k)) == u'm')) return {i, w - i, LowerAscii(C(k)) == u'f', false};
            for (const PersonWord& p : LATIN_PERSON_WORDS) {
                if (w - k == p.word.size() && AtLower(k, p.word) && p.female >= 0) return {i, w - i, p.female, false};
            }
            return c;
        }
        if (e == i + 1 && (t[i] == u'F' || t[i] == u'M') && (i == 0 || t[i - 1] == u' ' || t[i - 1] == u',') &&
            (e == t.size() || t[e] == u' ' || t[e] == u','))
            return {i, 1, t[i] == u'F', false};  // a form's lone F or M
        for (const PersonWord& p : LATIN_PERSON_WORDS) {
            if (e - i == p.word.size() && AtLower(i, p.word) && p.female >= 0) return {i, e - i, p.female, false};
        }
        return c;
    }
    if (!PersonFirstUnits()[t[i]]) return c;
    for (const PersonWord& p : PERSON_WORDS) {
        if (!At(i, p.word)) continue;
        if (p.female < 0) return {i, p.word.size(), -1, false};  // 宝宝: a word, no gender
        // alone 儿, 娘 and 孙 are parts of words (女儿 is read above)
        if (p.word == u"儿" || p.word == u"娘" || p.word == u"孙") return c;
        if ((p.word == u"妈" || p.word == u"爸") && (C(i + 1) == u'妈' || C(i + 1) == u'爸')) return c;
        // 其他 and 他们 are no person; 他妈 is his mother, a person word of its own
        if (p.word == u"他" && ((i > 0 && t[i - 1] == u'其') || C(i + 1) == u'们')) return c;
        if (p.word == u"她" && C(i + 1) == u'们') return c;
        const bool relation = p.word.find_first_of(u"男女乾坤") != 0 && p.word != u"小子" && p.word != u"丫头";
        return {i, p.word.size(), p.female, relation};
    }
    return c;
}

// The gender of the person born. Where the line speaks of several people, the birth is the one
// written last before the date (我和我老公：我女 1991年…), else the first after it; one who speaks
// (奶奶说) or gives birth (媳妇顺产了, 老婆给我生了个) is not it, and the one after 生了个 is.
void CPartReader::ReadGender() {
    std::vector<GenderCandidate> words;
    size_t firstNumber = NPOS;
    for (size_t i = 0; i < t.size(); ++i) {
        if (firstNumber == NPOS && (IsDigit(t[i]) || (IsNumeralUnit(t[i]) && std::u16string_view(u"年月").find(C(i + 1)) != NPOS)))
            firstNumber = i;
        const GenderCandidate c = GenderWordAt(i);
        if (c.size == 0) continue;
        if (c.female >= 0) words.push_back(c);
        i += c.size - 1;
    }
    const auto follows = [&](const GenderCandidate& c, std::initializer_list<std::u16string_view> list) {
        for (std::u16string_view w : list) {
            for (size_t k = c.at + c.size; k <= c.at + c.size + 4 && k < t.size(); ++k) {
                if (At(k, w)) return true;
            }
        }
        return false;
    };
    const auto born = [&](const GenderCandidate& c) {
        for (std::u16string_view w : {u"生了个"sv, u"生了一个"sv, u"生下"sv, u"喜得"sv, u"添了"sv, u"生了"sv}) {
            const size_t k = t.rfind(w, c.at);
            if (k != NPOS && k + w.size() + 3 >= c.at) return true;
        }
        return false;
    };
    const GenderCandidate* chosen = nullptr;
    for (const GenderCandidate& c : words) {
        if (born(c)) chosen = &c;
    }
    if (chosen == nullptr) {
        for (const GenderCandidate& c : words) {
            if (follows(c, {u"说"sv, u"顺产"sv, u"剖"sv, u"生了个"sv, u"生下"sv, u"给我生"sv, u"怀"sv})) continue;
            if (firstNumber != NPOS && c.at < firstNumber) {
                chosen = &c;  // the last one before the date
            } else if (chosen == nullptr) {
                chosen = &c;
                break;
            } else {
                break;
            }
        }
    }
    if (chosen != nullptr) {
        AddPart(t.substr(chosen->at, chosen->size), PartRole::ROLE_GENDER, chosen->female ? u"女" : u"男");
        reading.gender = chosen->female ? Gender::GENDER_FEMALE : Gender::GENDER_MALE;
    }
    // From the end, so the places of the words before stay: the gender words go, another
    // person leaves a mark where the line may turn to that person's birth.
    for (size_t k = words.size(); k-- > 0;) {
        const GenderCandidate& c = words[k];
        const bool other = &c != chosen && c.relation;
        Replace(c.at, c.at + c.size, other ? std::u16string(1, OTHER_PERSON) : u" ");
    }
    // 乾 and 坤 alone (乾 1990…) are the gender; inside a name (王坤) they are part of it.
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] != u'乾' && t[i] != u'坤') continue;
        const bool alone = (i == 0 || !IsIdeograph(t[i - 1])) && !IsIdeograph(C(i + 1));
        if (alone && !reading.gender) {
            reading.gender = t[i] == u'坤' ? Gender::GENDER_FEMALE : Gender::GENDER_MALE;
            AddPart(t.substr(i, 1), PartRole::ROLE_GENDER, t[i] == u'坤' ? u"女" : u"男");
        }
        Replace(i, i + 1, u" ");
    }
}

void CPartReader::ReadUnknownHour() {
    for (std::u16string_view w : {u"时辰不详"sv, u"时辰不知"sv, u"时间不详"sv, u"时辰未知"sv, u"时间未知"sv,
                                  u"不知道时辰"sv, u"不知道几点"sv, u"不详"sv, u"不清楚"sv}) {
        const size_t i = t.find(w);
        if (i == NPOS) continue;
        AddPart(std::u16string(w), PartRole::ROLE_UNKNOWN_HOUR, u"时辰不详");
        Replace(i, i + w.size(), u" ");
        return;
    }
}

void CPartReader::ReadZodiac() {
    for (size_t k = 0; k < t.size(); ++k) {
        if (AtLower(k, u"year of the")) Refuse(u"生肖不能确定年份：" + t.substr(k));
    }
    const size_t i = t.find(u'属');
    if (i == NPOS) return;
    static constexpr std::u16string_view animals = u"鼠牛虎兔龙蛇马羊猴鸡狗猪";
    const size_t a = animals.find(C(i + 1));
    if (a == NPOS) return;
    zodiac = static_cast<int32_t>(a);
    reading.zodiac = zodiac;
    AddPart(t.substr(i, 2), PartRole::ROLE_ZODIAC, u"不定年份");
    Replace(i, i + 2, u" ");
}

// 今天, 昨晚, 前天: the date of the clock, a day or two before, with the evening or morning
// the word carries.
void CPartReader::ReadRelativeDays() {
    struct Relative {
        std::u16string_view word;
        int32_t daysBack;
        std::u16string_view dayPart;
    };
    static constexpr std::array<Relative, 13> words{{
        {u"大前天", 3, u""}, {u"前天", 2, u""}, {u"昨天", 1, u""}, {u"昨日", 1, u""}, {u"昨晚", 1, u"晚上"},
        {u"昨夜", 1, u"夜里"}, {u"今天", 0, u""}, {u"今日", 0, u""}, {u"今早", 0, u"早上"}, {u"今晨", 0, u"早上"},
        {u"今晚", 0, u"晚上"}, {u"今夜", 0, u"夜里"}, {u"前晚", 2, u"晚上"},
    }};
    for (const Relative& r : words) {
        const size_t i = t.find(r.word);
        if (i == NPOS) continue;
        const DateTimeValue day = AddSpan(now, SpanFromParts(-r.daysBack, 0, 0, 0));
        const std::optional<DateTimeFieldSet> f = DateTimeFields(day);
        if (!f) return;
        Moment m{f->year, f->month, f->day};
        AddPart(std::u16string(r.word), PartRole::ROLE_DATE, DateValue(m.year, m.month, m.day));
        Replace(i, i + r.word.size(), u" " + GrammarDate(m) + u" " + std::u16string(r.dayPart));
        yearWritten = true;
        reading.fromClock = true;
        return;
    }
}

bool CPartReader::ReadFestival(size_t, const Festival& f) {
    // With a month written the festival is a remark on that date (2021年2月12号（大年初一）).
    for (size_t k = 0; k + 1 < t.size(); ++k) {
        const std::optional<Number> n = NumberAt(k);
        const bool monthWord = (t[k] == u'腊' || t[k] == u'正' || t[k] == u'冬') && C(k + 1) == u'月';
        if ((n && C(n->end) == u'月') || monthWord) {
            const size_t at = t.find(f.word);
            AddPart(std::u16string(f.word), PartRole::ROLE_FESTIVAL, u"不用（核对日期）");
            Replace(at, at + f.word.size(), std::u16string(f.word.size(), u' '));
            return true;
        }
        if (n) k = n->end - 1;
    }
    // The year written before the festival (1990年端午, 农历1990年中秋) or anywhere in the line.
    int32_t year = -1;
    bool lunarYear = false;  // 农历1991年: the year is the lunar year's
    for (size_t k = 0; k + 1 < t.size(); ++k) {
        const std::optional<Number> n = NumberAt(k);
        if (n && C(n->end) == u'年') {
            year = static_cast<int32_t>(n->value);
            size_t before = n->begin;
            while (before > 0 && C(before - 1) == u' ') --before;
            if (before >= 2) {
                const std::u16string_view word = std::u16string_view(t).substr(before - 2, 2);
                lunarYear = word == u"农历" || word == u"阴历" || word == u"旧历";
            }
            if (n->end - n->begin == 2 && !n->chinese) year += year > today.year % 100 ? 1900 : 2000;
            Replace(n->begin, n->end + 1, std::u16string(n->end + 1 - n->begin, u' '));
            break;
        }
        if (n) k = n->end;
    }
    const bool yearless = year < 0;
    if (yearless) year = today.year;
    Moment m{year, f.month, f.day};
    m.lunar = f.lunar;
    if (f.lunar && f.day == 0) {
        // 1999年除夕 is the eve of 1999's spring festival: the day before lunar year's first day;
        // 农历1991年除夕 the last day of lunar year 1991, the eve of 1992's.
        const std::optional<DateTimeValue> next = LunarToSolar(lunarYear ? year + 1 : year, 1, 1, false);
        const std::optional<DateTimeFieldSet> d = next ? DateTimeFields(AddSpan(*next, SpanFromParts(-1, 0, 0, 0)))
                                                       : std::nullopt;
        if (!d) {
            Refuse(u"无法确定“" + std::u16string(f.word) + u"”的日期");
            return true;
        }
        m = Moment{d->year, d->month, d->day};
    }
    if (yearless) {
        // Without a year the festival of the clock's year, when it has come already.
        const DateTimeValue day = m.lunar ? LunarToSolar(m.year, m.month, m.day, false).value_or(DateTimeValue{})
                                          : DateTimeFromFields(m.year, m.month, m.day, 0, 0, 0);
        if (!day.IsValid() || day.value > now.value) {
            Refuse(u"只有节日，没有年份：" + std::u16string(f.word));
            return true;
        }
    }
    AddPart(std::u16string(f.word), PartRole::ROLE_FESTIVAL, GrammarDate(m));
    // The calendar words of the line give way to the festival's own calendar.
    for (std::u16string_view w : {u"农历"sv, u"阴历"sv, u"公历"sv, u"阳历"sv, u"旧历"sv, u"新历"sv}) {
        for (size_t k = t.find(w); k != NPOS; k = t.find(w)) Replace(k, k + w.size(), u"  ");
    }
    const size_t at = t.find(f.word);
    if (at != NPOS) Replace(at, at + f.word.size(), u" " + GrammarDate(m) + u" ");
    yearWritten = true;
    return true;
}

void CPartReader::ReadFestivals() {
    const auto tryAll = [&](const auto& table) {
        for (const Festival& f : table) {
            const size_t i = t.find(f.word);
            if (i == NPOS) continue;
            // 二月二 is 龙抬头 only where no day follows (二月二十)
            return ReadFestival(i, f);
        }
        return false;
    };
    if (tryAll(FESTIVALS)) return;
    for (const Festival& f : MORE_FESTIVALS) {
        const size_t i = [&] {
            for (size_t k = 0; k < t.size(); ++k) {
                if (AtLower(k, f.word)) return k;
            }
            return NPOS;
        }();
        if (i == NPOS) continue;
        if (IsLatin(f.word[0])) {
            // Christmas Day 1975: the English name with its year after it
            size_t e = i + f.word.size();
            if (AtLower(e, u" day")) e += 4;
            Replace(i, e, u"圣诞节");
            for (size_t k = t.find(u"圣诞节") + 3; k < t.size(); ++k) {
                const std::optional<Number> y = NumberAt(k);
                if (y && y->end - y->begin == 4) {
                    Replace(y->end, y->end, u"年");
                    const std::u16string year = t.substr(y->begin, y->end + 1 - y->begin);
                    Replace(y->begin, y->end + 1, u"");
                    Replace(0, 0, year);
                    break;
                }
            }
        }
        ReadFestival(i, IsLatin(f.word[0]) ? Festival{u"圣诞节", false, 12, 25} : f);
        return;
    }
    for (const WeekdayFestival& f : SUNDAY_FESTIVALS) {
        const size_t i = t.find(f.word);
        if (i == NPOS) continue;
        int32_t year = -1;
        for (size_t k = 0; k < i; ++k) {
            const std::optional<Number> n = NumberAt(k);
            if (n && C(n->end) == u'年' && !n->chinese && n->end - n->begin == 4) year = static_cast<int32_t>(n->value);
            if (n) k = n->end - 1;
        }
        if (year < 0) {
            Refuse(u"只有节日，没有年份：" + std::u16string(f.word));
            return;
        }
        const DateTimeValue first = DateTimeFromFields(year, f.month, 1, 0, 0, 0);
        if (!first.IsValid()) return;
        // Day 0 (1899-12-30) was a Saturday: weekday 0 Sunday .. 6 Saturday is (day + 6) % 7.
        const int32_t weekday = static_cast<int32_t>((static_cast<int64_t>(first.value) + 6) % 7);
        const int32_t day = 1 + (7 - weekday) % 7 + 7 * (f.nth - 1);
        AddPart(std::u16string(f.word), PartRole::ROLE_FESTIVAL, DateValue(year, f.month, day));
        Replace(i, i + f.word.size(), Decimal(f.month) + u"月" + Decimal(day) + u"日 ");
        yearWritten = true;
        return;
    }
    const size_t dragon = t.find(u"二月二");
    if (dragon != NPOS && !IsNumeralUnit(C(dragon + 3)) && C(dragon + 3) != u'日' && C(dragon + 3) != u'号') {
        Replace(dragon, dragon + 3, u"龙抬头");
        ReadFestival(dragon, Festival{u"龙抬头", true, 2, 2});
        return;
    }
    // A term's day: 立春那天, 冬至日.
    for (int32_t n = 1; n <= 24; ++n) {
        const std::u16string_view name = TermName(n);
        const size_t i = t.find(name);
        if (i == NPOS) continue;
        int32_t year = -1;
        for (size_t k = 0; k < t.size(); ++k) {
            const std::optional<Number> num = NumberAt(k);
            if (num && C(num->end) == u'年' && !num->chinese) {
                year = static_cast<int32_t>(num->value);
                Replace(num->begin, num->end + 1, std::u16string(num->end + 1 - num->begin, u' '));
                break;
            }
            if (num) k = num->end;
        }
        // 立春 after a full date is a remark about that date; the term names the day only
        // where no month is written.
        if (t.find(u'月') != NPOS) return;
        if (year < 0) {
            Refuse(u"只有节气，没有年份：" + std::u16string(name));
            return;
        }
        const std::optional<DateTimeFieldSet> f = DateTimeFields(SolarTermMoment(year, n));
        if (!f) return;
        Moment m{f->year, f->month, f->day};
        AddPart(std::u16string(name), PartRole::ROLE_FESTIVAL, DateValue(m.year, m.month, m.day));
        reading.fromClock = false;
        size_t end = i + name.size();
        for (std::u16string_view w : {u"那天"sv, u"当天"sv, u"那日"sv, u"日"sv}) {
            if (At(end, w)) {
                end += w.size();
                break;
            }
        }
        Replace(i, end, u" " + GrammarDate(m) + u" ");
        yearWritten = true;
        return;
    }
}

int32_t CPartReader::DayPartAt(size_t i, size_t& end) const {
    for (const DayPartWord& w : DAY_PART_WORDS) {
        if (At(i, w.word)) {
            end = i + w.word.size();
            return w.kind;
        }
    }
    return -1;
}

// The hour as the day-part word makes it: kind 1 adds 12 to 1..11, kind 2 to 6..11, kind 3
// makes 12 the 0 of the small hours; -1 for no word.
int32_t HourWithDayPart(int32_t hour, int32_t kind) {
    if (kind == 1 && hour < 12) return hour + 12;
    if (kind == 2 && hour >= 6 && hour < 12) return hour + 12;
    if (kind == 3 && hour == 12) return 0;
    return hour;
}

int32_t CPartReader::ClockAt(size_t i, size_t& end, int32_t kind) const {
    const std::optional<Number> h = NumberAt(i);
    if (!h || h->value > 24) return -1;
    size_t k = h->end;
    int32_t minute = 0;
    if (C(k) == u'点' || C(k) == u'时') {
        ++k;
        if (At(k, u"钟")) ++k;
        if (C(k) == u'半') {
            minute = 30;
            ++k;
        } else if (NumberAt(k) && (At(NumberAt(k)->end, u"刻"))) {
            minute = static_cast<int32_t>(NumberAt(k)->value) * 15;
            k = NumberAt(k)->end + 1;
        } else if (const std::optional<Number> m = NumberAt(k); m && m->value < 60) {
            minute = static_cast<int32_t>(m->value);
            k = m->end;
            if (C(k) == u'分') ++k;
        }
    } else if (C(k) == u':' && NumberAt(k + 1) && !h->chinese) {
        const Number m = *NumberAt(k + 1);
        if (m.value >= 60 || m.chinese) return -1;
        minute = static_cast<int32_t>(m.value);
        k = m.end;
    } else {
        return -1;
    }
    end = k;
    return HourWithDayPart(static_cast<int32_t>(h->value), kind) * 60 + minute;
}

// Dates in English: June 2nd, 1979; 2 June 1979; Apr 2, 1979.
bool CPartReader::ReadEnglishDateAt(size_t i) {
    int32_t month = -1;
    for (size_t m = 0; m < ENGLISH_MONTHS.size(); ++m) {
        if (AtLower(i, ENGLISH_MONTHS[m])) month = static_cast<int32_t>(m) + 1;
    }
    if (month < 0 || (i > 0 && IsLatin(t[i - 1]))) return false;
    size_t e = i;
    while (IsLatin(C(e))) ++e;
    if (C(e) == u'.') ++e;
    const auto skip = [&](size_t k) {
        while (C(k) == u' ' || C(k) == u',') ++k;
        return k;
    };
    const auto ordinal = [&](size_t k) {
        for (std::u16string_view s : {u"st"sv, u"nd"sv, u"rd"sv, u"th"sv}) {
            if (AtLower(k, s) && !IsLatin(C(k + 2))) return k + 2;
        }
        return k;
    };
    int32_t day = -1, year = -1;
    size_t begin = i, end = e;
    // Day before the month: 2 June 1979.
    size_t b = i;
    while (b > 0 && t[b - 1] == u' ') --b;
    // the 4th of October: back over "of" and the ordinal's letters
    if (b >= 2 && AtLower(b - 2, u"of") && (b == 2 || t[b - 3] == u' ')) {
        b -= 2;
        while (b > 0 && t[b - 1] == u' ') --b;
    }
    if (b >= 2 && IsLatin(t[b - 1]) && IsLatin(t[b - 2]) && b >= 3 && IsDigit(t[b - 3])) b -= 2;
    size_t digitsBegin = b;
    while (digitsBegin > 0 && IsDigit(t[digitsBegin - 1])) --digitsBegin;
    if (digitsBegin < b && digitsBegin >= 4 && AtLower(digitsBegin - 4, u"the ")) digitsBegin -= 4;
    const size_t dayDigits = IsDigit(C(digitsBegin)) ? digitsBegin : digitsBegin + 4;
    if (digitsBegin < b && NumberAt(dayDigits) && NumberAt(dayDigits)->end - dayDigits <= 2) {
        day = static_cast<int32_t>(NumberAt(dayDigits)->value);
        begin = digitsBegin;
    } else {
        // The day after the month: June 2nd, Apr 2.
        const std::optional<Number> d = NumberAt(skip(e));
        if (!d || d->chinese || d->end - d->begin > 2) return false;
        day = static_cast<int32_t>(d->value);
        end = ordinal(d->end);
    }
    const std::optional<Number> y = NumberAt(skip(end));
    if (y && !y->chinese && y->end - y->begin == 4) {
        year = static_cast<int32_t>(y->value);
        end = y->end;
    } else {
        year = today.year;  // Jan 3rd: the clock's year, as a month and day alone
        reading.fromClock = true;
    }
    const Moment m{year, month, day};
    AddPart(t.substr(begin, end - begin), PartRole::ROLE_DATE, DateValue(year, month, day));
    Replace(begin, end, u" " + GrammarDate(m) + u" ");
    yearWritten = true;
    return true;
}

// half past six, a quarter to seven, six o'clock, with in the evening, afternoon or at night.
void CPartReader::ReadEnglishClock() {
    static constexpr std::array<std::u16string_view, 12> numbers{u"one", u"two", u"three", u"four", u"five", u"six",
                                                                 u"seven", u"eight", u"nine", u"ten", u"eleven", u"twelve"};
    const auto hourAt = [&](size_t k, size_t& end) {
        while (C(k) == u' ') ++k;
        for (size_t n = numbers.size(); n-- > 0;) {
            if (AtLower(k, numbers[n]) && !IsLatin(C(k + numbers[n].size()))) {
                end = k + numbers[n].size();
                return static_cast<int32_t>(n) + 1;
            }
        }
        if (const std::optional<Number> d = NumberAt(k); d && !d->chinese && d->value >= 1 && d->value <= 12) {
            end = d->end;
            return static_cast<int32_t>(d->value);
        }
        return -1;
    };
    for (size_t i = 0; i < t.size(); ++i) {
        if (i > 0 && IsLatin(t[i - 1])) continue;
        size_t start = i, end = 0;
        int32_t hour = -1, minute = 0;
        if (AtLower(i, u"a quarter") || AtLower(i, u"quarter") || AtLower(i, u"half")) {
            const size_t word = AtLower(i, u"a quarter") ? 9 : AtLower(i, u"quarter") ? 7 : 4;
            size_t k = i + word;
            while (C(k) == u' ') ++k;
            const bool past = AtLower(k, u"past"), to = AtLower(k, u"to");
            if (!past && !to) continue;
            hour = hourAt(k + (past ? 4 : 2), end);
            if (hour < 0) continue;
            minute = word == 4 ? 30 : 15;
            if (to) minute = -minute;
        } else {
            hour = hourAt(i, end);
            if (hour < 0 || IsDigit(C(i)) || !AtLower(end, u" o'clock")) continue;
            end += 8;
        }
        bool pm = false;
        for (std::u16string_view w : {u"evening"sv, u"afternoon"sv, u"at night"sv, u"tonight"sv}) {
            for (size_t k = 0; k < t.size(); ++k) pm = pm || AtLower(k, w);
        }
        const int32_t minutes = ((hour % 12 + (pm ? 12 : 0)) * 60 + minute + MINUTES_PER_DAY) % MINUTES_PER_DAY;
        AddPart(t.substr(start, end - start), PartRole::ROLE_TIME, ClockText(minutes));
        Replace(start, end, GrammarTime(minutes));
        return;
    }
}

void CPartReader::ReadEnglishDates() {
    for (size_t i = 0; i < t.size(); ++i) {
        if (IsLatin(t[i]) && (i == 0 || !IsLatin(t[i - 1])) && ReadEnglishDateAt(i)) return;
    }
}

// 11/23/1986: the month first when the second number is above 12; both 12 or less is
// ambiguous. 1986/11/23 stays for the grammar.
void CPartReader::ReadSlashDates() {
    for (size_t i = 0; i < t.size(); ++i) {
        const std::optional<Number> a = NumberAt(i);
        if (!a || a->chinese) continue;
        if (a->end - a->begin > 2 || C(a->end) != u'/' || (i > 0 && (IsDigit(t[i - 1]) || t[i - 1] == u'/'))) {
            i = a->end;
            continue;
        }
        const std::optional<Number> b = NumberAt(a->end + 1);
        if (!b || b->chinese || b->end - b->begin > 2) return;
        if (C(b->end) != u'/') {
            // 3/5 without a year: which is the month is not written
            if (a->value <= 12 && b->value <= 31 && !IsDigit(C(b->end)) && C(b->end) != u'.')
                Refuse(u"无法确定“" + t.substr(i, b->end - i) + u"”是几月几日，也没有年份");
            return;
        }
        const std::optional<Number> c = NumberAt(b->end + 1);
        if (!c || c->chinese) return;
        if (c->end - c->begin == 2) {
            Refuse(u"无法确定“" + t.substr(i, c->end - i) + u"”的年、月、日");
            return;
        }
        if (c->end - c->begin != 4) return;
        int32_t month = static_cast<int32_t>(a->value), day = static_cast<int32_t>(b->value);
        if (month <= 12 && day <= 12 && month != day) {
            Refuse(u"无法确定“" + t.substr(i, c->end - i) + u"”是月/日还是日/月");
            return;
        }
        if (month > 12) std::swap(month, day);
        const Moment m{static_cast<int32_t>(c->value), month, day};
        AddPart(t.substr(i, c->end - i), PartRole::ROLE_DATE, DateValue(m.year, m.month, m.day));
        Replace(i, c->end, u" " + GrammarDate(m) + u" ");
        yearWritten = true;
        return;
    }
}

// am and pm after a clock time, also after 分 or a space (7点05分pm, 8:30 PM); 12 am is
// midnight.
void CPartReader::ReadLatinHalfDays() {
    for (size_t i = 0; i < t.size(); ++i) {
        if (!(AtLower(i, u"am") || AtLower(i, u"pm") || AtLower(i, u"a.m.") || AtLower(i, u"p.m.")) ||
            (i > 0 && IsLatin(t[i - 1])))
            continue;
        const bool pm = LowerAscii(t[i]) == u'p';
        const size_t wordEnd = i + (C(i + 1) == u'.' ? 4 : 2);
        if (IsLatin(C(wordEnd))) continue;
        // pm 11:20: the word before its clock
        size_t ahead = wordEnd;
        while (C(ahead) == u' ') ++ahead;
        size_t before = i;
        while (before > 0 && t[before - 1] == u' ') --before;
        const bool clockBefore = before > 0 && (IsDigit(t[before - 1]) || t[before - 1] == u'分');
        if (const std::optional<Number> h = NumberAt(ahead); h && !h->chinese && !clockBefore) {
            size_t end = 0;
            const int32_t clock = ClockAt(ahead, end, -1);
            if (clock >= 0 && clock / 60 >= 1 && clock / 60 <= 12) {
                const int32_t minutes = (clock / 60 % 12 + (pm ? 12 : 0)) * 60 + clock % 60;
                AddPart(t.substr(i, end - i), PartRole::ROLE_TIME, ClockText(minutes));
                Replace(i, end, GrammarTime(minutes));
                return;
            }
        }
        // The clock before: back over spaces and 分 to its digits.
        size_t k = i;
        while (k > 0 && (t[k - 1] == u' ' || t[k - 1] == u'分')) --k;
        size_t start = k;
        while (start > 0 && (IsDigit(t[start - 1]) || t[start - 1] == u':' || t[start - 1] == u'点' ||
                             t[start - 1] == u'时' || t[start - 1] == u'.'))
            --start;
        while (start < k && !IsDigit(t[start])) ++start;
        size_t end = 0;
        std::u16string clock = t.substr(start, k - start);
        for (char16_t& c : clock) {
            if (c == u'.') c = u':';
        }
        const std::u16string saved = t;
        t = clock;
        int32_t minutes = ClockAt(0, end, -1);
        t = saved;
        if (minutes < 0 || minutes / 60 > 12 || minutes / 60 == 0) {
            if (NumberAt(start) && start == k) continue;
            // a lone hour: 5am, 8 PM
            const std::optional<Number> h = NumberAt(start);
            if (!h || h->end != k || h->value > 12 || h->value == 0) continue;
            minutes = static_cast<int32_t>(h->value) * 60;
        }
        int32_t hour = minutes / 60 % 12 + (pm ? 12 : 0);
        minutes = hour * 60 + minutes % 60;
        AddPart(t.substr(start, wordEnd - start), PartRole::ROLE_TIME, ClockText(minutes));
        Replace(start, wordEnd, GrammarTime(minutes));
        return;
    }
}

// 19880315 0745, 200107041920, 时间0930; after a lunar word 19370129 is a lunar date.
void CPartReader::ReadCompactDigits() {
    for (size_t i = 0; i < t.size(); ++i) {
        const std::optional<Number> n = NumberAt(i);
        if (!n || n->chinese) continue;
        const size_t digits = n->end - n->begin;
        if ((i > 0 && (IsDigit(t[i - 1]))) || IsLatin(C(n->end))) {
            i = n->end;
            continue;
        }
        if (digits == 8 || digits == 12) {
            const int64_t v = digits == 12 ? n->value / 10000 : n->value;
            Moment m{static_cast<int32_t>(v / 10000), static_cast<int32_t>(v / 100 % 100), static_cast<int32_t>(v % 100)};
            if (m.month < 1 || m.month > 12 || m.day < 1 || m.day > 31 || m.year < 1000) return;
            int32_t minutes = -1;
            size_t end = n->end;
            if (digits == 12) {
                minutes = static_cast<int32_t>(n->value % 10000 / 100 * 60 + n->value % 100);
            } else {
                size_t k = end;
                while (C(k) == u' ' || C(k) == u'-' || C(k) == u'T' || C(k) == u':') ++k;
                if (At(k, u"时间") || At(k, u"时辰")) k += 2;
                while (C(k) == u' ' || C(k) == u':') ++k;
                const std::optional<Number> time = NumberAt(k);
                if (time && !time->chinese && time->end - time->begin == 4 && !IsDigit(C(time->end)) &&
                    C(time->end) != u':') {
                    minutes = static_cast<int32_t>(time->value / 100 * 60 + time->value % 100);
                    end = time->end;
                }
            }
            if (minutes >= MINUTES_PER_DAY || (minutes >= 0 && minutes % 60 >= 60)) return;
            const bool lunar = t.find(u"农历") != NPOS || t.find(u"阴历") != NPOS || t.find(u"旧历") != NPOS;
            if (!lunar && minutes < 0) return;  // the grammar reads 19921203 as it is
            m.lunar = false;  // the calendar word stays in the line
            AddPart(t.substr(i, end - i), PartRole::ROLE_DATE, DateValue(m.year, m.month, m.day));
            std::u16string with = u" " + GrammarDate(m);
            if (minutes >= 0) with += GrammarTime(minutes);
            Replace(i, end, with + u" ");
            yearWritten = true;
            return;
        }
        size_t label = i;
        while (label > 0 && (t[label - 1] == u' ' || t[label - 1] == u':')) --label;
        const bool clockLabel = label >= 2 && (At(label - 2, u"时间") || At(label - 2, u"时辰"));
        const char16_t next = C(n->end);
        const bool dateNext = next == u'年' || next == u'-' || next == u'/' || next == u'.' || next == u'月';
        if (digits == 4 && n->value % 100 < 60 && n->value / 100 < 24 && clockLabel && !dateNext) {
            const int32_t minutes = static_cast<int32_t>(n->value / 100 * 60 + n->value % 100);
            AddPart(t.substr(i, digits), PartRole::ROLE_TIME, ClockText(minutes));
            Replace(i, n->end, GrammarTime(minutes));
            return;
        }
        i = n->end;
    }
}

// 9点差10分 (8:50), 差一刻四点 (3:45), 子初 子正, 午时三刻, 一更 … 五更, 零点08分, 凌晨12点30.
void CPartReader::ReadClockPhrases() {
    for (size_t i = 0; i < t.size(); ++i) {
        size_t dpEnd = i;
        const int32_t kind = DayPartAt(i, dpEnd);
        size_t k = kind >= 0 ? dpEnd : i;
        // 差N分M点, 差一刻M点
        if (C(k) == u'差') {
            const std::optional<Number> q = NumberAt(k + 1);
            if (q) {
                int32_t before = -1;
                size_t e = q->end;
                if (C(e) == u'刻') before = static_cast<int32_t>(q->value) * 15, ++e;
                else if (C(e) == u'分') before = static_cast<int32_t>(q->value), ++e;
                size_t hourEnd = 0;
                const int32_t at = ClockAt(e, hourEnd, kind);
                if (before >= 0 && at >= 0) {
                    const int32_t minutes = (at - before + MINUTES_PER_DAY) % MINUTES_PER_DAY;
                    AddPart(t.substr(i, hourEnd - i), PartRole::ROLE_TIME, ClockText(minutes));
                    Replace(i, hourEnd, GrammarTime(minutes));
                    continue;
                }
            }
        }
        const std::optional<Number> h = NumberAt(k);
        if (h && kind == 1 && At(i, u"中午") && (h->value == 10 || h->value == 11) &&
            (C(h->end) == u'点' || C(h->end) == u'时')) {
            Replace(i, i + 2, u"上午");  // 中午11点 is before noon, not 23:00
        }
        if (h && (C(h->end) == u'点' || C(h->end) == u'时')) {
            size_t e = h->end + 1;
            if (At(e, u"钟")) ++e;
            if (C(e) == u'差') {
                const std::optional<Number> q = NumberAt(e + 1);
                if (q && (C(q->end) == u'分' || C(q->end) == u'刻') && h->value <= 24) {
                    const int32_t before = static_cast<int32_t>(q->value) * (C(q->end) == u'刻' ? 15 : 1);
                    const int32_t at = HourWithDayPart(static_cast<int32_t>(h->value), kind) * 60;
                    const int32_t minutes = (at - before + MINUTES_PER_DAY) % MINUTES_PER_DAY;
                    size_t end = q->end + 1;
                    if (At(end, u"钟")) ++end;
                    AddPart(t.substr(i, end - i), PartRole::ROLE_TIME, ClockText(minutes));
                    Replace(i, end, GrammarTime(minutes));
                    continue;
                }
            }
            // 零点08分, 凌晨12点30: hour 0
            const bool zero = h->value == 0 && h->chinese && h->end == h->begin + 1;  // 零点, 〇点
            const bool smallTwelve = kind == 3 && h->value == 12;
            if (zero || smallTwelve) {
                size_t end = 0;
                int32_t minutes = ClockAt(k, end, kind);
                if (minutes >= 0) {
                    minutes %= 60;
                    AddPart(t.substr(i, end - i), PartRole::ROLE_TIME, ClockText(minutes));
                    Replace(i, end, GrammarTime(minutes));
                    continue;
                }
            }
        }
        // A double hour with 初, 正 or N刻: 子初 23:00, 子正 00:00, 午时三刻 11:45.
        if (IsEarthlyBranchChar(C(i)) && (i == 0 || !IsIdeograph(t[i - 1]) || IsDigit(t[i - 1]) || t[i - 1] == u'日' ||
                                          t[i - 1] == u'号' || IsNumeralUnit(t[i - 1]) || kind >= 0)) {
            const int32_t branch = EarthlyBranchIndex(C(i));
            const int32_t start = ((branch * 2 + 23) % 24) * 60;
            size_t e = i + 1;
            if (C(e) == u'时') ++e;
            int32_t minutes = -1;
            if (C(e) == u'初') minutes = start, ++e;
            else if (C(e) == u'正') minutes = (start + 60) % MINUTES_PER_DAY, ++e;
            if (const std::optional<Number> q = NumberAt(e); q && C(q->end) == u'刻' && q->value <= 8) {
                minutes = ((minutes < 0 ? start : minutes) + static_cast<int32_t>(q->value) * 15) % MINUTES_PER_DAY;
                e = q->end + 1;
            }
            if (minutes >= 0) {
                AddPart(t.substr(i, e - i), PartRole::ROLE_BRANCH_HOUR, ClockText(minutes));
                Replace(i, e, GrammarTime(minutes));
                continue;
            }
        }
        // The night watches: 一更 19:00 … 五更 03:00.
        if (const std::optional<Number> w = NumberAt(i); w && w->chinese && C(w->end) == u'更' && w->value >= 1 &&
                                                         w->value <= 5) {
            const int32_t minutes = (19 * 60 + static_cast<int32_t>(w->value - 1) * 120) % MINUTES_PER_DAY;
            size_t e = w->end + 1;
            if (C(e) == u'天') ++e;
            AddPart(t.substr(i, e - i), PartRole::ROLE_TIME, ClockText(minutes));
            Replace(i, e, GrammarTime(minutes));
            continue;
        }
    }
}

// The range t[begin, end) across double hours, from start (minutes of the day) for minutes:
// the grammar reads its start, and the query lists every chart of the window.
void CPartReader::Window(size_t begin, size_t end, int32_t start, int32_t minutes) {
    const std::u16string text = t.substr(begin, end - begin);
    const int32_t stop = start + minutes - 1;  // the last whole minute
    AddPart(text, PartRole::ROLE_RANGE,
            ClockText(start) + u"~" + (stop >= MINUTES_PER_DAY ? u"次日" : u"") + ClockText(stop % MINUTES_PER_DAY));
    reading.window = text;
    reading.windowMinutes = minutes;
    Replace(begin, end, GrammarTime(start));
}

// 1992年12月3日晚上 with no time after it: the evening of that date, 18:00 to 23:59, a window.
void CPartReader::ReadEveningAlone() {
    if (!reading.window.empty() || !reading.range.empty()) return;
    const size_t at = t.find(u"晚上");
    if (at == NPOS || t.find(u'年') > at) return;
    size_t b = at;
    while (b > 0 && t[b - 1] == u' ') --b;
    if (b == 0 || (t[b - 1] != u'日' && t[b - 1] != u'号')) return;
    for (size_t i = at + 2; i < t.size(); ++i) {
        if (IsDigit(t[i]) || IsNumeralUnit(t[i]) || t[i] == u'点' || t[i] == u'时' || t[i] == u':') return;
    }
    Window(at, at + 2, 18 * 60, 6 * 60);
}

// 早上9-11点之间, 6点到8点, 9点至11点: two times of one birth. Inside one double hour the chart
// is the start's; across double hours the query lists the window's charts.
void CPartReader::ReadRanges() {
    // 五点多, 8点多: some minute of that hour, always inside one double hour.
    for (std::u16string_view w : {u"点多"sv, u"时多"sv}) {
        const size_t at = t.find(w);
        if (at == NPOS || at == 0 || !(IsDigit(t[at - 1]) || IsNumeralUnit(t[at - 1]))) continue;
        size_t b = at;
        while (b > 0 && (IsDigit(t[b - 1]) || IsNumeralUnit(t[b - 1]))) --b;
        for (const DayPartWord& d : DAY_PART_WORDS) {
            if (d.word.size() == 2 && b >= 2 && At(b - 2, d.word)) {
                b -= 2;
                break;
            }
        }
        const std::u16string text = t.substr(b, at + w.size() - b);
        AddPart(text, PartRole::ROLE_RANGE, u"整个钟头");
        reading.range = text;
        return;
    }
    for (size_t i = 0; i < t.size(); ++i) {
        size_t dpEnd = i;
        const int32_t kind = DayPartAt(i, dpEnd);
        const size_t k = kind >= 0 ? dpEnd : i;
        const std::optional<Number> a = NumberAt(k);
        if (!a || (k > 0 && (IsDigit(t[k - 1]) || IsNumeralUnit(t[k - 1])))) continue;
        if (a->chinese && a->end == a->begin + 2 && C(a->end) == u'点' && ChineseDigitValue(t[a->begin]) > 0 &&
            ChineseDigitValue(t[a->begin + 1]) == ChineseDigitValue(t[a->begin]) + 1 && ChineseDigitValue(t[a->begin]) < 10) {
            // 三四点: the two hours written together, from the first to the second
            size_t end = a->end + 1;
            if (At(end, u"钟")) ++end;
            const int32_t start = HourWithDayPart(ChineseDigitValue(t[a->begin]), kind) * 60;
            const auto hourOf = [](int32_t m) { return (m / 60 + 1) / 2 % 12; };
            const std::u16string text = t.substr(i, end - i);
            if (hourOf(start) != hourOf(start + 119)) {
                Window(i, end, start, 120);
                return;
            }
            AddPart(text, PartRole::ROLE_RANGE, ClockText(start) + u"~" + ClockText(start + 60));
            reading.range = text;
            Replace(i, end, GrammarTime(start));
            return;
        }
        size_t e = a->end;
        int32_t first = -1;
        if (C(e) == u'点' || C(e) == u'时') {
            size_t end = 0;
            first = ClockAt(k, end, kind);
            e = end;
        } else if (C(e) == u':') {
            size_t end = 0;
            first = ClockAt(k, end, kind);
            e = end;
        } else if (a->value <= 24) {
            first = HourWithDayPart(static_cast<int32_t>(a->value), kind) * 60;
        }
        if (first < 0) continue;
        size_t sep = e;
        if (C(sep) == u'-' || C(sep) == u'~' || C(sep) == u'～' || C(sep) == u'到' || C(sep) == u'至' || C(sep) == u'—')
            ++sep;
        else if (a->chinese && a->end == a->begin + 1 && NumberAt(e) && NumberAt(e)->end == e + 1 &&
                 NumberAt(e)->value == a->value + 1 && (C(e + 1) == u'点')) {
            // 三四点: the two hours written together, from the first to the second
            size_t end = e + 2;
            if (At(end, u"钟")) ++end;
            const int32_t start = HourWithDayPart(static_cast<int32_t>(a->value), kind) * 60;
            const int32_t stop = start + 60;
            const auto hourOf = [](int32_t m) { return (m / 60 + 1) / 2 % 12; };
            const std::u16string text = t.substr(i, end - i);
            if (hourOf(start) != hourOf(stop - 1) || hourOf(start) != hourOf(stop + 59)) {
                Window(i, end, start, 120);
                return;
            }
            AddPart(text, PartRole::ROLE_RANGE, ClockText(start) + u"~" + ClockText(stop));
            reading.range = text;
            Replace(i, end, GrammarTime(start));
            return;
        } else {
            continue;
        }
        size_t dp2End = sep;
        const int32_t kind2 = DayPartAt(sep, dp2End);
        const std::optional<Number> b = NumberAt(dp2End);
        if (!b) continue;
        size_t end = 0;
        int32_t second = -1;
        if (C(b->end) == u'点' || C(b->end) == u'时' || C(b->end) == u':') {
            second = ClockAt(dp2End, end, kind2 >= 0 ? kind2 : kind);
        }
        // A range needs a time unit on at least one side (9-11点, 9点到11点).
        if (second < 0 || (C(a->end) != u'点' && C(a->end) != u'时' && C(a->end) != u':' && C(b->end) != u'点' &&
                           C(b->end) != u'时'))
            continue;
        if (C(a->end) != u'点' && C(a->end) != u'时' && C(a->end) != u':' && kind < 0 && second >= 12 * 60 &&
            first < 12 * 60 && first + 12 * 60 <= second)
            first += 12 * 60;  // 下午 on the end only: 3-5点 is read with the start
        for (std::u16string_view w : {u"之间"sv, u"左右"sv, u"期间"sv}) {
            if (At(end, w)) end += w.size();
        }
        const std::u16string text = t.substr(i, end - i);
        // The double hour of a minute: 子 from 23:00.
        const auto doubleHour = [](int32_t m) { return (m / 60 + 1) / 2 % 12; };
        if (second == first) {
            AddPart(text, PartRole::ROLE_RANGE, u"跨两个时辰");
            Refuse(u"时间跨两个时辰：" + text);
            return;
        }
        // An end before the start runs past midnight: 晚上11点到12点 ends at 24:00 (12 on the
        // evening's clock), 23点到1点 at 01:00 of the next day.
        int32_t span = second - first;
        if (second < first) span = second + 12 * 60 > first ? second + 12 * 60 - first : second + MINUTES_PER_DAY - first;
        if (span > 120 || doubleHour(first) != doubleHour((first + span - 1) % MINUTES_PER_DAY)) {
            Window(i, end, first, span);
            return;
        }
        AddPart(text, PartRole::ROLE_RANGE, ClockText(first) + u"~" + ClockText((first + span) % MINUTES_PER_DAY));
        reading.range = text;
        Replace(i, end, GrammarTime(first));
        return;
    }
}

// A day-part word with punctuation or words before its time (，，下午七点十分, 时辰是下午五点)
// applies to the next time: it is written right before it.
void CPartReader::SeparateDayParts() {
    for (size_t i = 0; i < t.size(); ++i) {
        size_t end = i;
        const int32_t kind = DayPartAt(i, end);
        if (kind < 0) continue;
        // 晚 of 比姐姐晚 and 早 alone are no day part unless a time follows at once
        const bool single = end - i == 1;
        size_t k = end;
        size_t ignored = 0;
        while (k < t.size() && !IsDigit(t[k]) && !IsNumeralUnit(t[k]) && k - end < 8 && DayPartAt(k, ignored) < 0) {
            if (IsEarthlyBranchChar(t[k]) && C(k + 1) == u'时') break;
            ++k;
        }
        if (k >= t.size() || single) {
            i = end - 1;
            continue;
        }
        size_t clockEnd = 0;
        if (ClockAt(k, clockEnd, kind) < 0) {
            i = end - 1;
            continue;
        }
        const bool before = i > 0 && !IsLatin(t[i - 1]) && !IsDigit(t[i - 1]) && t[i - 1] != u' ' && t[i - 1] != u'日' &&
                            t[i - 1] != u'号' && !IsNumeralUnit(t[i - 1]);
        const std::u16string word = t.substr(i, end - i);
        // Move the word next to its time: the text between stays before it.
        const std::u16string between = t.substr(end, k - end);
        if (between.find_first_not_of(u" ") == NPOS && !before) {
            i = end - 1;
            continue;
        }
        Replace(i, k, u" " + between + u" " + word);
        i = i + between.size() + word.size() + 1;
    }
}

// A calendar word after the date or in brackets (1985年6月6日（农历）) is the date's calendar.
void CPartReader::MoveCalendarWord() {
    for (std::u16string_view w : {u"农历"sv, u"阴历"sv, u"旧历"sv}) {
        const size_t i = t.find(w);
        if (i == NPOS) continue;
        const size_t year = t.find(u'年');
        const size_t month = t.find(u'月');
        const size_t firstDate = std::min(year, month);
        if (firstDate == NPOS || firstDate > i) return;
        size_t begin = i, end = i + w.size();
        if (begin > 0 && (t[begin - 1] == u'（' || t[begin - 1] == u'(' || t[begin - 1] == u'[')) --begin;
        if (C(end) == u'）' || C(end) == u')' || C(end) == u']') ++end;
        AddPart(std::u16string(w), PartRole::ROLE_CALENDAR, u"农历");
        Replace(begin, end, u" ");
        Replace(0, 0, std::u16string(w));
        return;
    }
}

// A year written after the month and day (阴历十月初三下午5点生的，1987年) opens the date.
void CPartReader::MoveYearAfterDate() {
    const size_t month = t.find(u'月');
    if (month == NPOS) return;
    for (size_t i = month; i < t.size(); ++i) {
        const std::optional<Number> n = NumberAt(i);
        if (!n) continue;
        if (C(n->end) == u'年' && n->end - n->begin == 4) {
            const std::u16string year = t.substr(n->begin, n->end + 1 - n->begin);
            // 1977年腊月 after 腊月初八: the month said again goes with its year
            size_t yearEnd = n->end + 1;
            if (C(yearEnd + 1) == u'月' && C(yearEnd) != u'\0' && t.find(t.substr(yearEnd, 2)) < n->begin) yearEnd += 2;
            Replace(n->begin, yearEnd, u" ");
            // before the month's number
            size_t at = month;
            while (at > 0 && (IsDigit(t[at - 1]) || IsNumeralUnit(t[at - 1]) || t[at - 1] == u'闰' ||
                              t[at - 1] == u'腊' || t[at - 1] == u'正' || t[at - 1] == u'冬'))
                --at;
            Replace(at, at, year);
            return;
        }
        i = n->end;
    }
}

// A time written before the date (早上6点40分，2021年4月9日) is moved after it.
void CPartReader::MoveTimeBeforeDate() {
    size_t year = NPOS;
    for (size_t i = 0; i < t.size(); ++i) {
        const std::optional<Number> n = NumberAt(i);
        if (n && (C(n->end) == u'年' || (n->end - n->begin == 4 && (C(n->end) == u'-' || C(n->end) == u'/' ||
                                                                   C(n->end) == u'.')))) {
            year = i;
            break;
        }
        if (n) i = n->end;
    }
    if (year == NPOS) return;
    for (size_t i = 0; i < year; ++i) {
        size_t dpEnd = i;
        const int32_t kind = DayPartAt(i, dpEnd);
        const size_t k = kind >= 0 ? dpEnd : i;
        size_t end = 0;
        const int32_t minutes = ClockAt(k, end, kind);
        if (minutes < 0 || end > year) continue;
        if (k > 0 && (IsDigit(t[k - 1]) || IsNumeralUnit(t[k - 1]))) continue;
        // find the end of the date: the last date unit after the year
        size_t dateEnd = year;
        for (size_t j = year; j < t.size(); ++j) {
            if (t[j] == u'日' || t[j] == u'号' || IsDigit(t[j]) || t[j] == u'年' || t[j] == u'月' || t[j] == u'-' ||
                t[j] == u'/' || t[j] == u'.' || IsNumeralUnit(t[j]) || t[j] == u'闰' || t[j] == u'腊' || t[j] == u'正')
                dateEnd = j + 1;
            else
                break;
        }
        AddPart(t.substr(i, end - i), PartRole::ROLE_TIME, ClockText(minutes));
        const std::u16string date = t.substr(year, dateEnd - year);
        Replace(year, dateEnd, GrammarTime(minutes));
        Replace(i, end, u" " + date + u" ");
        return;
    }
}

// A month and day with a time (12月3日19点) fall in the clock's year, as a month and day alone.
void CPartReader::AddYearToMonthDay() {
    if (yearWritten || t.find(u'年') != NPOS) return;
    const size_t month = t.find(u'月');
    if (month == NPOS) return;
    for (size_t i = 0; i < t.size(); ++i) {
        const std::optional<Number> n = NumberAt(i);
        if (n && !n->chinese && n->end - n->begin >= 3) return;  // a year of its own
        if (n) i = n->end;
    }
    size_t at = month;
    while (at > 0 && (IsDigit(t[at - 1]) || IsNumeralUnit(t[at - 1]) || t[at - 1] == u'闰' || t[at - 1] == u'腊' ||
                      t[at - 1] == u'正' || t[at - 1] == u'冬'))
        --at;
    if (at == month) return;
    // Only where a time follows the day; a month and day alone the grammar reads already.
    bool time = false;
    for (size_t i = month; i < t.size(); ++i) {
        if (t[i] == u'点' || t[i] == u'时' || t[i] == u':' || t[i] == u'分') time = true;
    }
    if (!time) return;
    const std::u16string year = Decimal(today.year) + u"年";
    AddPart(u"", PartRole::ROLE_DATE, u"今年（" + Decimal(today.year) + u"）");
    Replace(at, at, year);
}

// Every number left must be a piece of the moment: a number with a unit of the date or the
// time, or among the separators of one; the first that is not is named. A line with a time
// and no date is refused as such.
void CPartReader::CheckNumbers() {
    bool dateSeen = false, timeSeen = false;
    size_t plain = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const std::optional<Number> n = NumberAt(i);
        if (!n) {
            if (t[i] == u'年' || t[i] == u'月' || t[i] == u'日' || t[i] == u'号') dateSeen = true;
            continue;
        }
        const char16_t after = C(n->end);
        const char16_t before = i > 0 ? t[i - 1] : u'\0';
        if (after == u'年' || after == u'月' || after == u'日' || after == u'号' || after == u'-' || after == u'/' ||
            before == u'-' || before == u'/' || (after == u'.' && IsDigit(C(n->end + 1))) ||
            (before == u'.' && i > 1 && IsDigit(t[i - 2])) || before == u'月' || before == u'年' || before == u'闰' ||
            n->end - n->begin >= 8) {
            dateSeen = true;
        } else if (after == u'点' || after == u'时' || after == u':' || after == u'分' || after == u'秒' ||
                   before == u':' || before == u'点' || before == u'时' || after == u'刻') {
            timeSeen = true;
        } else if (!n->chinese) {
            ++plain;
        }
        i = n->end - 1;
    }
    if (plain >= 2) dateSeen = true;  // 1992 12 3 19:00
    if (timeSeen && !dateSeen && !reading.rewritten) return;
    if (timeSeen && !dateSeen) Refuse(u"只有时间，没有日期");
}

// （周四）, 星期四, 礼拜天: a check of the date.
void CPartReader::ReadWeekday() {
    for (std::u16string_view w : {u"星期"sv, u"礼拜"sv, u"周"sv}) {
        for (size_t i = t.find(w); i != NPOS; i = t.find(w, i + 1)) {
            static constexpr std::u16string_view days = u"一二三四五六日天";
            const size_t d = days.find(C(i + w.size()));
            if (d == NPOS || (w == u"周" && i > 0 && (t[i - 1] == u'上' || t[i - 1] == u'下' || t[i - 1] == u'这'))) continue;
            if (i > 0 && (IsDigit(t[i - 1]) || IsNumeralUnit(t[i - 1]))) continue;  // 38周: weeks
            reading.weekday = d >= 6 ? 7 : static_cast<int32_t>(d) + 1;
            size_t b = i, e = i + w.size() + 1;
            if (b > 0 && (t[b - 1] == u'（' || t[b - 1] == u'(')) --b;
            if (C(e) == u'）' || C(e) == u')') ++e;
            AddPart(t.substr(i, w.size() + 1), PartRole::ROLE_DATE, u"核对（星期）");
            Replace(b, e, u" ");
            return;
        }
    }
}

// A lunar month and day written after a solar date (1990年5月3日 农历四月初九) check that date.
void CPartReader::ReadSecondCalendar() {
    size_t solarDay = NPOS;
    for (size_t i = 0; i < t.size(); ++i) {
        const std::optional<Number> n = NumberAt(i);
        if (n && !n->chinese && (C(n->end) == u'日' || C(n->end) == u'号')) {
            solarDay = n->end + 1;
            break;
        }
        if (n) i = n->end - 1;
    }
    if (solarDay == NPOS) return;
    // the date before must be solar: no lunar word before it
    for (std::u16string_view w : {u"农历"sv, u"阴历"sv, u"旧历"sv}) {
        const size_t before = t.find(w);
        if (before != NPOS && before < solarDay) return;
    }
    for (std::u16string_view w : {u"农历"sv, u"阴历"sv, u"旧历"sv}) {
        const size_t i = t.find(w, solarDay);
        if (i == NPOS) continue;
        size_t k = i + w.size();
        while (C(k) == u' ' || C(k) == u'是' || C(k) == u':') ++k;
        bool leap = false;
        if (C(k) == u'闰' || C(k) == u'润') leap = true, ++k;
        int32_t month = -1;
        if (C(k) == u'正' || C(k) == u'冬' || C(k) == u'腊') {
            month = C(k) == u'正' ? 1 : C(k) == u'冬' ? 11 : 12;
            ++k;
        } else if (const std::optional<Number> m = NumberAt(k)) {
            month = static_cast<int32_t>(m->value);
            k = m->end;
        }
        if (month < 1 || C(k) != u'月') {
            // 阴历不记得了: a remark without a date; （农历） is the calendar of the date before
            if (At(k, u"不") || At(k, u"忘")) {
                AddPart(std::u16string(w), PartRole::ROLE_CALENDAR, u"不用（没有日期）");
                Replace(i, i + w.size(), u"  ");
            }
            return;
        }
        const std::optional<Number> d = NumberAt(k + 1);
        if (!d) return;
        size_t end = d->end;
        if (C(end) == u'日' || C(end) == u'号') ++end;
        reading.lunarMonth = month;
        reading.lunarDay = static_cast<int32_t>(d->value);
        reading.lunarLeap = leap;
        AddPart(t.substr(i, end - i), PartRole::ROLE_DATE, u"核对（农历）");
        Replace(i, end, u" ");
        return;
    }
}

// A double hour after punctuation or a label (；时辰：未时) is the hour of the date before it.
void CPartReader::ReadBranchAfterPunctuation() {
    for (size_t i = 1; i + 1 < t.size(); ++i) {
        if (!IsEarthlyBranchChar(t[i]) || t[i + 1] != u'时') continue;
        size_t b = i;
        while (b > 0 && (t[b - 1] == u' ' || t[b - 1] == u':' || t[b - 1] == u'；' || t[b - 1] == u'，' ||
                         t[b - 1] == u',' || t[b - 1] == u';' || t[b - 1] == u'是'))
            --b;
        if (b == i || b == 0) continue;
        const std::u16string_view before = std::u16string_view(t).substr(0, b);
        // After a clock time (23:30出生，子时) the double hour is a check of it.
        int32_t clock = -1;
        for (size_t k = 0; k < b && clock < 0; ++k) {
            size_t end = 0;
            if (IsDigit(t[k]) && (k == 0 || !IsDigit(t[k - 1]))) clock = C(NumberAt(k)->end) == u':' ? ClockAt(k, end, -1) : -1;
        }
        if (clock >= 0) {
            const int32_t branch = EarthlyBranchIndex(t[i]);
            if ((clock / 60 + 1) / 2 % 12 != branch) {
                Refuse(u"时间与时辰对不上：" + t.substr(i, 2));
                return;
            }
            AddPart(t.substr(i, 2), PartRole::ROLE_BRANCH_HOUR, u"核对（时辰）");
            Replace(i, i + 2, u"  ");
            continue;
        }
        const size_t month = before.rfind(u'月');
        const bool lunarDay = month != NPOS && month + 1 < before.size() && IsNumeralUnit(before[month + 1]);
        if (before.find(u'日') == NPOS && before.find(u'号') == NPOS && before.find(u'-') == NPOS && !lunarDay) continue;
        const int32_t branch = EarthlyBranchIndex(t[i]);
        const int32_t hour = std::max(0, 2 * branch - 1);  // as the grammar: 子 00, 丑 01, 寅 03
        AddPart(t.substr(i, 2), PartRole::ROLE_BRANCH_HOUR, ClockText(hour * 60));
        Replace(i, i + 2, GrammarTime(hour * 60));
    }
}

// A year of an event (我们1999年认识的) is not the birth's.
void CPartReader::CheckYearEvent() {
    for (std::u16string_view w : {u"年认识"sv, u"年结婚"sv, u"年毕业"sv, u"年参加工作"sv, u"年离婚"sv}) {
        const size_t i = t.find(w);
        if (i == NPOS) continue;
        size_t b = i;
        while (b > 0 && IsDigit(t[b - 1])) --b;
        Refuse(u"无法确定“" + t.substr(b, i + 1 - b) + u"”是不是出生年份");
        return;
    }
    for (std::u16string_view w : {u"预产期"sv, u"预计"sv, u"打算"sv, u"计划"sv, u"明天"sv, u"后天"sv}) {
        if (t.find(w) != NPOS) {
            Refuse(u"还没有出生：" + std::u16string(w));
            return;
        }
    }
}

LineReading CPartReader::Read() {
    Normalize();
    CloseSpaces();
    // The scans for English words and for ranges run only on lines that can hold them.
    const bool latin = std::any_of(t.begin(), t.end(), IsLatin);
    const bool rangeWords = t.find_first_of(u"-~～到至—多") != NPOS ||
                            [&] {
                                for (size_t i = 2; i < t.size(); ++i) {
                                    if ((t[i] == u'点' || t[i] == u'时') && IsNumeralUnit(t[i - 1]) && IsNumeralUnit(t[i - 2]))
                                        return true;
                                }
                                return false;
                            }();
    if (latin || t.find(u'晌') != NPOS || t.find(u"午后") != NPOS || t.find(u"半天") != NPOS) ReadPinyinAndWords();
    ReadRemarks();
    ReadQuantities();
    ReadRelativeYears();
    ReadShortYears();
    ReadFestivals();
    ReadGender();
    CutCorrection();
    ReadUnknownHour();
    ReadZodiac();
    ReadRelativeDays();
    if (latin) {
        ReadEnglishDates();
        ReadEnglishClock();
    }
    ReadSlashDates();
    if (latin) ReadLatinHalfDays();
    ReadCompactDigits();
    BlankLabels();
    ReadWeekday();
    ReadSecondCalendar();
    CutSecondBirth();
    CheckYearEvent();
    ReadBranchAfterPunctuation();
    ReadDoubts();
    SplitLunarDayHour();
    ReadClockPhrases();
    if (rangeWords) ReadRanges();
    if (t.find(u"晚上") != NPOS) ReadEveningAlone();
    ReadChineseMinutes();
    SeparateDayParts();
    MoveCalendarWord();
    MoveYearAfterDate();
    MoveTimeBeforeDate();
    AddYearToMonthDay();
    CheckNumbers();
    CheckTimes();
    const bool fourDigits = [&] {
        for (size_t i = 0; i < t.size(); ++i) {
            const std::optional<Number> n = NumberAt(i);
            if (n && !n->chinese && n->end - n->begin >= 4) return true;
            if (n) i = n->end - 1;
        }
        return false;
    }();
    if (zodiac >= 0 && t.find(u'年') == NPOS && !yearWritten && !fourDigits) Refuse(u"生肖不能确定年份：属" + std::u16string(1, u"鼠牛虎兔龙蛇马羊猴鸡狗猪"[zodiac]));
    if (reading.rewritten) reading.grammarText = t;
    return std::move(reading);
}

}  // namespace

const char* PartRoleName(PartRole role) {
    switch (role) {
        case PartRole::ROLE_DATE: return "date";
        case PartRole::ROLE_TIME: return "time";
        case PartRole::ROLE_CALENDAR: return "calendar";
        case PartRole::ROLE_DAY_PART: return "day_part";
        case PartRole::ROLE_BRANCH_HOUR: return "branch_hour";
        case PartRole::ROLE_FESTIVAL: return "festival";
        case PartRole::ROLE_GENDER: return "gender";
        case PartRole::ROLE_QUANTITY: return "quantity";
        case PartRole::ROLE_RANGE: return "range";
        case PartRole::ROLE_UNKNOWN_HOUR: return "unknown_hour";
        case PartRole::ROLE_ZODIAC: return "zodiac";
    }
    return "unknown";
}

std::u16string CheckMoment(const LineReading& reading, DateTimeValue moment, DateTimeValue now) {
    if (reading.weekday < 0 && reading.lunarMonth < 0 && reading.age < 0 && !reading.fromClock)
        return {};  // nothing to check: most lines
    const std::optional<DateTimeFieldSet> f = DateTimeFields(moment);
    if (!f) return {};
    if (reading.fromClock && moment.value > now.value) return u"出生时间在现在之后";
    const std::optional<LunarDate> l = SolarToLunar(f->year, f->month, f->day);
    if (reading.lunarMonth > 0 && l &&
        (l->month != reading.lunarMonth || l->day != reading.lunarDay || l->leap != reading.lunarLeap)) {
        return u"公历与农历对不上：公历" + Decimal(f->year) + u"年" + Decimal(f->month) + u"月" + Decimal(f->day) +
               u"日是农历" + (l->leap ? std::u16string(u"闰") : std::u16string()) + Decimal(l->month) + u"月" + Decimal(l->day) + u"日";
    }
    if (reading.age >= 0) {
        // Whole years at the clock; an age counted the traditional way may be one or two more.
        const std::optional<DateTimeFieldSet> n = DateTimeFields(now);
        if (n) {
            int32_t years = n->year - f->year;
            if (n->month < f->month || (n->month == f->month && n->day < f->day)) --years;
            if (reading.age < years || reading.age > years + 2)
                return u"年龄与出生日期对不上：" + Decimal(reading.age) + u"岁";
        }
    }
    if (reading.weekday > 0) {
        // Day 0 (1899-12-30) was a Saturday, weekday 6.
        const int64_t day = static_cast<int64_t>(moment.value);
        const int32_t weekday = static_cast<int32_t>((day + 5) % 7) + 1;
        if (weekday != reading.weekday) return u"星期与日期对不上";
    }
    return {};
}

std::u16string ZodiacMismatch(const LineReading& reading, DateTimeValue moment, bool lunar) {
    if (reading.zodiac < 0) return {};
    const std::optional<DateTimeFieldSet> f = DateTimeFields(moment);
    if (!f) return {};
    // The animal's year begins at 立春 for a solar date, at the lunar new year for a lunar one.
    int32_t year = f->year;
    if (lunar) {
        if (const std::optional<LunarDate> l = SolarToLunar(f->year, f->month, f->day)) year = l->year;
    } else if (moment.value < SolarTermMoment(f->year, 3).value) {
        --year;
    }
    const int32_t animal = static_cast<int32_t>(((year - 4) % 12 + 12) % 12);
    static constexpr std::u16string_view animals = u"鼠牛虎兔龙蛇马羊猴鸡狗猪";
    if (animal == reading.zodiac) return {};
    return Decimal(year) + u"年属" + std::u16string(1, animals[animal]) + u"，不属" +
           std::u16string(1, animals[reading.zodiac]);
}

std::u16string NameMissingDate(const std::u16string& line) {
    size_t first = NPOS, last = NPOS;
    bool year = false, month = false, day = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char16_t c = line[i];
        const char16_t next = i + 1 < line.size() ? line[i + 1] : u'\0';
        const bool unit = c == u'年' || c == u'月' || c == u'日' || c == u'号';
        // A numeral counts next to a unit of the date (张三 is a name); a digit always.
        const bool numeral = IsNumeralUnit(c) && (month || next == u'年' || next == u'月' || IsNumeralUnit(next));
        const bool number = IsDigit(c) || (c >= u'０' && c <= u'９') || numeral;
        if (!number && !unit) continue;
        if (first == NPOS) first = i;
        last = i;
        year = year || c == u'年';
        day = day || c == u'日' || c == u'号' || (month && number);
        month = month || c == u'月';
    }
    if (first == NPOS) return {};
    const std::u16string written = line.substr(first, last + 1 - first);
    if (year && month && day) return u"没有这一天：" + written;
    if (year || month || day) return u"日期不完整：" + written;
    return u"无法确定“" + written + u"”是不是日期";
}

namespace {

// Ideographs some word of the part reading begins with or holds; a name made of others is plain.
constexpr std::u16string_view PLAIN_WORD_UNITS =
        u"儿子闺千公主小棉袄孩宝妻婆丈夫老母亲妈父爸爷奶外姥媳婿哥弟姐妹孙先生士乾坤造命太妇娃胖丫头俺我他她侄"
        u"评打体重身长高头围电话手机床房病间年龄微信编孕胎第岁斤两克厘米周天室个钟周星期礼拜"
        u"春节元宵龙抬端午七夕中秋阳腊除夕大三十旦情人劳动童国庆圣诞平安奥运会开幕香港澳门回归母父"
        u"立雨水惊蛰分清明谷夏满芒种暑处白露寒霜降冬雪小"
        u"今昨前去上本这周礼拜"
        u"凌晨清早拂晓晚傍黄昏夜深半午后晌"
        u"差更刻初正"
        u"到至或者还是要么就可能记不清确定忘详知道"
        u"属不对说错更"
        u"出日期时间辰八字"
        u"预计划明认识结婚毕业离现居住在";

bool IsStemChar(char16_t c) { return std::u16string_view(u"甲乙丙丁戊己庚辛壬癸").find(c) != NPOS; }

// Unit classes of the plain-line test and LineUnitKinds, one table over the BMP built once.
constexpr uint8_t CLASS_NUMERAL = 1;   // IsNumeralUnit or 〇
constexpr uint8_t CLASS_WORD = 2;      // an ideograph of a word of the part reading
constexpr uint8_t CLASS_BRACKET = 4;   // an opening bracket
constexpr uint8_t CLASS_PLACE = 8;     // 在 现 居 住 工
constexpr uint8_t CLASS_BRANCH = 16;   // an earthly branch
constexpr uint8_t CLASS_STEM = 32;     // a heavenly stem
constexpr uint8_t CLASS_UNIT = 64;     // 年月日号点时分秒
constexpr uint8_t CLASS_CALENDAR = 128;  // 农历阴公阳

const std::vector<uint8_t>& UnitClasses(std::u16string_view words) {
    static const std::vector<uint8_t> classes = [&] {
        std::vector<uint8_t> table(0x10000, 0);
        // Numerals, branches and stems are all ideographs or 〇, none below U+3000: the
        // tests are not run on the units below (a start-up's cost otherwise).
        for (char32_t c = 0x3000; c < 0x10000; ++c) {
            const auto u = static_cast<char16_t>(c);
            if (IsNumeralUnit(u) || u == u'〇') table[c] |= CLASS_NUMERAL;
            if (IsEarthlyBranchChar(u)) table[c] |= CLASS_BRANCH;
            if (IsStemChar(u)) table[c] |= CLASS_STEM;
        }
        for (char16_t w : words) table[w] |= CLASS_WORD;
        for (char16_t b : std::u16string_view(u"（(【[「『")) table[b] |= CLASS_BRACKET;
        for (char16_t p : std::u16string_view(u"在现居住工")) table[p] |= CLASS_PLACE;
        for (char16_t u : std::u16string_view(u"年月日号点时分秒")) table[u] |= CLASS_UNIT;
        for (char16_t u : std::u16string_view(u"农历阴公阳")) table[u] |= CLASS_CALENDAR;
        return table;
    }();
    return classes;
}

// What the plain-line test found beyond what the grammar reads right by itself, in the two
// shapes whose reading is known without the part reading: a two-digit year after the clock's
// own (47年 in 2027, the 1900s) in a line of digits, units and one gender word, and the label
// 日期 in a line with no other unit of a date or a time (no date at all: the reading only
// blanks the label). NPOS where the line holds none.
struct PlainShape {
    size_t shortYear = NPOS;  // the year's first digit
    size_t label = NPOS;      // the 日 of 日期
    size_t gender = NPOS;     // the 男 or 女
};

// True for a line made only of what the grammar reads right by itself, which the part reading
// then leaves as typed without looking further: digits, spaces, the units of a date and a time,
// at most one 男 or 女, a calendar word before the date, 下午 between the day and its hour, a
// double hour after the day, stem-branch names, numerals of a date, and any other ideograph
// that no word of the part reading holds (a name). Also true for a line of one of the shapes of
// PlainShape, which shape then gives. Most lines are such lines; the test is one pass with no
// allocation.
bool IsPlainLine(const std::u16string& line, DateTimeValue now, PlainShape& shape) {
    static constexpr std::u16string_view words = PLAIN_WORD_UNITS;
    const std::vector<uint8_t>& classes = UnitClasses(words);
    int32_t genders = 0;
    bool dateUnitSeen = false, yearSeen = false, clockSeen = false, calendarSeen = false;
    // Only digits, spaces, units, 男 女, - and :, besides the label and 不是 before it; whether a
    // unit was seen.
    bool simple = true, unitSeen = false;
    size_t longestDigits = 0, runs8 = 0, digitRuns = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const char16_t c = line[i];
        const char16_t prev = i > 0 ? line[i - 1] : u'\0';
        const char16_t next = i + 1 < line.size() ? line[i + 1] : u'\0';
        if (IsDigit(c)) {
            size_t k = i;
            while (k < line.size() && IsDigit(line[k])) ++k;
            longestDigits = std::max(longestDigits, k - i);
            ++digitRuns;
            if (k - i >= 8) ++runs8;
            if (k - i >= 4 && k - i != 8) yearSeen = true;
            // a two-digit year after the clock's own (47年 in 2027) is read as the 1900s
            if (k - i == 2 && k < line.size() && line[k] == u'年') {
                const int32_t year = (line[i] - u'0') * 10 + (line[i + 1] - u'0');
                if (year > YearOfClock(now) % 100 && year <= 50) {
                    if (digitRuns != 1) return false;  // the year first (3月4日 27年 is reordered)
                    shape.shortYear = i;
                }
            }
            i = k - 1;
            continue;
        }
        if (c == u' ') continue;
        if (c == u'日' && next == u'期' && shape.label == NPOS) {
            shape.label = i;  // a label: only in a line with no date (see below)
            ++i;
            continue;
        }
        if (c == u'不' && next == u'是' && std::u16string_view(line).substr(i + 2, 2) == u"日期") {
            ++i;  // 不是日期
            continue;
        }
        if (c != u'男' && c != u'女' && !(classes[c] & CLASS_UNIT) && c != u'-' && c != u':') simple = false;
        if (c == u'出' && next == u'生' && i + 2 < line.size() && line[i + 2] == u'于') {
            i += 2;  // 出生于, before a place
            continue;
        }
        if ((c == u'腊' || c == u'正' || c == u'冬') && next == u'月') continue;
        if (c == u'初' && IsChineseNumeralChar(next)) continue;
        if (c == u'-' || c == u':') {
            if (!IsDigit(prev) || !IsDigit(next)) return false;
            if (c == u':') clockSeen = true;
            // 9-11点 is a range
            size_t k = i + 1;
            while (k < line.size() && IsDigit(line[k])) ++k;
            if (c == u'-' && k < line.size() && (line[k] == u'点' || line[k] == u'时')) return false;
            continue;
        }
        const uint8_t kind = classes[c];
        if (kind & CLASS_UNIT) {
            unitSeen = true;
            if (c == u'日' && next == u'期') return false;  // a second label
            if (c == u'时' && (next == u'间' || next == u'辰')) return false;
            if (c == u'年' || c == u'月') dateUnitSeen = true;
            if (c == u'年') yearSeen = true;
            if (c == u'点' || c == u'时' || c == u'分') clockSeen = true;
            continue;
        }
        if (c == u'男' || c == u'女') {
            if (++genders > 1 || IsIdeograph(next) || (IsIdeograph(prev) && prev != u'日')) return false;
            shape.gender = i;
            continue;
        }
        if (kind & CLASS_CALENDAR) {
            if (dateUnitSeen) return false;  // a calendar word after the date
            calendarSeen = true;
            if (!((c == u'历' && (prev == u'农' || prev == u'阴' || prev == u'公' || prev == u'阳')) ||
                  (next == u'历')))
                return false;
            continue;
        }
        if (c == u'下' && next == u'午' && prev == u'日' && i + 2 < line.size() && IsDigit(line[i + 2])) {
            ++i;
            continue;
        }
        if (kind & CLASS_BRANCH) {
            // a double hour after the day (3日申时), a pillar's branch after its stem
            if (classes[prev] & CLASS_STEM) continue;
            if (next == u'时' && (prev == u'日' || prev == u'号' || IsNumeralUnit(prev))) continue;
            return false;
        }
        if (kind & CLASS_STEM) continue;
        if (kind & CLASS_NUMERAL) {
            // a numeral of a date; one before a clock unit (三点, 三更, 五六点) or after one is not
            size_t k = i;
            while (k < line.size() && (classes[line[k]] & CLASS_NUMERAL)) ++k;
            const char16_t after = k < line.size() ? line[k] : u'\0';
            if (after == u'年' && k - i == 2) return false;  // 四七年: a two-unit year
            if (after == u'点' || after == u'时' || after == u'更' || after == u'刻' || after == u'分' || prev == u'点')
                return false;
            i = k - 1;
            continue;
        }
        if (IsIdeograph(c) && !(kind & CLASS_WORD)) continue;  // a name
        return false;
    }
    if (shape.shortYear != NPOS) {
        if (!simple || shape.label != NPOS) return false;
        // The part reading closes up a date written with spaces (27年 2月 24日).
        for (size_t k = shape.shortYear; k < line.size() && line[k] != u'日' && line[k] != u'号'; ++k)
            if (line[k] == u' ') return false;
    }
    // A label in a line with a unit, a gender word, any other word or more than one number may
    // open a date the part reading reads.
    if (shape.label != NPOS && (unitSeen || !simple || genders > 0 || digitRuns > 1)) return false;
    // A month and day with a time and no year; compact digits with a time or a lunar word.
    if (clockSeen && !yearSeen && longestDigits < 8) return false;
    if (longestDigits == 12 || runs8 > 1 || (longestDigits == 8 && (calendarSeen || clockSeen))) return false;
    if (longestDigits == 8 && line.find_first_of(u" ") != NPOS) {
        // 19880315 0745: a second number after the compact date
        const size_t space = line.find(u' ', line.find_first_of(u"0123456789"));
        if (space != NPOS && line.find_first_of(u"0123456789", space) != NPOS) return false;
    }
    return true;
}

}  // namespace

std::u16string PlaceSearchText(const std::u16string& line, bool (*opensPlace)(char16_t, char16_t)) {
    std::u16string text;
    const auto blank = [&](size_t begin, size_t end) {
        if (text.empty()) text = line;
        for (size_t k = begin; k < end; ++k) text[k] = u' ';
    };
    static constexpr std::u16string_view opening = u"（(【[「『", closing = u"）)】]」』";
    static constexpr std::u16string_view units = u"年月日号点时分秒";
    const std::vector<uint8_t>& classes = UnitClasses(PLAIN_WORD_UNITS);
    for (size_t i = 0; i < line.size(); ++i) {
        const uint8_t unitClass = classes[line[i]];
        if ((unitClass & (CLASS_BRACKET | CLASS_NUMERAL)) == 0) continue;
        if (const size_t kind = (unitClass & CLASS_BRACKET) ? opening.find(line[i]) : NPOS; kind != NPOS) {
            const size_t close = line.find(closing[kind], i + 1);
            if (close == NPOS) continue;
            blank(i + 1, close);
            i = close;
            continue;
        }
        size_t end = i;
        while (end < line.size() && (classes[line[end]] & CLASS_NUMERAL)) ++end;
        // Blanked only where a place's name could open inside it (二七 of 二〇二七年).
        if (end < line.size() && units.find(line[end]) != NPOS) {
            bool opens = false;
            for (size_t k = i; k + 1 < end + 1 && k + 1 < line.size() && !opens; ++k) opens = opensPlace(line[k], line[k + 1]);
            if (opens) blank(i, end);
        }
        i = end - 1;
    }
    return text;
}

void CompleteLineParts(std::vector<LinePart>& parts, const std::u16string& line, DateTimeValue moment, bool lunar) {
    const std::optional<DateTimeFieldSet> f = DateTimeFields(moment);
    if (!f || line.size() > LINE_PARTS_MAX_UNITS) return;
    const auto covered = [&](size_t begin, size_t end) {
        for (const LinePart& p : parts) {
            const size_t at = p.text.empty() ? NPOS : line.find(p.text);
            if (at != NPOS && at < end && begin < at + p.text.size()) return true;
        }
        return false;
    };
    static constexpr std::u16string_view dateUnits = u"年月日号-/.闰初廿卅正腊冬";
    static constexpr std::u16string_view timeUnits = u"点时分秒:刻半";
    bool dateFound = false, timeFound = false;
    std::vector<LinePart> found;
    for (size_t i = 0; i < line.size();) {
        const auto inRun = [&](char16_t c) {
            return IsDigit(c) || IsNumeralUnit(c) || c == u'〇' || dateUnits.find(c) != NPOS || timeUnits.find(c) != NPOS;
        };
        if (!inRun(line[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < line.size() && inRun(line[end])) ++end;
        const std::u16string_view run = std::u16string_view(line).substr(i, end - i);
        const bool digits = std::any_of(run.begin(), run.end(), [](char16_t c) { return IsDigit(c) || IsNumeralUnit(c); });
        if (digits && !covered(i, end)) {
            // a run may hold the date and then the time (1992年12月3日19点30分)
            size_t split = run.size();
            for (size_t k = 0; k < run.size(); ++k) {
                if (run[k] == u'日' || run[k] == u'号') {
                    split = k + 1;
                    break;
                }
            }
            const bool hasTime = run.find_first_of(u"点时:") != NPOS;
            const bool hasDate = run.find_first_of(u"年月日号-/") != NPOS || run.size() >= 8;
            if (hasDate && !dateFound) {
                const size_t dateEnd = hasTime && split < run.size() ? split : run.size();
                found.push_back({std::u16string(run.substr(0, dateEnd)), PartRole::ROLE_DATE,
                                 lunar ? u"日期（农历）" : u"日期（公历）"});
                dateFound = true;
                if (hasTime && dateEnd < run.size() && !timeFound) {
                    found.push_back({std::u16string(run.substr(dateEnd)), PartRole::ROLE_TIME,
                                     ClockText(f->hour * 60 + f->minute)});
                    timeFound = true;
                }
            } else if (hasTime && !timeFound) {
                // with the day part written before it (晚上7点)
                size_t begin = i;
                for (const DayPartWord& w : DAY_PART_WORDS) {
                    if (w.word.size() == 2 && begin >= 2 && line.compare(begin - 2, 2, w.word) == 0) {
                        begin -= 2;
                        break;
                    }
                }
                found.push_back({line.substr(begin, end - begin), PartRole::ROLE_TIME, ClockText(f->hour * 60 + f->minute)});
                timeFound = true;
            }
        }
        i = end;
    }
    parts.insert(parts.begin(), found.begin(), found.end());
    // In the order of the line; a part it does not show (the clock's year) goes last.
    std::stable_sort(parts.begin(), parts.end(), [&](const LinePart& a, const LinePart& b) {
        return (a.text.empty() ? NPOS : line.find(a.text)) < (b.text.empty() ? NPOS : line.find(b.text));
    });
}

uint32_t LineUnitKinds(std::u16string_view line) {
    const std::vector<uint8_t>& classes = UnitClasses(PLAIN_WORD_UNITS);
    uint8_t seen = 0;
    for (char16_t c : line) seen |= classes[c];
    return ((seen & CLASS_BRACKET) ? LINE_HAS_BRACKET : 0u) | ((seen & CLASS_NUMERAL) ? LINE_HAS_NUMERAL : 0u) |
           ((seen & CLASS_PLACE) ? LINE_HAS_PLACE_WORD : 0u);
}

namespace {

// The part reading of a line of one of the shapes of PlainShape, as CPartReader gives it: the
// short year written out (1947年) and the gender word taken from the grammar's text, or the
// label blanked.
LineReading ReadPlainShape(const std::u16string& line, const PlainShape& shape) {
    LineReading reading;
    reading.rewritten = true;
    reading.grammarText = line;
    if (shape.label != NPOS) {
        reading.grammarText.replace(shape.label, 2, u"  ");
        return reading;
    }
    const std::u16string year = line.substr(shape.shortYear, 3);
    if (shape.gender != NPOS) {
        const char16_t word = line[shape.gender];
        reading.gender = word == u'女' ? Gender::GENDER_FEMALE : Gender::GENDER_MALE;
        reading.grammarText[shape.gender] = u' ';
    }
    // The date first, wherever the gender word stands.
    reading.parts.push_back({year, PartRole::ROLE_DATE, u"19" + year});
    if (shape.gender != NPOS) {
        const std::u16string word(1, line[shape.gender]);
        reading.parts.push_back({word, PartRole::ROLE_GENDER, word});
    }
    reading.grammarText.insert(shape.shortYear, u"19");
    return reading;
}

}  // namespace

LineReading ReadLineParts(const std::u16string& line, DateTimeValue now) {
    if (line.size() > LINE_PARTS_MAX_UNITS) return {};
    PlainShape shape;
    if (IsPlainLine(line, now, shape)) {
        if (shape.shortYear == NPOS && shape.label == NPOS) return {};
        return ReadPlainShape(line, shape);
    }
    return CPartReader(line, now).Read();
}

LineReading ReadLinePartsInFull(const std::u16string& line, DateTimeValue now) {
    if (line.size() > LINE_PARTS_MAX_UNITS) return {};
    return CPartReader(line, now).Read();
}

}  // namespace tavrin
