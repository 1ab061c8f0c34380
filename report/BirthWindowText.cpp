/*
 * Turns a computed birth window, or a list of matching moments, into UTF-16 text for the user.
 * ComposeWindowText returns a refusal at once or walks the charts in the order given; both
 * composers write moments through PutMinute, so dates look alike.
 */
#include "report/BirthWindowText.h"

#include <string_view>

#include "base/Utf.h"
#include "chart/Sexagenary.h"

namespace tavrin {
namespace {

using namespace std::string_view_literals;
using namespace std::string_literals;

void PutMinute(std::u16string& out, DateTimeValue v, bool withDate) {
    out += FormatDateTime(v, withDate ? "%Y-%m-%d %H:%M" : "%H:%M");
}

// False also when either value yields no fields, so the end is then formatted with its date.
bool SameDay(DateTimeValue a, DateTimeValue b) {
    const auto f = DateTimeFields(a);
    const auto g = DateTimeFields(b);
    return f && g && f->year == g->year && f->month == g->month && f->day == g->day;
}

}  // namespace

std::u16string HourName(int32_t hourPillar) {
    // Keeps a negative remainder from becoming a huge index below. In range, 58 (壬戌) gives 58 % 12
    // = 10, the branch 戌.
    if (hourPillar < 0 || hourPillar >= SEXAGENARY_CYCLE) return {};
    return {BRANCH_NAMES[static_cast<size_t>(hourPillar % 12)], u'时'};
}

std::u16string ComposeWindowText(DateTimeValue from, DateTimeValue to, const BirthWindow& window) {
    std::u16string out;
    // Each refusal returns before from and to are formatted; only WINDOW_CHARTS goes on.
    switch (window.status) {
    case BirthWindowStatus::WINDOW_NOT_A_WINDOW:
        return u"时间范围不合法(结束早于开始或日期不合法),请重新输入!\r\n"s;
    case BirthWindowStatus::WINDOW_TOO_LONG:
        return u"时间范围超过31天,请缩小范围!\r\n"s;
    case BirthWindowStatus::WINDOW_OUT_OF_RANGE:
        return u"日期超出范围,仅支持1900年1月31日至2050年12月31日之间的日期!\r\n"s;
    case BirthWindowStatus::WINDOW_CHARTS:
        break;
    }
    out += u"时间范围："sv;
    PutMinute(out, from, true);
    out += u'至';
    PutMinute(out, to, true);
    out += u"，共"sv;
    out += Utf8ToUtf16(std::to_string(window.charts.size()));
    out += u"种命盘：\r\n"sv;
    for (const WindowChart& c : window.charts) {
        PutMinute(out, c.from, true);
        out += u'–';
        PutMinute(out, c.to, !SameDay(c.from, c.to));
        out += u' ';
        out += HourName(c.pillars[3]);
        out += u'：';
        for (size_t i = 0; i < c.pillars.size(); ++i) {
            if (i > 0) out += u' ';
            out += PillarText(c.pillars[i]);
        }
        out += u"\r\n"sv;
    }
    return out;
}

std::u16string ComposeAllMatchesText(const std::vector<DateTimeValue>& matches) {
    std::u16string out = u"同样四柱的日期(1900年至2050年,近者在前)："s;
    if (matches.empty()) out += u'无';
    out += u"\r\n"sv;
    // Nothing is sorted here: the caller must pass the latest first for the heading to hold.
    for (const DateTimeValue m : matches) {
        PutMinute(out, m, true);
        out += u"\r\n"sv;
    }
    return out;
}

}  // namespace tavrin
