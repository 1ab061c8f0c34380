/*
 * Drives a RichEdit control purely through window messages: it fills the control with text,
 * colours and a font, reads the text back and measures its layout. Nothing is kept here between
 * calls but whether the library loaded, so the control itself holds all the state. Setting the
 * text recolours everything, so colour runs have to be applied after it, while a font change
 * leaves them standing. Measuring reads positions relative to the visible area and adds the scroll
 * offset back, so the results describe the layout as it is at the moment of the call.
 */
#include "toolkit/win32/Win32RichText.h"

#include <richedit.h>

#include <algorithm>
#include <climits>

#include "base/Utf.h"
#include "toolkit/win32/Win32Fonts.h"
#include "toolkit/win32/Win32PartWindow.h"

namespace tavrin::ui::win32 {

using namespace parts;

namespace {

constexpr UINT CODEPAGE_UTF16 = 1200;  // what EM_SETTEXTEX and EM_GETTEXTEX call UTF-16
constexpr LONG RICHEDIT_TEXT_LIMIT = 64 * 1024 * 1024;  // UTF-16 units

// Counts a paragraph break as one unit, as selection ranges do, so the result can serve directly
// as an end position. An error code comes back negative and becomes 0.
LONG TextLength(HWND richEdit) {
    GETTEXTLENGTHEX ask{GTL_NUMCHARS | GTL_PRECISE, CODEPAGE_UTF16};
    const LRESULT length = SendMessageW(richEdit, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&ask), 0);
    return std::max(0L, static_cast<LONG>(length));
}

// RichEdit's own form of the message: the point to fill goes in wParam and the character index in
// lParam. The answer is in client coordinates, so it shifts as the control scrolls.
POINTL PositionOf(HWND richEdit, LONG index) {
    POINTL at{};
    SendMessageW(richEdit, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), index);
    return at;
}

POINT ScrollPosition(HWND richEdit) {
    POINT at{};
    SendMessageW(richEdit, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&at));
    return at;
}

}  // namespace

bool LoadRichEdit() {
    // The static keeps the first outcome, a failure included, so later calls do not try again. The
    // library is never freed, as the window class of the controls lives in it.
    static const bool loaded = LoadLibraryW(L"Msftedit.dll") != nullptr;
    return loaded;
}

