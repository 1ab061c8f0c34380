// What the text editor and the help view ask of a RichEdit (msftedit.dll): plain text in one
// colour, colour runs, the skin's font, the text back, and the extent of the laid-out text.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "toolkit/controls/TextEditorPart.h"

namespace tavrin::ui::win32 {

// Loads msftedit.dll once for the process; false when it is not there.
bool LoadRichEdit();
// No margins of its own, `background` (opaque) behind the text, no limit a page could reach.
void PrepareRichEdit(HWND richEdit, Argb background);
// The text as it is, never read as RTF, all in `color`, the caret at its start.
void SetRichEditPlainText(HWND richEdit, const std::u16string& text, Argb color);
// Colours runs of the text as it is now; a line break counts one unit, runs past the end are
// cut there. The selection and the scroll position stay.
void ColorRichEditRuns(HWND richEdit, const std::vector<TextColorRun>& runs);
// The skin's font for all the text and what is typed, at `scale`; colours stay.
void SetRichEditFont(HWND richEdit, const FontStyle& font, double scale, Argb color);
// The text, line breaks as '\n'.
std::u16string RichEditText(HWND richEdit);
// The text within [start, end), line breaks as '\n'.
std::u16string RichEditRange(HWND richEdit, LONG start, LONG end);
// Device pixels of the widest line and of all lines, whatever the scroll position.
LONG RichEditTextWidth(HWND richEdit);
// Device pixels of the widest of the first `count` lines as laid out now (none: 0).
LONG RichEditLinesWidth(HWND richEdit, LONG count);
LONG RichEditTextHeight(HWND richEdit);

}  // namespace tavrin::ui::win32
