#include "app/cli/CliOptions.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "base/Utf.h"
#include "place/PlaceLookup.h"

namespace tavrin {
namespace {

constexpr std::string_view CLI_NOW_FORMAT = "YYYY-MM-DD HH:MM:SS";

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

bool SetNow(const std::string& value, CliOptions& options, std::string& error) {
    options.now = ParseNowText(value);
    if (!options.now) {
        error = "--now expects a moment as \"" + std::string(CLI_NOW_FORMAT) + "\", got \"" +
                value + "\"";
        return false;
    }
    return true;
}

// Thread counts beyond this gain nothing for a line-by-line workload.
constexpr unsigned CLI_MAX_JOBS = 256;

bool SetJobs(const std::string& value, CliOptions& options, std::string& error) {
    unsigned jobs = 0;
    bool digits = !value.empty() && value.size() <= 3;
    for (const char c : value) {
        digits = digits && c >= '0' && c <= '9';
        if (digits) jobs = jobs * 10 + static_cast<unsigned>(c - '0');
    }
    if (!digits || jobs < 1 || jobs > CLI_MAX_JOBS) {
        error = "--jobs expects a number of threads from 1 to " + std::to_string(CLI_MAX_JOBS) +
                ", got \"" + value + "\"";
        return false;
    }
    options.jobs = jobs;
    return true;
}

bool SetTerms(const std::string& value, CliOptions& options, std::string& error) {
    const std::optional<TermSource> terms = TermSourceFromName(value);
    if (!terms) {
        error = "--terms expects \"formula\" or \"precise\", got \"" + value + "\"";
        return false;
    }
    options.query.terms = *terms;
    return true;
}

bool SetPlace(const std::string& value, CliOptions& options, std::string& error) {
    const std::u16string name = Utf8ToUtf16(value);
    const PlaceLookupResult found = FindPlace(name);
    if (found.status != PlaceLookupStatus::Found) {
        error = "--place: " + Utf16ToUtf8(PlaceLookupMessage(name, found));
        return false;
    }
    options.query.place = found.place;
    return true;
}

// Decimal degrees east, west negative: "104.07", "-75.5", "+120".
bool SetLongitude(const std::string& value, CliOptions& options, std::string& error) {
    const char* first = value.data();
    const char* last = first + value.size();
    if (first != last && *first == '+' && first + 1 != last && first[1] != '-') ++first;
    double degrees = 0.0;
    const auto [end, status] = std::from_chars(first, last, degrees, std::chars_format::fixed);
    if (value.empty() || status != std::errc() || end != last || !(degrees >= -180.0 && degrees <= 180.0)) {
        error = "--longitude expects degrees east from -180 to 180 (west negative), got \"" + value + "\"";
        return false;
    }
    options.query.longitude = degrees;
    return true;
}

// The options that take a value, as "--name VALUE" or "--name=VALUE"; needing says what a
// missing value should have been.
struct ValueOption {
    std::string_view name;
    std::string needing;
    bool (*set)(const std::string& value, CliOptions& options, std::string& error);
};

const ValueOption VALUE_OPTIONS[] = {
    {"--now", "a moment as \"" + std::string(CLI_NOW_FORMAT) + "\"", SetNow},
    {"--jobs", "a number of threads", SetJobs},
    {"--terms", "\"formula\" or \"precise\"", SetTerms},
    {"--place", "a place name such as 四川成都", SetPlace},
    {"--longitude", "degrees east from -180 to 180", SetLongitude},
};

// Reads the value option at argv[i], moving i past its value. Nothing when arg is none of
// them; false with error set when its value is missing or bad.
std::optional<bool> ReadValueOption(const std::string& arg, int argc, const char* const* argv, int& i,
                                    CliOptions& options, std::string& error) {
    for (const ValueOption& option : VALUE_OPTIONS) {
        if (arg == option.name) {
            if (i + 1 >= argc) {
                error = std::string(option.name) + " needs " + option.needing;
                return false;
            }
            return option.set(argv[++i], options, error);
        }
        if (arg.size() > option.name.size() && arg.starts_with(option.name) && arg[option.name.size()] == '=')
            return option.set(arg.substr(option.name.size() + 1), options, error);
    }
    return std::nullopt;
}

}  // namespace

std::optional<DateTimeValue> ParseNowText(const std::string& text) {
    if (text.size() != CLI_NOW_FORMAT.size()) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        const char layout = CLI_NOW_FORMAT[i];
        const bool isField = layout >= 'A' && layout <= 'Z';
        if (!isField && text[i] != layout) return std::nullopt;
    }
    const DateTimeValue now =
        DateTimeFromFields(ReadDigits(text, 0, 4), ReadDigits(text, 5, 2), ReadDigits(text, 8, 2),
                           ReadDigits(text, 11, 2), ReadDigits(text, 14, 2), ReadDigits(text, 17, 2));
    if (!now.IsValid()) return std::nullopt;
    return now;
}