void PrepareRichEdit(HWND richEdit, Argb background) {
    SendMessageW(richEdit, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(ToColorRef(background)));
    SendMessageW(richEdit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    SendMessageW(richEdit, EM_EXLIMITTEXT, 0, RICHEDIT_TEXT_LIMIT);
}

void SetRichEditPlainText(HWND richEdit, const std::u16string& text, Argb color) {
    // Streamed in as plain text: set as text, a line starting "{\rtf" would be read as RTF.
    struct Source {
        const char* bytes;
        // Counted in bytes, not UTF-16 units, because the stream callback is asked for bytes.
        size_t left;
    } source{reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)};
    EDITSTREAM stream{};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
    stream.pfnCallback = [](DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) -> DWORD {
        auto* from = reinterpret_cast<Source*>(cookie);
        // Clearing the lowest bit hands over whole UTF-16 units only: a request for 4095 bytes
        // gets at most 4094. Once `left` is 0 the count is 0, which ends the stream.
        const size_t count = std::min(from->left, static_cast<size_t>(std::max(0L, wanted)) & ~size_t{1});
        std::copy_n(from->bytes, count, reinterpret_cast<char*>(buffer));
        from->bytes += count;
        from->left -= count;
        *given = static_cast<LONG>(count);
        return 0;
    };
    // The message returns only when the streaming is over, so `source` on the stack and the
    // caller's text outlive each use by the callback.
    SendMessageW(richEdit, EM_STREAMIN, SF_TEXT | SF_UNICODE, reinterpret_cast<LPARAM>(&stream));
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_COLOR;
    format.crTextColor = ToColorRef(color);
    SendMessageW(richEdit, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
    // The default format covers text inserted later, which SCF_ALL does not reach when the control
    // is empty.
    SendMessageW(richEdit, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    CHARRANGE start{0, 0};
    SendMessageW(richEdit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&start));
}

void ColorRichEditRuns(HWND richEdit, const std::vector<TextColorRun>& runs) {
    const LONG length = TextLength(richEdit);
    // Colouring works through the selection, so the user's selection and scroll position are saved
    // first, and drawing is off while the selection moves about.
    CHARRANGE kept{};
    SendMessageW(richEdit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&kept));
    POINT scroll = ScrollPosition(richEdit);
    SendMessageW(richEdit, WM_SETREDRAW, FALSE, 0);
    for (const TextColorRun& run : runs) {
        if (run.length == 0 || run.start >= static_cast<size_t>(length)) continue;
        const auto units = static_cast<size_t>(length);
        // Cuts the run at the end of the text: with 10 units, a run of 5 from 8 ends at 10. The
        // length is limited before the addition so that a huge one cannot overflow the sum.
        const auto end = static_cast<LONG>(std::min(units, run.start + std::min(run.length, units)));
        CHARRANGE range{static_cast<LONG>(run.start), end};
        SendMessageW(richEdit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
        CHARFORMAT2W format{};
        format.cbSize = sizeof(format);
        format.dwMask = CFM_COLOR;
        format.crTextColor = ToColorRef(run.color);
        SendMessageW(richEdit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    }
    SendMessageW(richEdit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&kept));
    // After the selection, because restoring that may itself scroll the control.
    SendMessageW(richEdit, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
    SendMessageW(richEdit, WM_SETREDRAW, TRUE, 0);
    // Turning redraw back on does not repaint what changed meanwhile, so the whole control is
    // invalidated.
    InvalidateRect(richEdit, nullptr, TRUE);
}

void SetRichEditFont(HWND richEdit, const FontStyle& font, double scale, Argb color) {
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_CHARSET;
    // The size is the characters' pixel height; RichEdit takes twips at the screen's dots per inch.
    HDC screen = GetDC(nullptr);
    const int dpi = std::max(1, GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    const double pixels = std::max(1, font.size) * (scale > 0 ? scale : 1.0);
    // There are 1440 twips to an inch: size 16 at scale 1.5 is 24 pixels, which at 144 dots per
    // inch makes 240 twips, or 12 points. The floor of 20 twips is one point.
    format.yHeight = std::max(20L, static_cast<LONG>(pixels * 1440 / dpi + 0.5));
    format.dwEffects = (font.bold ? CFE_BOLD : 0) | (font.italic ? CFE_ITALIC : 0) |
                       (font.underline ? CFE_UNDERLINE : 0);
    format.bCharSet = DEFAULT_CHARSET;
    const std::wstring face = ChineseCapableFace(font.name);
    // At most LF_FACESIZE - 1 units are copied, so the zeroed last one still terminates a long
    // name.
    std::copy_n(face.begin(), std::min<size_t>(face.size(), LF_FACESIZE - 1), format.szFaceName);
    SendMessageW(richEdit, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
    // The colour joins the mask only now: sent with SCF_ALL above, it would have wiped out the
    // colour runs.
    format.dwMask |= CFM_COLOR;
    format.crTextColor = ToColorRef(color);
    SendMessageW(richEdit, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
}

std::u16string RichEditText(HWND richEdit) { return RichEditRange(richEdit, 0, TextLength(richEdit)); }

std::u16string RichEditRange(HWND richEdit, LONG start, LONG end) {
    start = std::max(0L, start);
    if (end <= start) return {};
    // One unit more than the range, for the terminating null that EM_GETTEXTRANGE writes. An `end`
    // past the text is allowed; the buffer is then cut to what was copied.
    std::wstring buffer(static_cast<size_t>(end - start) + 1, L'\0');
    TEXTRANGEW range{CHARRANGE{start, end}, buffer.data()};
    const auto copied = static_cast<LONG>(SendMessageW(richEdit, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)));
    buffer.resize(static_cast<size_t>(std::clamp(copied, 0L, end - start)));
    std::u16string text(buffer.begin(), buffer.end());
    // RichEdit ends a paragraph with CR; CR LF may come from text that was given with it.
    std::u16string out;
    out.reserve(text.size());
    // Turns "a\r\nb" into "a\nb", while "a\r\rb" keeps both breaks. Where a CR LF pair was folded,
    // the result is shorter than the range and its indices no longer match the control's.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            out.push_back(u'\n');
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else if (text[i] == 0x0B) {
            out.push_back(u'\n');  // a line break inside a paragraph
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

LONG RichEditTextWidth(HWND richEdit) { return RichEditLinesWidth(richEdit, LONG_MAX); }

LONG RichEditLinesWidth(HWND richEdit, LONG count) {
    const LONG lines = std::min(count, std::max(1L, static_cast<LONG>(SendMessageW(richEdit, EM_GETLINECOUNT, 0, 0))));
    const LONG left = ScrollPosition(richEdit).x;
    LONG widest = 0;
    for (LONG line = 0; line < lines; ++line) {
        const auto start = static_cast<LONG>(SendMessageW(richEdit, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
        if (start < 0) break;
        // EM_LINELENGTH takes a character index within the line, not a line number, hence the
        // line's start.
        const auto length = static_cast<LONG>(SendMessageW(richEdit, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
        // The right edge of a line is where the character after its last one stands. Scrolled
        // right by 40, a line ending at 260 in the client area is 300 wide.
        widest = std::max(widest, PositionOf(richEdit, start + length).x + left);
    }
    return widest;
}

LONG RichEditTextHeight(HWND richEdit) {
    const LONG lines = std::max(1L, static_cast<LONG>(SendMessageW(richEdit, EM_GETLINECOUNT, 0, 0)));
    const LONG top = ScrollPosition(richEdit).y;
    const LONG first = PositionOf(richEdit, 0).y;
    const auto lastStart = static_cast<LONG>(SendMessageW(richEdit, EM_LINEINDEX, static_cast<WPARAM>(lines - 1), 0));
    const LONG last = PositionOf(richEdit, std::max(0L, lastStart)).y;
    // The last line is as high as the lines before it on average; one line alone, as its font.
    LONG lineHeight = lines > 1 ? (last - first) / (lines - 1) : 0;
    if (lineHeight <= 0) {
        HDC dc = GetDC(richEdit);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        ReleaseDC(richEdit, dc);
        lineHeight = metrics.tmHeight;
    }
    return last + top + lineHeight;
}

}  // namespace tavrin::ui::win32
