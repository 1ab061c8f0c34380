// The options of the window program tavrin.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/QueryFlow.h"
#include "chart/DateTime.h"

namespace tavrin {

struct WindowOptions {
    bool help = false;
    bool version = false;
    std::optional<DateTimeValue> now;  // the clock for the whole run
    // --terms formula|precise, --place NAME, --longitude DEG, --tz ZONE, --china-dst, --warnings: the
    // options of every query the window runs.
    QueryOptions query;
    // The query options exactly as given (with their values, --now left out), to lay over
    // the saved settings with ApplyQueryArguments.
    std::vector<std::string> queryArguments;
};

// Reads argv[1..argc-1]. The window takes options only: its line is typed into the window. On
// an unknown option, a word, or a missing or bad value (as tavrin-cli reads them), returns
// false with a one-line explanation in error.
bool ParseWindowOptions(int argc, const char* const* argv, WindowOptions& options, std::string& error);

// base with the query options in arguments (as WindowOptions::queryArguments holds them) read
// over it: what they set wins. A place or a longitude among them replaces both of base's, so
// that a saved longitude does not stand in for the given place's. Arguments that do not read
// are passed over.
QueryOptions ApplyQueryArguments(QueryOptions base, const std::vector<std::string>& arguments);

// One line about the program: its version, licence and the sources of the place table and of
// the solar term table (UTF-8).
std::string WindowAboutText();
// The same in three short lines, for the settings page: the program, the place table, the
// term table.
std::array<std::string, 3> WindowAboutLines();

// "tavrin 0.1" and the About line, each ending with a line end (the output of --version).
std::string WindowVersionText();

// The usage text, Chinese and English.
const char* WindowHelpText();

}  // namespace tavrin