bool ParseCliOptions(int argc, const char* const* argv, CliOptions& options, std::string& error) {
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg.size() < 2 || arg[0] != '-') break;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--crlf") {
            options.crlf = true;
        } else if (arg == "--china-dst") {
            options.query.chinaSummerTime = true;
        } else if (arg == "--warnings") {
            options.query.warnings = true;
        } else if (const std::optional<bool> read = ReadValueOption(arg, argc, argv, i, options, error)) {
            if (!*read) return false;
        } else {
            error = "unknown option \"" + arg + "\" (try --help; use -- before a line that starts with -)";
            return false;
        }
    }
    options.hasWords = i < argc;
    options.words.assign(argv + i, argv + argc);
    return true;
}

const char* CliHelpText() {
    return R"(用法: tavrin-cli [选项] [文字…]
Usage: tavrin-cli [options] [WORDS...]

按一行文字排出八字命盘。给出文字时, 各词以一个空格连成一行, 只查这一行;
不给文字时, 从标准输入逐行读取, 每行输出一条结果, 每条结果以一个空行结束。
Casts the eight-characters chart of one line of text. With WORDS, the words joined by single
spaces are the line and only it is charted; without them, standard input is read line by line
and each line's result is printed, every record ending with an empty line.
批量读取时 LF、CR LF 与单独的 CR 都结束一行; 超过 256MB 的行不予处理, 只得到一条提示。
In batch mode LF, CR LF and a lone CR each end a line; a line over 256 MiB is not read and
gets a message of its own.

选项 Options:
  --now "YYYY-MM-DD HH:MM:SS"
             以此时刻为当前时间 (两位年份与只有月日的行所用的年份, 干支查找的起始年份,
             以及标出的当前大运)。默认为本机当地时间。
             Use this moment as the current time: the year of two-digit years and of
             month-day lines, the year the pillar search starts from, and the luck pillar
             marked as current. Default: the computer's local time.
  --json     每行输出一个 JSON 对象 (JSON Lines), 含命盘的全部字段; --place、--longitude、
             --china-dst 加上 "correction" (校正的每一步), --warnings 加上 "warnings"。
             Print one JSON object per line (JSON Lines) with every field of the chart;
             --place, --longitude and --china-dst add "correction" (every step of the
             correction), --warnings adds "warnings".
  --crlf     保留结果文字的 CR LF 行尾 (默认写作 LF)。
             Keep the CR LF line ends of the result text (LF by default).
  --jobs N   批量模式用 N 个线程 (默认每个处理器一个); 输出顺序不变。
             Batch mode runs on N threads (default: one per processor); the output
             keeps the order of the input.
  --terms formula|precise
             节气时刻的来源。formula (默认): 节气公式, 与天文年历相差可达 24 分钟;
             precise: 由星历算出的节气表 (1900-2050), 与精确星历相差约 1 秒。出生在
             节气前后几分钟内时, 两者的月柱 (立春时还有年柱) 与起运可能不同。
             Where the solar term moments come from. formula (default): the closed
             formula, up to 24 minutes off the almanac; precise: a table computed from
             an ephemeris (1900-2050), within about a second of the true moment. For a
             birth a few minutes from a jie term the two can give different month
             pillars (at 立春 also year pillars) and a different start of luck.
  --place 地名 NAME
             出生地: 中国的省、市或县 (如 四川成都、成都市、辽宁朝阳)。日柱和时柱按当地真太阳时
             排出 (平太阳时 = 北京时间 + (经度 - 120°) × 4 分钟, 再加当日均时差), 年柱、月柱和
             起运仍按北京时间对照节气时刻; 报告在公历一行下写出真太阳时。有歧义的地名列出各处,
             请加上省名或市名。中国大陆的地名同时按 --china-dst 读时间。
             The birthplace: a province, city or county of China (四川成都, 成都市, 辽宁朝阳).
             The day and hour pillars come from its true solar time (mean time = Beijing time
             + (longitude - 120°) x 4 minutes, plus the day's equation of time); the year and
             month pillars and the start of luck stay with Beijing time against the terms. The
             report adds the true solar time under its 公历 line. An ambiguous name lists its
             places: add the province or city. A place in mainland China implies --china-dst.
  --longitude 经度 DEG
             以此经度 (东经为正、西经为负, -180 至 180) 计算真太阳时; 与 --place 同用时代替该地
             的经度。只给经度不隐含夏令时。
             The longitude for the true solar time, degrees east (west negative), -180 to
             180; with --place it stands in for the place's own. It implies no summer time.
  --china-dst 按 1986-1991 年中国的夏令时读出生时间: 夏令时期间先减 1 小时 (报告写明
             "夏令时：已减1小时"); 开始当天 2:00-2:59 不存在, 给出提示信息; 结束当天
             1:00-1:59 出现两次, 按第一次 (夏令时) 排盘并给出提示。
             Read the birth time as China's clocks of 1986-1991: inside summer time an hour
             comes off before anything else (the report says so); the first day's 02:00-02:59
             never existed (a message); the last day's 01:00-01:59 happened twice (charted as
             the first, with a warning).
  --warnings 在报告末尾加一行提示: 出生在节前后 3 分钟内 (给出两种年柱、月柱), 在时辰交界前后
             3 分钟内 (两种时柱), 在 23 时至 24 时 (子时换日各派不同, 两种日柱), 在夏令时重复
             的一小时, 或用节气公式而出生靠近节气 (建议 --terms precise)。
             End the report with a line of warnings: a birth within 3 minutes of a jie term
             (both year and month pillars), within 3 minutes of a double-hour boundary (both
             hour pillars), between 23:00 and 24:00 (the schools of 子时 give two day
             pillars), in summer time's repeated hour, or near a term on formula terms (try
             --terms precise).
  -h, --help 显示本说明。Show this help.
  --         选项到此为止 (用于以 "-" 开头的行)。End of options (for a line starting with "-").

