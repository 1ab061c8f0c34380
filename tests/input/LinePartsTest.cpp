#include <gtest/gtest.h>

#include <string>

#include "base/Utf.h"
#include "input/LineParts.h"
#include "tests/input/InputTestSupport.h"

namespace tavrin {
namespace {

using test::U16;

// A reading as one text, every field in it, for a comparison that names what differs.
std::string Describe(const LineReading& r) {
    std::string text = "refusal [" + Utf16ToUtf8(r.refusal) + "] rewritten " + std::to_string(r.rewritten) +
                       " grammar [" + Utf16ToUtf8(r.grammarText) + "] gender " +
                       std::string(r.gender ? GenderName(*r.gender) : std::string_view("none")) + " range [" + Utf16ToUtf8(r.range) + "]" +
                       " zodiac " + std::to_string(r.zodiac) + " weekday " + std::to_string(r.weekday) +
                       " lunar " + std::to_string(r.lunarMonth) + "/" + std::to_string(r.lunarDay) +
                       (r.lunarLeap ? " leap" : "") + (r.fromClock ? " from clock" : "") + " age " +
                       std::to_string(r.age) + " parts";
    for (const LinePart& p : r.parts)
        text += " [" + Utf16ToUtf8(p.text) + "] " + PartRoleName(p.role) + " " + Utf16ToUtf8(p.value);
    return text;
}

// The lines the one-pass shortcuts read (a two-digit year of the 1900s, a 日期 label in a line
// with no date) and lines next to them that must go to the whole reading: the shortcut gives
// the whole reading's answer, and the grammar's text is the one written here. (A line the
// grammar reads as typed is no row: the whole reading would still take its gender word.)
TEST(ReadLineParts, ShortcutsGiveTheWholeReading) {
    struct Row {
        const char* line;
        const char* grammar;  // the text the grammar reads after a shortcut; nullptr: not one
        const char* note;
    };
    const Row rows[] = {
        {"27年2月24日 女", "1927年2月24日  ", "a year after the clock's own two digits"},
        {"50年1月1日", "1950年1月1日", "the last such year"},
        {"47年2月24日女", "1947年2月24日 ", "gender word right after the day"},
        {"女 27年2月24日", "  1927年2月24日", "gender word first: the date part still comes first"},
        {"27年2月24日 男 3时", "1927年2月24日   3时", "gender word between date and hour"},
        {"27年2月24日 3时 男", "1927年2月24日 3时  ", "hour and then gender"},
        {"27年2月24号 8点30分 女", nullptr, "a time with a short year goes to the whole reading"},
        {"27年", "1927年", "a year alone"},
        {"27年2月30日 女", "1927年2月30日  ", "no such day: the grammar names it"},
        {"3月4日 27年", nullptr, "a year last is put first by the whole reading"},
        {"27年 2月 24日 女", nullptr, "a date with spaces is closed up by the whole reading"},
        {"27年2月24日 女 男", nullptr, "two gender words"},
        {"27年2月24日 下午3点", nullptr, "a day-part word"},
        {"张三 27年2月24日", nullptr, "a name"},
        {"27年2月24日 9-11点", nullptr, "a range"},
        {"不是日期 10619", "不是   10619", "a label in a line with no date"},
        {"日期 123", "   123", "label first"},
        {"日期：123", nullptr, "a colon after the label"},
        {"日期 1990 1 1", nullptr, "a date after the label"},
        {"不是日期 12 女", nullptr, "a gender word after the label"},
        {"不是日期 1990年", nullptr, "a unit after the label"},
        {"张日期 12", nullptr, "a name before the label"},
        {"日期 19900101", nullptr, "compact digits after the label"},
    };
    const DateTimeValue now = DateTimeFromFields(2026, 12, 17, 12, 0, 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.line) + " (" + row.note + ")");
        const LineReading quick = ReadLineParts(U16(row.line), now);
        const LineReading whole = ReadLinePartsInFull(U16(row.line), now);
        EXPECT_EQ(Describe(quick), Describe(whole));
        if (row.grammar != nullptr) {
            EXPECT_EQ(Utf16ToUtf8(quick.grammarText), row.grammar);
        }
    }
}

}  // namespace
}  // namespace tavrin
