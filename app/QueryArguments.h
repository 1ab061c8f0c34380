// The options both programs take on their command line for their queries: the clock and the
// QueryOptions, read the same way and explained in the same words.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/QueryFlow.h"
#include "chart/DateTime.h"

namespace tavrin {

// The format of --now: "YYYY-MM-DD HH:MM:SS".
constexpr std::string_view QUERY_NOW_FORMAT = "YYYY-MM-DD HH:MM:SS";

// How argv[i] stands to a value option `name`.
enum class ValueOptionMatch {
    OPTION_OTHER,    // argv[i] is not that option
    OPTION_VALUE,    // "NAME VALUE" (i moved past VALUE) or "NAME=VALUE": value holds VALUE
    OPTION_MISSING,  // "NAME" as the last argument
};
ValueOptionMatch MatchValueOption(std::string_view name, int argc, const char* const* argv, int& i,
                                  std::string& value);

// Reads argv[i] when it is one of --now, --terms, --place, --longitude, --tz, --zi-hour (each
// "--name VALUE",
// moving i past the value, or "--name=VALUE"), --china-dst or --warnings, into query and now.
// Nothing when argv[i] is none of them; false with a one-line explanation in error when the
// value is missing or bad (a malformed --now, --terms or --longitude, an unknown --tz, a
// --place that names no single place: the explanation then lists the candidates or says
// nothing matched).
std::optional<bool> ReadQueryOption(int argc, const char* const* argv, int& i, QueryOptions& query,
                                    std::optional<DateTimeValue>& now, std::string& error);

// Reads exactly QUERY_NOW_FORMAT (ASCII digits) naming a real moment; anything else gives
// nothing.
std::optional<DateTimeValue> ParseNowText(const std::string& text);

// The help paragraphs of the options ReadQueryOption reads, Chinese and English, each line
// indented by two spaces as in an option list; ends with a line end.
const char* QueryOptionsHelpText();

}  // namespace tavrin