退出状态 Exit status:
  0  排出命盘 (批量时每行都排出) / a chart (in batch mode: for every line)
  1  有一行只得到提示信息 / some line gave a message instead of a chart
  2  选项错误、读写失败 (在第一次写入失败时停止) 或某行内存不足
     a bad option, a failed read or write (the run stops at the first failed write), or a line
     that could not be handled for lack of memory (its record says so; later lines are answered)

可接受的写法 (示例) Accepted forms (examples):
  张三 男 1992年12月3日19点        姓名、性别、年月日时 / name, gender, date and hour
  李四 女 1992年12月3日19点        女命 / female
  1992年12月3日19点30分            时与分 / hour and minute
  1992-12-3 19:30                  分隔符代替单位 / separators instead of units
  1992年12月3号                    用"号", 不写时辰 / day with 号, no hour
  92年12月3日 , 92 12 3 19         两位年份 / two-digit years
  11月3日                          只有月日 (当前年份) / month and day only (current year)
  19921203 , 1992120319            8 位或 10 位数字 / compact 8 or 10 digits
  1992年12月3日下午3点              下午、晚上、中午、上午、早上 / half-day words
  1992年12月3日申时 , …晚子时       地支时辰 / double hour by branch
  农历1992年腊月初八                农历 / lunar by calendar word
  一九九二年十二月初三              中文数字的农历 / lunar in Chinese numerals
  农历1990年闰五月初一              闰月 / leap month
  庚午年五月初五                    干支年 / stem-branch year
  庚午年辛巳月甲子日丙寅时          四柱 / four pillars

支持 1900年1月31日 至 2050年12月31日 之间的出生日期。
Birth dates from 1900-01-31 to 2050-12-31 are supported.

示例 Examples:
  tavrin-cli 张三 男 1992年12月3日19点
  tavrin-cli --now "2026-12-17 12:00:00" --json 1992-12-3 19:30
  tavrin-cli --terms precise 张三 男 2000年2月4日20点39分
  tavrin-cli --place 四川成都 --warnings 张三 男 1992年12月3日19点
  tavrin-cli --longitude 75.99 --json 1980-2-5 1:30
  tavrin-cli --now "2026-12-17 12:00:00" < lines.txt > charts.txt
  tavrin-cli -- "-张三- 1992年12月3日"
)";
}

}  // namespace tavrin
