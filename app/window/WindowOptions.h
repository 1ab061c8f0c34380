// The options of the window program tavrin.
#pragma once

#include <optional>
#include <string>

#include "app/QueryFlow.h"
#include "chart/DateTime.h"

namespace tavrin {

struct WindowOptions {
    bool help = false;
    std::optional<DateTimeValue> now;  // the clock for the whole run
    // --terms formula|precise, --place NAME, --longitude DEG, --china-dst, --warnings: the
    // options of every query the window runs.
    QueryOptions query;
};

// Reads argv[1..argc-1]. The window takes options only: its line is typed into the window. On
// an unknown option, a word, or a missing or bad value (as tavrin-cli reads them), returns
// false with a one-line explanation in error.
bool ParseWindowOptions(int argc, const char* const* argv, WindowOptions& options, std::string& error);

// The usage text, Chinese and English.
const char* WindowHelpText();

}  // namespace tavrin
