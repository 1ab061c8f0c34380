#include "app/cli/CliOptions.h"

#include <string>
#include <string_view>
#include <utility>

#include "base/Utf.h"

namespace tavrin {
namespace {

// .png or .svg at the end of a file name, in any case.
bool PictureNameEndsWell(const std::string& name) {
    if (name.size() < 5) return false;  // a name before the ending
    std::string ending = name.substr(name.size() - 4);
    for (char& c : ending) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return ending == ".png" || ending == ".svg";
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

// --jobs N or --jobs=N at argv[i], moving i past its value. Nothing when arg is not --jobs.
std::optional<bool> ReadJobsOption(int argc, const char* const* argv, int& i, CliOptions& options,
                                   std::string& error) {
    std::string value;
    switch (MatchValueOption("--jobs", argc, argv, i, value)) {
        case ValueOptionMatch::OPTION_OTHER:
            return std::nullopt;
        case ValueOptionMatch::OPTION_MISSING:
            error = "--jobs needs a number of threads";
            return false;
        case ValueOptionMatch::OPTION_VALUE:
            break;
    }
    return SetJobs(value, options, error);
}

// --encoding NAME or --encoding=NAME at argv[i]. Nothing when arg is not --encoding.
std::optional<bool> ReadEncodingOption(int argc, const char* const* argv, int& i, CliOptions& options,
                                       std::string& error) {
    std::string value;
    switch (MatchValueOption("--encoding", argc, argv, i, value)) {
        case ValueOptionMatch::OPTION_OTHER:
            return std::nullopt;
        case ValueOptionMatch::OPTION_MISSING:
            error = "--encoding needs auto, utf-8 or gb18030";
            return false;
        case ValueOptionMatch::OPTION_VALUE:
            break;
    }
    constexpr std::pair<std::string_view, TextEncoding> NAMES[] = {
        {"auto", TextEncoding::TEXT_AUTO}, {"utf-8", TextEncoding::TEXT_UTF8}, {"utf8", TextEncoding::TEXT_UTF8},
        {"gb18030", TextEncoding::TEXT_GB18030}, {"gbk", TextEncoding::TEXT_GB18030}};
    for (const auto& [name, encoding] : NAMES) {
        if (value == name) {
            options.encoding = encoding;
            return true;
        }
    }
    error = "--encoding expects auto, utf-8 or gb18030, got \"" + value + "\"";
    return false;
}

// --column N or --column=N at argv[i]. Nothing when arg is not --column.
std::optional<bool> ReadColumnOption(int argc, const char* const* argv, int& i, CliOptions& options,
                                     std::string& error) {
    std::string value;
    switch (MatchValueOption("--column", argc, argv, i, value)) {
        case ValueOptionMatch::OPTION_OTHER:
            return std::nullopt;
        case ValueOptionMatch::OPTION_MISSING:
            error = "--column needs the number of the birth line's column, from 1";
            return false;
        case ValueOptionMatch::OPTION_VALUE:
            break;
    }
    size_t column = 0;
    bool digits = !value.empty() && value.size() <= 6;
    for (const char c : value) {
        digits = digits && c >= '0' && c <= '9';
        if (digits) column = column * 10 + static_cast<size_t>(c - '0');
    }
    if (!digits || column < 1) {
        error = "--column expects a column number from 1, got \"" + value + "\"";
        return false;
    }
    options.column = column;
    options.csv = true;
    return true;
}

// --picture FILE or --picture=FILE at argv[i]. Nothing when arg is not --picture.
std::optional<bool> ReadPictureOption(int argc, const char* const* argv, int& i, CliOptions& options,
                                      std::string& error) {
    std::string value;
    switch (MatchValueOption("--picture", argc, argv, i, value)) {
        case ValueOptionMatch::OPTION_OTHER:
            return std::nullopt;
        case ValueOptionMatch::OPTION_MISSING:
            error = "--picture needs the name of a .png or .svg file";
            return false;
        case ValueOptionMatch::OPTION_VALUE:
            break;
    }
    if (!PictureNameEndsWell(value)) {
        error = "--picture writes a .png or an .svg file, got \"" + value + "\"";
        return false;
    }
    options.picture = value;
    return true;
}

// "YYYY-MM-DD HH:MM", "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD" (00:00) as a moment; nothing
// for any other text.
std::optional<DateTimeValue> ParseWindowMoment(const std::string& text) {
    std::string full = text;
    if (full.size() == 16) full += ":00";
    const DateTimeValue v = ParseDateTimeText(Utf8ToUtf16(full));
    if (!v.IsValid()) return std::nullopt;
    return v;
}

// --window START END: nothing when argv[i] is not --window; false with error when a moment
// is missing or malformed.
std::optional<bool> ReadWindowOption(int argc, const char* const* argv, int& i, CliOptions& options,
                                     std::string& error) {
    if (std::string_view(argv[i]) != "--window") return std::nullopt;
    if (i + 2 >= argc) {
        error = "--window expects two moments, START and END, as \"YYYY-MM-DD HH:MM\"";
        return false;
    }
    const std::optional<DateTimeValue> from = ParseWindowMoment(argv[i + 1]);
    const std::optional<DateTimeValue> to = ParseWindowMoment(argv[i + 2]);
    if (!from || !to) {
        error = std::string("--window expects \"YYYY-MM-DD HH:MM\" twice, got \"") + argv[i + 1] + "\" \"" +
                argv[i + 2] + "\"";
        return false;
    }
    options.window.emplace(*from, *to);
    i += 2;
    return true;
}

// The options that do not go together, once all are read.
bool CheckCombinations(const CliOptions& options, std::string& error) {
    if (options.json && options.csv) {
        error = options.column > 0 ? "--column writes CSV and cannot go with --json" : "--csv and --json exclude each other";
    } else if (options.bom && !options.csv) {
        error = "--bom goes with --csv";
    } else if (options.column > 0 && options.hasWords) {
        error = "--column reads CSV from standard input, not words";
    } else if (!options.picture.empty() && (options.json || options.csv || options.query.sheet || options.window ||
                                            options.query.allMatches || options.query.unknownHour)) {
        // A picture is drawn from the whole sheet of one chart: an unknown hour has no sheet.
        error = "--picture writes pictures and cannot go with --json, --csv, --sheet, --window, --all-matches or "
                "--unknown-hour";
    } else if (options.window && (options.hasWords || options.csv)) {
        error = options.csv ? "--window writes text or --json, not CSV" : "--window charts its moments, not words";
    } else if (options.query.allMatches && options.csv) {
        error = "--all-matches writes text or --json, not CSV";
    } else {
        return true;
    }
    return false;
}

}  // namespace

bool ParseCliOptions(int argc, const char* const* argv, CliOptions& options, std::string& error) {
    // Options may stand anywhere among the words, as GNU tools take them; "--" ends them.
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            options.words.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--crlf") {
            options.crlf = true;
        } else if (arg == "--sheet") {
            options.query.sheet = true;
        } else if (arg == "--explain") {
            options.query.explain = true;
        } else if (arg == "--all-matches") {
            options.query.allMatches = true;
        } else if (const std::optional<bool> window = ReadWindowOption(argc, argv, i, options, error)) {
            if (!*window) return false;
        } else if (arg == "--csv") {
            options.csv = true;
        } else if (arg == "--bom") {
            options.bom = true;
        } else if (arg == "--csv-raw") {
            options.csvRaw = true;
            options.csv = true;
        } else if (const std::optional<bool> column = ReadColumnOption(argc, argv, i, options, error)) {
            if (!*column) return false;
        } else if (const std::optional<bool> encoding = ReadEncodingOption(argc, argv, i, options, error)) {
            if (!*encoding) return false;
        } else if (const std::optional<bool> read = ReadQueryOption(argc, argv, i, options.query, options.now, error)) {
            if (!*read) return false;
        } else if (const std::optional<bool> jobs = ReadJobsOption(argc, argv, i, options, error)) {
            if (!*jobs) return false;
        } else if (const std::optional<bool> picture = ReadPictureOption(argc, argv, i, options, error)) {
            if (!*picture) return false;
        } else {
            error = "unknown option \"" + arg + "\" (try --help; use -- before a word that starts with -)";
            return false;
        }
    }
    options.hasWords = !options.words.empty();  // "--" alone: standard input, as before
    return CheckCombinations(options, error);
}

