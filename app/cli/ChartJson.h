// One query as a JSON object: tavrin-cli --json writes one per input line.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "app/QueryFlow.h"

namespace tavrin {

// Runs the query of line through RunQuery with options and describes it: the input, the
// outcome and its message, the birth moment and gender, the term source, and, for a chart,
// its lunar date, pillars, void branches, terms (to the minute and to the second), start of
// luck, luck pillars with ages and the current one. Keys that do not apply to the outcome
// are null, so every record has the same keys.
nlohmann::ordered_json QueryJson(std::u16string_view line, const QueryOptions& options, QueryResult& result);

}  // namespace tavrin
