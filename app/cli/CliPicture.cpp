/*
 * Turns a query line into a picture file and derives the numbered file names of a batch. The
 * query's reading is laid out first for the picture's size, then painted through a callback that
 * the platform's picture writer runs, Win32 or Cairo as chosen at compile time.
 */
#include "app/cli/CliPicture.h"

#include "base/Utf.h"
#include "picture/ChartPicture.h"

#if defined(_WIN32)
#include "toolkit/win32/Win32Picture.h"
#else
#include "toolkit/cairo/CairoPicture.h"
#endif

namespace tavrin {

std::string PictureFileOfLine(const std::string& fileName, size_t lineNumber) {
    if (lineNumber == 0) return fileName;
    const size_t folder = fileName.find_last_of("/\\");
    const size_t dot = fileName.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (folder == std::string::npos || dot > folder + 1);
    const std::string suffix = "-" + std::to_string(lineNumber);
    return hasExtension ? fileName.substr(0, dot) + suffix + fileName.substr(dot) : fileName + suffix;
}

PictureOutcome WriteChartPicture(std::string_view line, const QueryOptions& options, const std::string& path,
                                 std::string& message) {
    QueryOptions withSheet = options;
    withSheet.sheet = true;
    std::u16string text = Utf8ToUtf16(line);
    const QueryResult result = RunQuery(text, withSheet);
    // A reading can come without a sheet, as when the birth hour is unknown; the picture needs
    // both.
    if (!result.reading || !result.reading->sheet) {
        message = Utf16ToUtf8(result.message);
        return PictureOutcome::PICTURE_NO_CHART;
    }
    PictureChoice choice;
    // Moved only now, since the query above needed the text.
    choice.title = std::move(text);
    const PictureLayout layout = LayOutChartPicture(*result.reading, choice);
    // Captures by reference, so result and choice must outlive the write; choice is the one the
    // layout was measured with, which keeps size and painting in step.
    const auto paint = [&](ui::IPainter& painter) { PaintChartPicture(painter, {0, 0}, *result.reading, choice); };
    std::string error;
    if (!ui::WritePicture(path, ui::PictureFormatOfName(path), layout.size, 1.0, paint, error)) {
        message = error;
        return PictureOutcome::PICTURE_FAILED;
    }
    message = path;
    return PictureOutcome::PICTURE_WRITTEN;
}

}  // namespace tavrin
