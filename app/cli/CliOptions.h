// The options of tavrin-cli.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/QueryArguments.h"
#include "app/QueryFlow.h"
#include "base/Gb18030.h"
#include "chart/DateTime.h"

namespace tavrin {

struct CliOptions {
    bool help = false;
    bool json = false;  // one JSON object per line instead of the result text
    bool crlf = false;  // keep the report's CR LF line ends
    bool csv = false;   // one header row and one CSV row per line instead of the result text
    bool bom = false;   // the CSV output starts with a UTF-8 byte order mark
    bool csvRaw = false;  // the input's text goes into the CSV as it came (implies csv)
    TextEncoding encoding = TextEncoding::TEXT_AUTO;  // --encoding auto|utf-8|gb18030
    size_t column = 0;  // --column N: the birth line is field N (from 1) of CSV input; 0 none
    std::optional<DateTimeValue> now;  // the clock for the whole run
    unsigned jobs = 0;                 // threads of the batch mode; 0: one per processor
    std::string picture;               // --picture FILE: the charts as pictures; empty for none
    // --terms formula|precise, --place NAME, --longitude DEG, --tz ZONE, --china-dst, --warnings; --sheet
    // sets its sheet
    QueryOptions query;
    // --window START END: the charts of a birth known only between the two moments, in
    // place of any line.
    std::optional<std::pair<DateTimeValue, DateTimeValue>> window;
    bool hasWords = false;             // words were given: one query, no standard input
    std::vector<std::string> words;    // UTF-8 as the shell passed them
};

// Reads argv[1..argc-1]: options and words in any order (an argument that does not start with
// "-", and a lone "-", is a word). "--" ends the options: every argument after it is a word. On a bad option, a
// malformed --now, --jobs, --terms or --longitude value or a --place that names no single
// place, or options that do not go together (--csv or --column with --json, --bom without
// --csv, --column with words, --picture with --json, --csv, --sheet, --window, --all-matches
// or --unknown-hour, or a --picture file that does not end in .png or .svg), returns false
// with a one-line explanation in error.
bool ParseCliOptions(int argc, const char* const* argv, CliOptions& options, std::string& error);

// The usage text, Chinese and English, with examples of the accepted line forms.
const char* CliHelpText();

}  // namespace tavrin
