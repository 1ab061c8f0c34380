#include "app/cli/CliOptions.h"

#include <cstdint>
#include <string_view>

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
    options.terms = *terms;
    return true;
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
        } else if (arg == "--now") {
            if (i + 1 >= argc) {
                error = "--now needs a moment as \"" + std::string(CLI_NOW_FORMAT) + "\"";
                return false;
            }
            if (!SetNow(argv[++i], options, error)) return false;
        } else if (arg.rfind("--now=", 0) == 0) {
            if (!SetNow(arg.substr(6), options, error)) return false;
        } else if (arg == "--jobs") {
            if (i + 1 >= argc) {
                error = "--jobs needs a number of threads";
                return false;
            }
            if (!SetJobs(argv[++i], options, error)) return false;
        } else if (arg.rfind("--jobs=", 0) == 0) {
            if (!SetJobs(arg.substr(7), options, error)) return false;
        } else if (arg == "--terms") {
            if (i + 1 >= argc) {
                error = "--terms needs \"formula\" or \"precise\"";
                return false;
            }
            if (!SetTerms(argv[++i], options, error)) return false;
        } else if (arg.rfind("--terms=", 0) == 0) {
            if (!SetTerms(arg.substr(8), options, error)) return false;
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

选项 Options:
  --now "YYYY-MM-DD HH:MM:SS"
             以此时刻为当前时间 (两位年份与只有月日的行所用的年份, 干支查找的起始年份,
             以及标出的当前大运)。默认为本机当地时间。
             Use this moment as the current time: the year of two-digit years and of
             month-day lines, the year the pillar search starts from, and the luck pillar
             marked as current. Default: the computer's local time.
  --json     每行输出一个 JSON 对象 (JSON Lines), 含命盘的全部字段。
             Print one JSON object per line (JSON Lines) with every field of the chart.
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
  -h, --help 显示本说明。Show this help.
  --         选项到此为止 (用于以 "-" 开头的行)。End of options (for a line starting with "-").

退出状态 Exit status:
  0  排出命盘 (批量时每行都排出) / a chart (in batch mode: for every line)
  1  有一行只得到提示信息 / some line gave a message instead of a chart
  2  选项错误或输出失败 / a bad option or an output failure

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
  tavrin-cli --now "2026-12-17 12:00:00" < lines.txt > charts.txt
  tavrin-cli -- "-张三- 1992年12月3日"
)";
}

}  // namespace tavrin
