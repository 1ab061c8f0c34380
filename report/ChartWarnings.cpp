// Each warning casts the chart of the other reading (the other side of the term or the
// boundary, the other school, the other pass, the other term source) and names the pillars
// that differ, so the alternatives follow the chart's own rules and are never recomputed here.
#include "report/ChartWarnings.h"

#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "base/Utf.h"
#include "chart/TermSource.h"

namespace tavrin {
namespace {

using namespace std::string_view_literals;

constexpr double MINUTES_PER_DAY = 1440.0;
constexpr int32_t MINUTES_PER_HOUR = 60;
// The 子 hour runs from 23:00 to 01:00; the chart's day begins with it.
constexpr int32_t LATE_ZI_HOUR = 23;

const DateSpanValue ONE_MINUTE = SpanFromParts(0.0, 0.0, 1.0, 0.0);
const DateSpanValue MINUS_ONE_MINUTE = SpanFromParts(0.0, 0.0, -1.0, 0.0);
const DateSpanValue ONE_DAY = SpanFromParts(1.0, 0.0, 0.0, 0.0);

double MinutesBetween(DateTimeValue later, DateTimeValue earlier) {
    return DateDifference(later, earlier).value * MINUTES_PER_DAY;
}

std::u16string PillarTextAt(const CBaziChart& chart, PillarPosition pillar) {
    switch (pillar) {
        case PILLAR_YEAR: return chart.YearPillarText();
        case PILLAR_MONTH: return chart.MonthPillarText();
        case PILLAR_DAY: return chart.DayPillarText();
        case PILLAR_HOUR: return chart.HourPillarText();
    }
    return {};
}

std::u16string_view PillarLabel(PillarPosition pillar) {
    switch (pillar) {
        case PILLAR_YEAR: return u"年柱";
        case PILLAR_MONTH: return u"月柱";
        case PILLAR_DAY: return u"日柱";
        case PILLAR_HOUR: return u"时柱";
    }
    return {};
}

// The pillars among positions in which other differs from chart.
std::vector<PillarChoice> Choices(const CBaziChart& chart, const CBaziChart& other,
                                  std::initializer_list<PillarPosition> positions) {
    std::vector<PillarChoice> choices;
    for (const PillarPosition p : positions) {
        std::u16string charted = PillarTextAt(chart, p);
        std::u16string alternative = PillarTextAt(other, p);
        if (charted != alternative) choices.push_back({p, std::move(charted), std::move(alternative)});
    }
    return choices;
}

constexpr std::initializer_list<PillarPosition> ALL_PILLARS = {PILLAR_YEAR, PILLAR_MONTH, PILLAR_DAY,
                                                               PILLAR_HOUR};

// "：年柱庚辰、月柱戊寅，节前则为己卯、丁丑"; nothing without choices.
void AppendChoices(std::u16string& text, const std::vector<PillarChoice>& choices,
                   std::u16string_view otherReading) {
    if (choices.empty()) return;
    text += u'：';
    for (size_t i = 0; i < choices.size(); ++i) {
        if (i > 0) text += u'、';
        text += PillarLabel(choices[i].pillar);
        text += choices[i].charted;
    }
    text += u'，';
    text += otherReading;
    text += u"则为"sv;
    for (size_t i = 0; i < choices.size(); ++i) {
        if (i > 0) text += u'、';
        text += choices[i].other;
    }
}

// A term moment as "2000-02-04 20:35", with ":23" when it has seconds (the table's).
std::u16string TermMomentText(DateTimeValue moment) {
    const std::optional<DateTimeFieldSet> f = DateTimeFields(moment);
    return FormatDateTime(moment, f && f->second != 0 ? "%Y-%m-%d %H:%M:%S" : "%Y-%m-%d %H:%M");
}

std::u16string Decimal(int64_t n) { return Utf8ToUtf16(std::to_string(n)); }

// The day-and-hour time's name in a warning: the true solar time when the chart has one.
// The clock the day and hour pillars read: the true solar time, a zone's standard time when no
// longitude was given (--tz alone, a country alone), or the instant itself (nothing named).
std::u16string_view DayHourClockName(const CBaziChart& chart, const BirthClock& clock) {
    if (chart.DayHourMoment().status == DateTimeStatus::Null) return u""sv;
    return clock.solarTime || !clock.zoneShown ? u"真太阳时"sv : u"当地标准时间"sv;
}

// The distinct boundary terms the birth lies within limitMinutes of, with the birth's side.
struct NearTerm {
    const TermSlot* term;
    bool chartAfter;  // the chart has the birth at or after the term
};

std::vector<NearTerm> TermsNear(const CBaziChart& chart, double limitMinutes) {
    std::vector<NearTerm> near;
    const DateTimeValue birth = WholeMinuteOf(chart.birth);
    for (size_t i = 0; i < chart.boundaryTerms.size(); ++i) {
        const TermSlot& term = chart.boundaryTerms[i];
        if (std::fabs(MinutesBetween(birth, term.moment)) <= limitMinutes) near.push_back({&term, i == 0});
    }
    return near;
}

// A birth on the other side of the term: a minute before or after its moment. The formula's
// moment is cut to the minute and the table's to the second while the month turns at the
// exact value (the formula's, the table's millisecond), so the moment's own minute may lie
// on either side; a minute off it never does, and the month pillar holds for weeks.
DateTimeValue OtherSideOfTerm(const NearTerm& near) {
    return AddSpan(near.term->moment, near.chartAfter ? MINUS_ONE_MINUTE : ONE_MINUTE);
}

void AddJieWarnings(std::vector<ChartWarning>& out, const CBaziChart& chart) {
    for (const NearTerm& near : TermsNear(chart, WARNING_NEAR_MINUTES)) {
        const CBaziChart other(OtherSideOfTerm(near), chart.TermSourceUsed(), chart.DayHourMoment(), chart.ZiHour());
        ChartWarning w{ChartWarningKind::WARNING_NEAR_JIE_TERM, near.term->moment, near.term->name,
                       Choices(chart, other, {PILLAR_YEAR, PILLAR_MONTH}), {}};
        w.text = u"出生在" + w.termName + u"（" + TermMomentText(w.moment) + u"）前后" +
                 Decimal(static_cast<int64_t>(WARNING_NEAR_MINUTES)) + u"分钟内";
        AppendChoices(w.text, w.pillars, near.chartAfter ? u"节前"sv : u"节后"sv);
        out.push_back(std::move(w));
    }
}

// The formula warning names where the precise terms are chosen.
void AddFormulaWarnings(std::vector<ChartWarning>& out, const CBaziChart& chart, SettingsPlace settings) {
    if (chart.TermSourceUsed() != TermSource::TERMS_FORMULA) return;
    const std::vector<NearTerm> near = TermsNear(chart, FORMULA_TERM_ERROR_MINUTES);
    if (near.empty()) return;
    const CBaziChart precise(chart.birth, TermSource::TERMS_PRECISE, chart.DayHourMoment(), chart.ZiHour());
    for (const NearTerm& n : near) {
        ChartWarning w{ChartWarningKind::WARNING_FORMULA_NEAR_TERM, n.term->moment, n.term->name,
                       Choices(chart, precise, {PILLAR_YEAR, PILLAR_MONTH}), {}};
        const std::u16string minutes = Decimal(static_cast<int64_t>(FORMULA_TERM_ERROR_MINUTES));
        w.text = u"出生在" + w.termName + u"（" + TermMomentText(w.moment) + u"）前后" + minutes +
                 u"分钟内，节气公式误差最多24.2分钟" +
                 (settings == SettingsPlace::SETTINGS_WINDOW ? u"，请在“设置”页选“精确节气”核对"
                                                             : u"，请用 --terms precise 核对");
        AppendChoices(w.text, w.pillars, u"精确节气"sv);
        out.push_back(std::move(w));
    }
}

// The double hour's boundary nearest to the day-and-hour time, when within 3 minutes.
void AddHourBoundaryWarning(std::vector<ChartWarning>& out, const CBaziChart& chart, const BirthClock& clock,
                            const DateTimeFieldSet& f) {
    // A solar time counts to its second; the birth's own time counts to the minute.
    const bool solar = chart.DayHourMoment().status != DateTimeStatus::Null;
    const double minuteOfDay = f.hour * MINUTES_PER_HOUR + f.minute + (solar ? f.second / 60.0 : 0.0);  // 0..1439.98
    // Every double hour of the clock, 00:00-02:00 to 22:00-24:00, has one boundary in its
    // middle, the nearest to any moment in it; midnight is none.
    const int32_t hour = 2 * static_cast<int32_t>(minuteOfDay / (2 * MINUTES_PER_HOUR)) + 1;  // 1..23
    const double distance = minuteOfDay - hour * MINUTES_PER_HOUR;  // -60..+60
    if (std::fabs(distance) > WARNING_NEAR_MINUTES) return;
    const DateTimeValue boundary = DateTimeFromFields(f.year, f.month, f.day, hour, 0, 0);
    const bool chartAfter = distance >= 0;
    const DateTimeValue otherTime = chartAfter ? AddSpan(boundary, MINUS_ONE_MINUTE) : boundary;
    const CBaziChart other(chart.birth, chart.TermSourceUsed(), otherTime, chart.ZiHour());
    ChartWarning w{ChartWarningKind::WARNING_NEAR_HOUR_BOUNDARY, boundary, {},
                   Choices(chart, other, {PILLAR_DAY, PILLAR_HOUR}), {}};
    w.text = u"出生在时辰交界（" + std::u16string(DayHourClockName(chart, clock)) + FormatDateTime(boundary, "%H:%M") +
             u"）前后" + Decimal(static_cast<int64_t>(WARNING_NEAR_MINUTES)) + u"分钟内";
    AppendChoices(w.text, w.pillars, chartAfter ? u"交界前"sv : u"交界后"sv);
    out.push_back(std::move(w));
}

// 23:00-24:00: the school of the next day begins the chart's day at 23:00, the others at
// midnight; the warning gives the pillars of the other way of turning the day (for the school
// of the next day that is the split one, whose hour pillar is its own).
void AddLateZiWarning(std::vector<ChartWarning>& out, const CBaziChart& chart, const BirthClock& clock,
                      const DateTimeFieldSet& f) {
    if (f.hour != LATE_ZI_HOUR) return;
    const DateTimeValue midnight = AddSpan(DateTimeFromFields(f.year, f.month, f.day, 0, 0, 0), ONE_DAY);
    const bool turnsAt23 = chart.ZiHour() == ZiHourSchool::ZI_NEXT_DAY;
    const CBaziChart other(chart.birth, chart.TermSourceUsed(), chart.DayHourMoment(),
                           turnsAt23 ? ZiHourSchool::ZI_SPLIT : ZiHourSchool::ZI_NEXT_DAY);
    ChartWarning w{ChartWarningKind::WARNING_LATE_ZI_HOUR, midnight, {},
                   Choices(chart, other, {PILLAR_DAY, PILLAR_HOUR}), {}};
    w.text = u"出生在" + std::u16string(DayHourClockName(chart, clock)) + u"23时至24时，各派子时换日不同，本盘按" +
             (turnsAt23 ? u"23时换日" : u"零时换日");
    AppendChoices(w.text, w.pillars, turnsAt23 ? u"零时换日"sv : u"23时换日"sv);
    out.push_back(std::move(w));
}

// A time the clocks showed twice is charted as its first pass; the second pass lies
// clock.secondPassAfterSeconds later. An hour of summer time's end is named by its hours
// (夏令时结束当天1时至2时), any other repeated time (a zone's change of standard offset) as such.
void AddRepeatedHourWarning(std::vector<ChartWarning>& out, const CBaziChart& chart, const BirthClock& clock) {
    if (clock.summerTime != SummerTimeKind::RepeatedHour || !clock.secondPass.IsValid()) return;
    DateTimeValue dayHour{0.0, DateTimeStatus::Null};
    if (clock.solarTime) {
        dayHour = CorrectToSolarTime(WholeMinuteOf(clock.secondPass), clock.solar.longitudeDegrees).trueSolarTime;
    } else if (clock.zoneShown) {
        dayHour = clock.civil;  // the zone's standard time after the change
    }
    const CBaziChart other(clock.secondPass, chart.TermSourceUsed(), dayHour, chart.ZiHour());
    ChartWarning w{ChartWarningKind::WARNING_REPEATED_HOUR, WholeMinuteOf(clock.secondPass), {},
                   Choices(chart, other, ALL_PILLARS), {}};
    const std::optional<DateTimeFieldSet> f = DateTimeFields(clock.civil);
    const bool summerHour = clock.secondPassAfterSeconds == 3600 && (clock.zone == nullptr || clock.zoneState.summer);
    if (summerHour && f) {
        w.text = u"夏令时结束当天" + Utf8ToUtf16(std::to_string(f->hour)) + u"时至" +
                 Utf8ToUtf16(std::to_string(f->hour + 1)) + u"时出现两次，本盘按第一次（夏令时）";
        AppendChoices(w.text, w.pillars, u"若是第二次（标准时）"sv);
    } else {
        w.text = u"当地时钟拨回，出生时间出现两次，本盘按第一次";
        AppendChoices(w.text, w.pillars, u"若是第二次"sv);
    }
    if (w.pillars.empty()) w.text += u"，第二次四柱相同"sv;
    out.push_back(std::move(w));
}

}  // namespace

std::vector<ChartWarning> FindChartWarnings(const CBaziChart& chart, const BirthClock& clock, SettingsPlace settings) {
    std::vector<ChartWarning> warnings;
    const std::optional<DateTimeFieldSet> dayHour = chart.DayHourFields();
    if (!dayHour) return warnings;
    AddJieWarnings(warnings, chart);
    AddFormulaWarnings(warnings, chart, settings);
    AddHourBoundaryWarning(warnings, chart, clock, *dayHour);
    AddLateZiWarning(warnings, chart, clock, *dayHour);
    AddRepeatedHourWarning(warnings, chart, clock);
    return warnings;
}

ChartWarning CoarsePlaceWarning(std::u16string_view displayName) {
    ChartWarning w;
    w.kind = ChartWarningKind::WARNING_COARSE_PLACE;
    w.moment = DateTimeValue{0.0, DateTimeStatus::Null};
    w.text = u"出生地只写了省份（" + std::u16string(displayName) + u"），未按真太阳时校正，请写到市或县";
    return w;
}

ChartWarning TimeRangeWarning(std::u16string_view range, DateTimeValue start) {
    ChartWarning w;
    w.kind = ChartWarningKind::WARNING_TIME_RANGE;
    w.moment = WholeMinuteOf(start);
    w.text = u"出生时间写的是一段时间（" + std::u16string(range) + u"），按开头" + FormatDateTime(start, "%H:%M") +
             u"排盘，整段都在同一个时辰";
    return w;
}

ChartWarning ZodiacWarning(std::u16string_view mismatch) {
    ChartWarning w;
    w.kind = ChartWarningKind::WARNING_ZODIAC;
    w.moment = DateTimeValue{0.0, DateTimeStatus::Null};
    w.text = u"生肖与年份对不上：" + std::u16string(mismatch) + u"，按写的日期排盘";
    return w;
}

ChartWarning CoarseCountryWarning(std::u16string_view displayName) {
    ChartWarning w = CoarsePlaceWarning(displayName);
    w.text = u"出生地只写了国家（" + std::u16string(displayName) + u"），只按当地时间换算，未按真太阳时校正，请写到城市";
    return w;
}

ChartWarning ZoneRecordWarning(std::u16string_view displayName, const BirthClock& clock) {
    ChartWarning w{ChartWarningKind::WARNING_ZONE_RECORD, WholeMinuteOf(clock.civil), {}, {}, {}};
    w.text = u"1970年以前的时区记录不一定准确，本盘按" +
             (displayName.empty() ? std::u16string(u"该时区") : std::u16string(displayName)) + u"当时的记录";
    const int32_t offset = clock.zoneState.offsetSeconds;
    const int32_t magnitude = offset < 0 ? -offset : offset;
    std::string hours = std::to_string(magnitude / 3600);
    if (magnitude % 3600 != 0) hours += ":" + std::string(magnitude / 60 % 60 < 10 ? "0" : "") + std::to_string(magnitude / 60 % 60);
    w.text += u"（UTC" + std::u16string(offset < 0 ? u"\u2212" : u"+") + Utf8ToUtf16(hours) +
              (clock.zoneState.summer ? u"，夏令时）" : u"）");
    return w;
}

std::optional<ChartWarning> MidnightWordWarning(const CBaziChart& chart, const BirthClock& clock) {
    if (!chart.DayHourFields()) return std::nullopt;
    // The next day's chart: the instant and the day-and-hour time a day on, as the same clock
    // reading of the next day gives them (a summer time that begins or ends between the two
    // days moves the instant by its hour, which no pillar of a double hour's middle feels).
    const DateTimeValue dayHour = chart.DayHourMoment();
    const CBaziChart other(AddSpan(chart.birth, ONE_DAY), chart.TermSourceUsed(),
                           dayHour.status == DateTimeStatus::Null ? dayHour : AddSpan(dayHour, ONE_DAY));
    const DateTimeValue nextDay = AddSpan(clock.civil, ONE_DAY);
    ChartWarning w{ChartWarningKind::WARNING_MIDNIGHT_WORD, WholeMinuteOf(nextDay), {},
                   Choices(chart, other, ALL_PILLARS), {}};
    w.text = u"半夜、午夜后的钟点按所写日期排盘（" + FormatDateTime(clock.civil, "%Y-%m-%d %H:%M") +
             u"），若指当天夜里则为次日（" + FormatDateTime(nextDay, "%Y-%m-%d %H:%M") + u"）";
    AppendChoices(w.text, w.pillars, u"次日"sv);
    return w;
}

std::string_view ChartWarningKindName(ChartWarningKind kind) {
    switch (kind) {
        case ChartWarningKind::WARNING_NEAR_JIE_TERM: return "jie_term";
        case ChartWarningKind::WARNING_FORMULA_NEAR_TERM: return "formula_terms";
        case ChartWarningKind::WARNING_NEAR_HOUR_BOUNDARY: return "hour_boundary";
        case ChartWarningKind::WARNING_LATE_ZI_HOUR: return "late_zi_hour";
        case ChartWarningKind::WARNING_REPEATED_HOUR: return "repeated_hour";
        case ChartWarningKind::WARNING_COARSE_PLACE: return "coarse_place";
        case ChartWarningKind::WARNING_MIDNIGHT_WORD: return "midnight_word";
        case ChartWarningKind::WARNING_TIME_RANGE: return "time_range";
        case ChartWarningKind::WARNING_ZONE_RECORD: return "zone_record";
        case ChartWarningKind::WARNING_ZODIAC: return "zodiac";
    }
    return "unknown";
}

std::string_view PillarPositionName(PillarPosition pillar) {
    switch (pillar) {
        case PILLAR_YEAR: return "year";
        case PILLAR_MONTH: return "month";
        case PILLAR_DAY: return "day";
        case PILLAR_HOUR: return "hour";
    }
    return "unknown";
}

void PrintTo(ChartWarningKind kind, std::ostream* os) { *os << ChartWarningKindName(kind); }

void PrintTo(const ChartWarning& warning, std::ostream* os) {
    *os << ChartWarningKindName(warning.kind) << " at ";
    PrintTo(warning.moment, os);
    for (const PillarChoice& c : warning.pillars)
        *os << ", " << PillarPositionName(c.pillar) << ' ' << Utf16ToUtf8(c.charted) << '/' << Utf16ToUtf8(c.other);
    *os << ": " << Utf16ToUtf8(warning.text);
}

}  // namespace tavrin