const char* CliHelpText() {
    static const std::string text = std::string(R"(用法: tavrin-cli [选项] [文字…]
Usage: tavrin-cli [options] [WORDS...]
       tavrin-cli cases COMMAND ...   案例库 the case library (tavrin-cli cases --help)

按一行文字排出八字命盘。给出文字时, 各词以一个空格连成一行, 只查这一行;
不给文字时, 从标准输入逐行读取, 每行输出一条结果, 每条结果以一个空行结束。
选项可以写在文字之前、之间或之后; "--" 之后都是文字。
Casts the eight-characters chart of one line of text. With WORDS, the words joined by single
spaces are the line and only it is charted; without them, standard input is read line by line
and each line's result is printed, every record ending with an empty line. Options may stand
before, among or after the words; after "--" every argument is a word.
批量读取时 LF、CR LF 与单独的 CR 都结束一行; 超过 256MB 的行不予处理, 只得到一条提示。
In batch mode LF, CR LF and a lone CR each end a line; a line over 256 MiB is not read and
gets a message of its own.

选项 Options:
  --json     每行输出一个 JSON 对象 (JSON Lines), 含命盘的全部字段; --place、--longitude、
             --china-dst 加上 "correction" (校正的每一步), --warnings 加上 "warnings"。
             Print one JSON object per line (JSON Lines) with every field of the chart;
             --place, --longitude and --china-dst add "correction" (every step of the
             correction), --warnings adds "warnings".
  --sheet    在报告之后加上命盘详表 (十神、藏干、星运、纳音、神煞、胎元命宫、刑冲合会、大运流年);
             与 --json 同用时记录里加上 "sheet"。
             Add the professional sheet after the report (ten gods, hidden stems, growth
             stages, nayin, spirits, palaces, relations, luck steps and annual pillars); with
             --json the record gets "sheet".
  --explain  在报告或提示之后逐行写出这一行的各部分及其作用 (1992年12月3日 → 日期（公历）,
             晚上7点 → 19:00, 体重6斤6两 → 不用（体重）); 与 --json 同用时记录里加上 "reading"。
             After the report or the message, one line per part of the line and what it was
             read as; with --json the record gets "reading", a list of {text, role, value}.
  --all-matches
             在报告之后列出1900年至2050年间四柱完全相同的每一个时刻, 近者在前 (干支查找
             只给出最近的一个); 与 --json 同用时记录里加上 "allMatches"。
             After the report, list every moment from 1900 to 2050 with the same four
             pillars, the latest first (a pillar search gives only the latest); with --json
             the record gets "allMatches".
  --window "YYYY-MM-DD HH:MM" "YYYY-MM-DD HH:MM"
             出生时间只知道在一段时间之内时: 列出这段时间 (至多31天) 里每一种不同的命盘
             及其所占的时间 (换时辰、换日、交节都会分开), 不读文字或标准输入;
             与 --json 同用时每种命盘一个 "window" 记录。
             For a birth known only between two moments (at most 31 days apart): every
             distinct chart in that window with the span it holds (a double hour, the
             day's change or a jie term splits it), in place of any line; with --json one
             "window" record a chart.
  --csv      输出 CSV (RFC 4180, UTF-8, CR LF 行尾): 一行表头, 之后每行输入一行, 列为输入、
             结果、提示、出生时刻、性别、农历、四柱、空亡、前后两个节及其时刻、起运、八步大运
             与当前大运; 与 --sheet 同用时再加四柱的十神、藏干及其十神、纳音和胎元、胎息、
             命宫、身宫。不适用的列留空。
             Write CSV (RFC 4180, UTF-8, CR LF row ends): one header row, then one row per
             input line with the input, outcome, message, birth moment, gender, lunar date,
             four pillars, void branches, the two jie terms with their moments, the start of
             luck, the eight luck pillars and the current one; with --sheet also each
             pillar's ten god, hidden stems with their ten gods and nayin, and the four
             palaces. Fields that do not apply are empty.
  --bom      CSV 前加 UTF-8 字节序标记, Windows 上的电子表格据此按 UTF-8 读取。
             Start the CSV with a UTF-8 byte order mark, which a spreadsheet on Windows
             needs to read it as UTF-8.
  --csv-raw  CSV 里输入的文字原样写出, 一个字节不改 (供来回转换); 默认以 =、+、-、@、制表符或
             CR 开头的字段前加 ', 控制字符写作其图形符号 (U+2400 起), 以免电子表格当作公式。
             隐含 --csv。
             Write the input's text into the CSV byte for byte, for round trips; by default a
             field that begins with =, +, -, @, a tab or CR gets a ' in front and a control
             character is written as its picture (from U+2400), so that a spreadsheet does
             not take it for a formula. Implies --csv.
  --column N 从 CSV 输入的第 N 列 (从 1 起) 读出生信息; 第一行是表头。其他各列原样放在命盘各列
             之前, 第 N 列放在 input 列 (表头也是)。隐含 --csv。
             Read the birth line from column N (from 1) of CSV input, whose first row is the
             header. The other columns come out untouched in front of the chart's, column N
             as its input column (the header's too). Implies --csv.
  --encoding auto|utf-8|gb18030
             输入的编码。auto (默认): UTF-8, 不是有效 UTF-8 而是有效 GB18030 (GBK) 的一行按 GB18030
             读; 两者都不是的一行只给出提示, 不排盘。以 UTF-16 或 UTF-8 字节序标记开头的输入按其编码读。
             The input's encoding. auto (the default): UTF-8, and a line that is not valid
             UTF-8 but valid GB18030 (GBK) is read as GB18030; a line that is neither gets a
             message instead of a chart. Input that starts with a UTF-16 or UTF-8 byte order
             mark is read in that encoding.
  --crlf     保留结果文字的 CR LF 行尾 (默认写作 LF)。
             Keep the CR LF line ends of the result text (LF by default).
  --picture FILE.png|FILE.svg
             把命盘画成图 (四柱表、刑冲合会、五行、宫位、大运流年), 标题为所输入的一行; 不输出
             文字, 每行在标准输出上写出图的文件名或提示。批量时第 N 行 (从 1 起, 空行也计) 写到
             FILE-N.png (或 .svg), 如 charts.png 得 charts-1.png、charts-2.png。
             Draw the chart as a picture (pillar grid, relations, elements, palaces, luck
             and annual pillars) titled with the line as typed; instead of the text, each
             line prints the file written or its message. In batch mode line N (from 1,
             empty lines counted) goes to FILE-N.png (or .svg): charts.png gives
             charts-1.png, charts-2.png, ...
  --jobs N   批量模式用 N 个线程, N 为 1 至 256 (默认每个处理器一个); 输出顺序不变。
             Batch mode runs on N threads, N from 1 to 256 (default: one per processor);
             the output keeps the order of the input.
)") + QueryOptionsHelpText() + R"(  -h, --help 显示本说明。Show this help.
  --         选项到此为止, 其后都是文字 (用于以 "-" 开头的词)。
             End of options: every argument after it is a word (for a word starting with "-").

退出状态 Exit status:
  0  排出命盘 (批量时每行都排出) / a chart (in batch mode: for every line)
  1  有一行只得到提示信息 (空行也是) / some line gave a message instead of a chart (an
     empty line does)
  2  选项错误、读写失败 (在第一次写入失败时停止) 或某行内存不足
     a bad option, a failed read or write (the run stops at the first failed write), or a line
     that could not be handled for lack of memory (its record says so; later lines are answered)
  128+N  批量时被信号 N (SIGINT、SIGTERM、SIGHUP) 停止: 不再读取, 已读的每一行都写出完整结果;
     再来一个信号则立即结束
     stopped by signal N (SIGINT, SIGTERM, SIGHUP) in batch mode: nothing more is read, and
     every line read is answered in a whole record first; a second signal ends it at once

可接受的写法 (示例) Accepted forms (examples):
  张三 男 1992年12月3日19点        姓名、性别、年月日时 / name, gender, date and hour
  李四 女 1992年12月3日19点        女命 / female
  乾 1992年12月3日19点 , 坤 …      乾、坤 同 男、女 / 乾 and 坤 for male and female
  1992年12月3日19点30分            时与分 / hour and minute
  1992-12-3 19:30                  分隔符代替单位 / separators instead of units
  1992年12月3号                    用"号", 不写时辰 / day with 号, no hour
  公历1992年12月3日 , 阳历…        公历、阳历 前缀 / the solar calendar named
  92年12月3日 , 92 12 3 19         两位年份 / two-digit years
  11月3日                          只有月日 (当前年份) / month and day only (current year)
  19921203 , 1992120319            8 位或 10 位数字 / compact 8 or 10 digits
  1992年12月3日下午3点             下午、晚上、中午、上午、早上 / half-day words
  1992年12月3日申时 , …晚子时      地支时辰 / double hour by branch
  农历1992年腊月初八 , 阴历…       农历、阴历 / lunar by calendar word
  农历1992年正月初八 , …冬月初八   正月、冬月、腊月 / month names
  一九九二年十二月初三             中文数字的农历 / lunar in Chinese numerals
  农历1990年闰五月初一 , …润五月…  闰月, 也写作"润" / leap month, also written 润
  庚午年五月初五                   干支年 / stem-branch year
  庚午年辛巳月甲子日丙寅时         四柱 / four pillars
  庚午年辛巳月甲子日               三柱, 不写时辰 / three pillars, no hour

支持 1900年1月31日 至 2050年12月31日 之间的出生日期。
Birth dates from 1900-01-31 to 2050-12-31 are supported.

示例 Examples:
  tavrin-cli 张三 男 1992年12月3日19点
  tavrin-cli --now "2026-12-17 12:00:00" --json 1992-12-3 19:30
  tavrin-cli --terms precise 张三 男 2000年2月4日20点39分
  tavrin-cli --place 四川成都 --warnings 张三 男 1992年12月3日19点
  tavrin-cli --longitude 75.99 --json 1980-2-5 1:30
  tavrin-cli --sheet 张三 男 1992年12月3日19点
  tavrin-cli --now "2026-12-17 12:00:00" < lines.txt > charts.txt
  tavrin-cli --csv --bom < lines.txt > charts.csv
  tavrin-cli --column 2 < clients.csv > charts.csv
  tavrin-cli --picture 张三.png 张三 男 1992年12月3日19点
  tavrin-cli --picture charts.svg < lines.txt
  tavrin-cli -- "-张三- 1992年12月3日"
)";
    return text.c_str();
}

}  // namespace tavrin
