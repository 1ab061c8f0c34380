#include "app/QueryArguments.h"

#include <charconv>
#include <cstdint>

#include "base/Utf.h"
#include "place/PlaceLookup.h"

namespace tavrin {
namespace {

// What the options write into.
struct QueryTargets {
    QueryOptions& query;
    std::optional<DateTimeValue>& now;
};

// The decimal value of text[first, first + count), all ASCII digits, or -1.
int32_t ReadDigits(const std::string& text, size_t first, size_t count) {
    int32_t value = 0;
    for (size_t i = first; i < first + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool SetNow(const std::string& value, QueryTargets& targets, std::string& error) {
    targets.now = ParseNowText(value);
    if (!targets.now) {
        error = "--now 的时刻应写作 \"" + std::string(QUERY_NOW_FORMAT) + "\"，收到 \"" + value +
                "\" (--now expects a moment as \"" + std::string(QUERY_NOW_FORMAT) + "\", got \"" + value + "\")";
        return false;
    }
    return true;
}

bool SetTerms(const std::string& value, QueryTargets& targets, std::string& error) {
    const std::optional<TermSource> terms = TermSourceFromName(value);
    if (!terms) {
        error = "--terms 只能是 \"formula\" 或 \"precise\"，收到 \"" + value +
                "\" (--terms expects \"formula\" or \"precise\", got \"" + value + "\")";
        return false;
    }
    targets.query.terms = *terms;
    return true;
}

bool SetPlace(const std::string& value, QueryTargets& targets, std::string& error) {
    const std::u16string name = Utf8ToUtf16(value);
    const PlaceLookupResult found = FindPlace(name);
    if (found.status != PlaceLookupStatus::Found) {
        error = "--place: " + Utf16ToUtf8(PlaceLookupMessage(name, found));
        return false;
    }
    targets.query.place = found.place;
    return true;
}

bool SetZone(const std::string& value, QueryTargets& targets, std::string& error) {
    const ZoneRecord* zone = FindZone(value);
    if (zone == nullptr) {
        error = "--tz: \"" + value + "\" is no time zone of the table (America/New_York, Asia/Kuala_Lumpur, Europe/London)";
        return false;
    }
    targets.query.zone = zone;
    return true;
}

bool SetZiHour(const std::string& value, QueryTargets& targets, std::string& error) {
    const std::optional<ZiHourSchool> school = ZiHourSchoolFromName(value);
    if (!school) {
        error = "--zi-hour 只能是 \"next-day\"、\"same-day\" 或 \"split\"，收到 \"" + value +
                "\" (--zi-hour expects \"next-day\", \"same-day\" or \"split\", got \"" + value + "\")";
        return false;
    }
    targets.query.ziHour = *school;
    return true;
}

// Decimal degrees east, west negative: "104.07", "-75.5", "+120".
bool SetLongitude(const std::string& value, QueryTargets& targets, std::string& error) {
    const char* first = value.data();
    const char* last = first + value.size();
    if (first != last && *first == '+' && first + 1 != last && first[1] != '-') ++first;
    double degrees = 0.0;
    const auto [end, status] = std::from_chars(first, last, degrees, std::chars_format::fixed);
    if (value.empty() || status != std::errc() || end != last || !(degrees >= -180.0 && degrees <= 180.0)) {
        error = "--longitude 应为 -180 至 180 的经度（东经为正，西经为负），收到 \"" + value +
                "\" (--longitude expects degrees east from -180 to 180 (west negative), got \"" + value + "\")";
        return false;
    }
    targets.query.longitude = degrees;
    return true;
}

// The options that take a value; needing says what a missing value should have been.
struct ValueOption {
    std::string_view name;
    std::string needing;
    std::string needingChinese;
    bool (*set)(const std::string& value, QueryTargets& targets, std::string& error);
};

const ValueOption VALUE_OPTIONS[] = {
    {"--now", "a moment as \"" + std::string(QUERY_NOW_FORMAT) + "\"", "时刻 \"" + std::string(QUERY_NOW_FORMAT) + "\"",
     SetNow},
    {"--terms", "\"formula\" or \"precise\"", "\"formula\" 或 \"precise\"", SetTerms},
    {"--place", "a place name such as 四川成都", "地名，如 四川成都", SetPlace},
    {"--longitude", "degrees east from -180 to 180", "-180 至 180 的经度", SetLongitude},
    {"--tz", "a time zone such as America/New_York", "时区，如 America/New_York", SetZone},
    {"--zi-hour", "\"next-day\", \"same-day\" or \"split\"", "\"next-day\"、\"same-day\" 或 \"split\"", SetZiHour},
};

}  // namespace

ValueOptionMatch MatchValueOption(std::string_view name, int argc, const char* const* argv, int& i,
                                  std::string& value) {
    const std::string_view arg = argv[i];
    if (arg == name) {
        if (i + 1 >= argc) return ValueOptionMatch::OPTION_MISSING;
        value = argv[++i];
        return ValueOptionMatch::OPTION_VALUE;
    }
    if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
        value = arg.substr(name.size() + 1);
        return ValueOptionMatch::OPTION_VALUE;
    }
    return ValueOptionMatch::OPTION_OTHER;
}

std::optional<bool> ReadQueryOption(int argc, const char* const* argv, int& i, QueryOptions& query,
                                    std::optional<DateTimeValue>& now, std::string& error) {
    const std::string_view arg = argv[i];
    if (arg == "--china-dst") {
        query.chinaSummerTime = true;
        return true;
    }
    if (arg == "--no-dst") {
        // The settings page's 夏令时：从不: not even a mainland place implies it.
        query.chinaSummerTime = false;
        query.placeSummerTime = false;
        return true;
    }
    if (arg == "--no-line-place") {
        query.linePlace = false;
        return true;
    }
    if (arg == "--warnings") {
        query.warnings = true;
        return true;
    }
    if (arg == "--unknown-hour") {
        query.unknownHour = true;
        return true;
    }
    QueryTargets targets{query, now};
    for (const ValueOption& option : VALUE_OPTIONS) {
        std::string value;
        switch (MatchValueOption(option.name, argc, argv, i, value)) {
            case ValueOptionMatch::OPTION_OTHER:
                continue;
            case ValueOptionMatch::OPTION_MISSING:
                error = std::string(option.name) + " 后面缺少" + option.needingChinese + " (" + std::string(option.name) + " needs " +
                        option.needing + ")";
                return false;
            case ValueOptionMatch::OPTION_VALUE:
                return option.set(value, targets, error);
        }
    }
    return std::nullopt;
}

std::optional<DateTimeValue> ParseNowText(const std::string& text) {
    if (text.size() != QUERY_NOW_FORMAT.size()) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        const char layout = QUERY_NOW_FORMAT[i];
        const bool isField = layout >= 'A' && layout <= 'Z';
        if (!isField && text[i] != layout) return std::nullopt;
    }
    const DateTimeValue now =
        DateTimeFromFields(ReadDigits(text, 0, 4), ReadDigits(text, 5, 2), ReadDigits(text, 8, 2),
                           ReadDigits(text, 11, 2), ReadDigits(text, 14, 2), ReadDigits(text, 17, 2));
    if (!now.IsValid()) return std::nullopt;
    return now;
}

const char* QueryOptionsHelpText() {
    return R"(  --now "YYYY-MM-DD HH:MM:SS"
             以此时刻为当前时间 (两位年份与只有月日的行所用的年份, 干支查找的起始年份,
             以及标出的当前大运)。默认为本机当地时间; 此时刻也按当地时间读, 出生时间则按北京时间读。
             Use this moment as the current time: the year of two-digit years and of
             month-day lines, the year the pillar search starts from, and the luck pillar
             marked as current. Default: the computer's local time; the moment is local time
             too, while birth lines are read as Beijing time.
  --terms formula|precise
             节气时刻的来源。formula (默认): 节气公式, 与星历相差中位数 5.8 分钟, 最多 24 分钟;
             precise: 由星历算出的节气表 (1900-2050, 到毫秒), 1900-2021 年与独立星历相差
             不到 1 秒 (此后 ΔT 为预测, 最多差约 5 秒); 出生与节气按毫秒比较。出生在
             节气前后几分钟内时, 两者的月柱 (立春时还有年柱) 与起运可能不同。
             Where the solar term moments come from. formula (default): the closed
             formula, a median of 5.8 and at most 24 minutes off the ephemeris; precise: a
             table computed from an ephemeris (1900-2050, to the millisecond), within a
             second of an independent one for 1900-2021 (later ΔT is a prediction: up to
             5 s); a birth is compared with it to the millisecond. For a birth a few
             minutes from a jie term the two can give different month pillars (at 立春
             also year pillars) and a different start of luck.
  --place 地名 NAME
             出生地: 中国的省、市或县 (如 四川成都、成都市、辽宁朝阳)。日柱和时柱按当地真太阳时
             排出 (平太阳时 = 北京时间 + (经度 - 120°) × 4 分钟, 再加当日均时差), 年柱、月柱和
             起运仍按北京时间对照节气时刻; 报告在公历一行下写出真太阳时。有歧义的地名列出各处,
             请加上省名或市名。中国大陆的地名同时按 --china-dst 读时间。
             海外的城市或国家 (纽约、"New York"、美国纽约、日本) 按该地时区的当地时间读出生时间
             (含夏令时); 香港、澳门、台湾按各自的时区。只写一个时区的国家只换算时区, 不算真太阳
             时; 有几个时区的国家 (美国) 列出各城市。
             The birthplace: a province, city or county of China (四川成都, 成都市, 辽宁朝阳).
             The day and hour pillars come from its true solar time (mean time = Beijing time
             + (longitude - 120°) x 4 minutes, plus the day's equation of time); the year and
             month pillars and the start of luck stay with Beijing time against the terms. The
             report adds the true solar time under its 公历 line. An ambiguous name lists its
             places: add the province or city. A place in mainland China implies --china-dst.
             A city or country abroad (纽约, "New York", 美国纽约, 日本) reads the time as its
             zone's local time, summer time as the time-zone database records it; Hong Kong,
             Macau and Taiwan by their own zones. A country of one zone sets the clock only
             (no true solar time); one of several (美国) lists its cities.
  --tz 时区 ZONE
             出生时间是该时区的当地时间 (如 America/New_York、Asia/Kuala_Lumpur), 代替地名的
             时区; 不给经度时只换算时区。
             The birth time is the local time of this zone of the time-zone database
             (America/New_York, Asia/Kuala_Lumpur); it stands in for the place's zone. Without
             a place or --longitude it sets the clock only.
  --longitude 经度 DEG
             以此经度 (东经为正、西经为负, -180 至 180) 计算真太阳时; 与 --place 同用时代替该地
             的经度。只给经度不隐含夏令时。
             The longitude for the true solar time, degrees east (west negative), -180 to
             180; with --place it stands in for the place's own. It implies no summer time.
  --china-dst 按中国的夏令时 (1919、1940-1949、1986-1991 年) 读出生时间: 夏令时期间先减 1
             小时 (报告写明 "夏令时：已减1小时"); 开始时跳过的一小时 (如 1988 年 4 月 17 日
             2:00-2:59) 不存在, 给出提示信息; 结束时重复的一小时按第一次 (夏令时) 排盘 (有
             --warnings 时给出提示)。
             Read the birth time as China's clocks with their summer times (1919, 1940-1949,
             1986-1991): inside summer time an hour comes off before anything else (the report
             says so); the hour skipped when one began (1988-04-17 02:00-02:59) never existed
             (a message); the hour repeated when one ended is charted as its first pass
             (--warnings says so).
  --no-dst   从不按夏令时读出生时间, 中国大陆的出生地也不 (设置页的"夏令时：从不"); 与 --china-dst
             同用时以后写的为准。
             Never read the birth time as summer time, not even for a place in mainland
             China (the settings page's 夏令时：从不); with --china-dst the later one holds.
  --no-line-place
             行中写的出生地不校正时间, 也不代替 --place (设置页的"行中地名：关")。
             A birthplace written in the line corrects nothing and does not replace
             --place (the settings page's 行中地名：关).
  --zi-hour next-day|same-day|split
             23 时至 24 时 (子时前半) 出生的日柱与时柱。next-day (默认): 23 时起算次日, 日柱与
             时柱都是次日的; same-day: 日柱与时柱都按当天 (时柱为当天的子时); split: 日柱按当天,
             时柱为次日的子时 (早子时与晚子时之分)。
             How a birth between 23:00 and 24:00 (the first half of the 子 hour) gets its day
             and hour pillars. next-day (default): the day turns at 23:00, both pillars are
             the next day's; same-day: both stay with the calendar day (its own 子 hour);
             split: the calendar day's pillar with the next day's 子 hour.
  --warnings 在报告末尾加一行提示: 出生在节前后 3 分钟内 (给出两种年柱、月柱), 在时辰交界前后
             3 分钟内 (两种时柱), 在 23 时至 24 时 (子时换日各派不同, 两种日柱), 在夏令时重复
             的一小时, 或用节气公式而出生靠近节气 (建议 --terms precise); 海外出生在 1970 年以前
             (时区记录不一定准确), 或出生地只写了国家。
             End the report with a line of warnings: a birth within 3 minutes of a jie term
             (both year and month pillars), within 3 minutes of a double-hour boundary (both
             hour pillars), between 23:00 and 24:00 (the schools of 子时 give two day
             pillars), in summer time's repeated hour, or near a term on formula terms (try
             --terms precise); a birth abroad before 1970 (the zone's record is not vouched
             for), or a country named alone.
  --unknown-hour
             出生时辰不详: 只排年、月、日三柱, 时柱写作 "？"; 起运从出生那天的中午 12 点算起,
             行中写的钟点不用。不给详表 (详表需要时柱)。
             The hour of birth is not known: a three-pillar chart, the hour column "？";
             the start of luck counts from noon of the birth day, and any time the line
             gives is not used. No sheet (it needs the hour pillar).
)";
}

}  // namespace tavrin
