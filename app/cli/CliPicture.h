// --picture: the chart of a line as a picture file (PNG or SVG) instead of its text.
#pragma once

#include <string>
#include <string_view>

#include "app/QueryFlow.h"

namespace tavrin {

// The file of line number lineNumber (from 1) of a batch: the name with "-N" before its
// extension (charts.png: charts-1.png, charts-2.png, ...), or after it when the name has
// none after its last folder separator. lineNumber 0: the name itself (a line given as words).
std::string PictureFileOfLine(const std::string& fileName, size_t lineNumber);

enum class PictureOutcome { PICTURE_WRITTEN, PICTURE_NO_CHART, PICTURE_FAILED };

// Queries line (UTF-8) with options and the sheet, and writes its picture with the line as its
// title to path, whose ending (.png or .svg) chooses the format. No chart: nothing is written
// and message holds the query's message; a failed write: message holds the reason.
PictureOutcome WriteChartPicture(std::string_view line, const QueryOptions& options, const std::string& path,
                                 std::string& message);

}  // namespace tavrin
