// The desktop's services of the Win32 backend: the clipboard, the save dialog, a text drawn
// into a PNG file and the print dialog.
#include <windows.h>
#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/core/FileFilter.h"
#include "toolkit/win32/Win32Backend.h"
#include "toolkit/win32/Win32Text.h"

namespace tavrin::ui::win32 {
namespace {

// White around the text of a picture, logical pixels.
constexpr int PICTURE_MARGIN = 12;
// Paper around the printed text: half an inch.
constexpr int PRINT_MARGIN_PER_INCH = 2;

// The encoder GDI+ registers for a MIME type ("image/png").
bool FindEncoder(const wchar_t* mime, CLSID& found) {
    UINT count = 0, bytes = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return false;
    // The buffer is sized by the byte count GDI+ reports, not by count times the size of the
    // struct: the MimeType strings that the entries point to are stored in the same block behind
    // them. It must therefore outlive the search loop.
    std::vector<unsigned char> room(bytes);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(room.data());
    if (Gdiplus::GetImageEncoders(count, bytes, codecs) != Gdiplus::Ok) return false;
    for (UINT i = 0; i < count; ++i) {
        if (std::wstring(codecs[i].MimeType) == mime) {
            found = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

// The dialog's filter: the name, NUL, the patterns, NUL, and a closing NUL.
std::wstring DialogFilter(const FileFilter& filter) {
    // "Text" with "*.txt" becomes Text NUL *.txt NUL NUL. The NULs are pushed one by one because
    // appending a literal would stop at its first NUL, and the double NUL is how the dialog finds
    // the end of the list.
    std::wstring out = ToWide(filter.name);
    out.push_back(L'\0');
    out += ToWide(filter.patterns);
    out.push_back(L'\0');
    out.push_back(L'\0');
    return out;
}

std::wstring DocumentsFolder() {
    PWSTR folder = nullptr;
    std::wstring out;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &folder)) && folder != nullptr) out = folder;
    // Freed whether or not the call succeeded, as the shell requires; CoTaskMemFree ignores null.
    // On failure the result is an empty string, which AskSavePath turns into no initial folder.
    CoTaskMemFree(folder);
    return out;
}

// The text's lines, split at LF (a CR before it dropped).
std::vector<std::wstring> Lines(const std::u16string& text) {
    // Starts with one empty line so that back() is valid from the first character on. "a\r\nb\n"
    // gives "a" and "b"; an empty text gives one empty line, so PrintPages still prints one blank
    // page.
    std::vector<std::wstring> lines(1);
    for (char16_t c : text) {
        if (c == u'\n') {
            if (!lines.back().empty() && lines.back().back() == L'\r') lines.back().pop_back();
            lines.emplace_back();
        } else {
            lines.back().push_back(static_cast<wchar_t>(c));
        }
    }
    // A final LF ends the last line and starts no new one. Only one empty line is dropped: "a\n\n"
    // keeps "a" and an empty line.
    if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    return lines;
}

// Where the lines go on paper: device pixels of the printer.
struct PageLayout {
    int marginX = 0;
    int marginY = 0;
    int lineHeight = 1;
};

// The lines as a print job of as many pages as they fill; false when the printer failed.
bool PrintPages(HDC printer, HFONT font, const std::wstring& title, const std::vector<std::wstring>& lines,
                const PageLayout& page) {
    const int pageHeight = GetDeviceCaps(printer, VERTRES);
    // Whole lines between the top and bottom margins: a page 3000 pixels high with margins of 300
    // and lines of 100 holds (3000 - 600) / 100 = 24. At least one, since a step of zero would
    // keep the page loop from ending. lineHeight must not be zero; PrintText makes sure of that.
    const std::size_t perPage = static_cast<std::size_t>(std::max(1, (pageHeight - 2 * page.marginY) / page.lineHeight));
    DOCINFOW document{};
    document.cbSize = sizeof document;
    document.lpszDocName = title.c_str();
    bool ok = StartDocW(printer, &document) > 0;
    for (std::size_t first = 0; ok && first < lines.size(); first += perPage) {
        ok = StartPage(printer) > 0;
        // Some drivers reset the font at each page.
        SelectObject(printer, font);
        for (std::size_t i = first; ok && i < std::min(lines.size(), first + perPage); ++i) {
            const int y = page.marginY + static_cast<int>(i - first) * page.lineHeight;
            TextOutW(printer, page.marginX, y, lines[i].c_str(), static_cast<int>(lines[i].size()));
        }
        ok = ok && EndPage(printer) > 0;
    }
    // A failed step ends the loops through ok. The job is then aborted rather than ended, so the
    // spooler does not take it for a finished document.
    if (!ok) {
        AbortDoc(printer);
        return false;
    }
    return EndDoc(printer) > 0;
}

}  // namespace

void CWin32Backend::CopyToClipboard(const std::u16string& text) {
    // Another program may hold the clipboard for a moment.
    bool opened = false;
    // Ten tries with 10 ms after each failed one, so the calling thread is held for about a tenth
    // of a second before the copy is given up silently.
    for (int attempt = 0; attempt < 10 && !(opened = OpenClipboard(window) != FALSE); ++attempt) Sleep(10);
    if (!opened) return;
    // Also makes this window the clipboard's owner, so it has to come between OpenClipboard and
    // SetClipboardData.
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    // SetClipboardData wants movable memory, hence the handle and the lock around the copy. The
    // size counts the closing NUL that CF_UNICODETEXT needs.
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (auto* units = static_cast<wchar_t*>(GlobalLock(memory))) {
            std::copy(text.begin(), text.end(), units);
            units[text.size()] = L'\0';
            GlobalUnlock(memory);
            // After a successful call the system owns the memory and it must not be freed here;
            // only a refused block is still ours.
            if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

std::optional<std::string> CWin32Backend::AskSavePath(const std::u16string& caption, const std::u16string& suggested,
                                                      const std::u16string& filter) {
    const FileFilter parsed = ParseFileFilter(filter);
    const std::wstring filters = DialogFilter(parsed);
    const std::wstring extension = ToWide(parsed.extension);
    // A bare name is offered in the user's documents, not where the program started.
    const std::wstring offered = ToWide(suggested);
    const std::wstring folder =
        offered.find_first_of(L"\\/") == std::wstring::npos ? DocumentsFolder() : std::wstring();
    // The dialog reads the suggested name from this buffer and writes the chosen path back into
    // it. At most 32767 characters are copied in, so the last one stays NUL.
    std::vector<wchar_t> file(32768, L'\0');
    std::copy_n(offered.begin(), std::min(offered.size(), file.size() - 1), file.begin());
    const std::wstring title = ToWide(caption);
    // The structure only points to filters, file, folder, title and extension, so these locals
    // have to live until GetSaveFileNameW returns.
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window;
    dialog.lpstrFilter = filters.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = title.c_str();
    // Added by the dialog when the user types a name without an extension; null leaves the name as
    // typed.
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER | OFN_HIDEREADONLY;
    // Zero means cancelled as well as failed; the caller gets nullopt for both.
    if (!GetSaveFileNameW(&dialog)) return std::nullopt;
    return WideToUtf8(file.data());
}

bool CWin32Backend::SaveTextPicture(const std::u16string& text, const FontStyle& font, const std::string& path) {
    CLSID png{};
    if (!FindEncoder(L"image/png", png)) return false;
    const std::wstring wide = DrawableText(text, false);
    Gdiplus::Font* face = fonts.FontFor(font, text);
    // A copy of GDI+'s shared typographic format, so the flags set below stay local. That format
    // leaves out the padding the default one adds around a text, which would make the margins
    // uneven.
    Gdiplus::StringFormat layout(Gdiplus::StringFormat::GenericTypographic());
    layout.SetFormatFlags(layout.GetFormatFlags() | Gdiplus::StringFormatFlagsNoWrap |
                          Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    // Measured on a one-pixel surface: the text's extent in logical pixels, laid out unwrapped.
    Gdiplus::Bitmap probe(1, 1, PixelFormat32bppARGB);
    Gdiplus::RectF extent;
    {
        Gdiplus::Graphics measure(&probe);
        measure.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
        measure.MeasureString(wide.c_str(), static_cast<INT>(wide.size()), face, Gdiplus::PointF(0, 0), &layout,
                              &extent);
    }
    const double ratio = scale;
    // Rounded up twice so no edge is cut: an extent of 100.3 at ratio 1.5 gives 101 + 24 = 125
    // logical pixels, then 187.5, so 188 device pixels.
    const int width = static_cast<int>(std::ceil((std::ceil(extent.Width) + 2 * PICTURE_MARGIN) * ratio));
    const int height = static_cast<int>(std::ceil((std::ceil(extent.Height) + 2 * PICTURE_MARGIN) * ratio));
    // The product is taken in 64 bits, since two large int sides could overflow before the
    // comparison. The limit is the one the image decoder uses.
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > WIN32_IMAGE_PIXELS_MAX) return false;
    Gdiplus::Bitmap picture(width, height, PixelFormat24bppRGB);
    {
        // The block ends the Graphics before Save, so all drawing has reached the bitmap when it
        // is encoded.
        Gdiplus::Graphics graphics(&picture);
        graphics.Clear(Gdiplus::Color(0xFF, 0xFF, 0xFF));
        PrepareGraphics(graphics, ratio);
        Gdiplus::SolidBrush ink(Gdiplus::Color(0, 0, 0));
        graphics.DrawString(wide.c_str(), static_cast<INT>(wide.size()), face,
                            Gdiplus::PointF(PICTURE_MARGIN, PICTURE_MARGIN), &layout, &ink);
    }
    return picture.Save(Utf8ToWide(path).c_str(), &png, nullptr) == Gdiplus::Ok;
}

bool CWin32Backend::PrintText(const std::u16string& text, const FontStyle& font, const std::u16string& title) {
    PRINTDLGW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window;
    // Selection and page numbers are disabled, so the whole text is printed. Copies are left to
    // the printer driver, which is why the pages are sent once.
    dialog.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE;
    if (!PrintDlgW(&dialog) || dialog.hDC == nullptr) {
        if (dialog.hDevMode != nullptr) GlobalFree(dialog.hDevMode);
        if (dialog.hDevNames != nullptr) GlobalFree(dialog.hDevNames);
        return false;
    }
    HDC printer = dialog.hDC;
    // The skin's sizes are screen pixels; on paper the same size in points (96 pixels an inch).
    const int dpiY = GetDeviceCaps(printer, LOGPIXELSY);
    const int dpiX = GetDeviceCaps(printer, LOGPIXELSX);
    const double points = std::max(1, font.size) * 72.0 / 96.0;
    // A size of 16 pixels is 12 points, which on a 600 dpi printer is 100 device pixels.
    // CreateFontW gets it negated, meaning the height of the characters and not of the cell.
    const int height = static_cast<int>(std::lround(points * dpiY / 72.0));
    const std::wstring family = fonts.FamilyFor(font.name, text);
    HFONT paperFont = CreateFontW(-height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic, font.underline, FALSE,
                                  DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                  DEFAULT_PITCH, family.c_str());
    HGDIOBJ oldFont = SelectObject(printer, paperFont);
    TEXTMETRICW metrics{};
    GetTextMetricsW(printer, &metrics);
    // At least 1, because PrintPages divides by it.
    const int lineHeight = std::max<int>(1, metrics.tmHeight + metrics.tmExternalLeading);

    const bool ok = PrintPages(printer, paperFont, ToWide(title), Lines(text),
                               PageLayout{dpiX / PRINT_MARGIN_PER_INCH, dpiY / PRINT_MARGIN_PER_INCH, lineHeight});
    // The old font goes back first: GDI does not delete a font properly while it is selected into
    // a DC.
    SelectObject(printer, oldFont);
    DeleteObject(paperFont);
    DeleteDC(printer);
    if (dialog.hDevMode != nullptr) GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames != nullptr) GlobalFree(dialog.hDevNames);
    return ok;
}

bool CWin32Backend::PrintPicture(Size size, const std::function<void(IPainter&)>& paint, const std::u16string& title) {
    // Checked before the dialog opens; both sides are divisors further down.
    if (size.cx <= 0 || size.cy <= 0) return false;
    PRINTDLGW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window;
    dialog.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE;
    if (!PrintDlgW(&dialog) || dialog.hDC == nullptr) {
        if (dialog.hDevMode != nullptr) GlobalFree(dialog.hDevMode);
        if (dialog.hDevNames != nullptr) GlobalFree(dialog.hDevNames);
        return false;
    }
    HDC printer = dialog.hDC;
    // Inside the same half-inch margin as the text, as large as the page holds the picture.
    const int marginX = GetDeviceCaps(printer, LOGPIXELSX) / PRINT_MARGIN_PER_INCH;
    const int marginY = GetDeviceCaps(printer, LOGPIXELSY) / PRINT_MARGIN_PER_INCH;
    const int pageWidth = GetDeviceCaps(printer, HORZRES) - 2 * marginX;
    const int pageHeight = GetDeviceCaps(printer, VERTRES) - 2 * marginY;
    // The smaller ratio keeps the proportions and fits both sides: 700 x 500 on a free area of
    // 4200 x 6000 gives min(6, 12) = 6, so 4200 x 3000 on paper. The lower bound keeps the scale
    // positive when the margins leave no room, as the offsets below divide by it.
    const double scale = std::max(0.01, std::min(static_cast<double>(pageWidth) / size.cx,
                                                 static_cast<double>(pageHeight) / size.cy));
    const std::wstring name = ToWide(title);
    DOCINFOW document{};
    document.cbSize = sizeof document;
    document.lpszDocName = name.c_str();
    bool ok = StartDocW(printer, &document) > 0 && StartPage(printer) > 0;
    if (ok) {
        // Lives only inside this block: GDI+ must have let go of the printer DC before EndPage is
        // called on it.
        Gdiplus::Graphics graphics(printer);
        // On a printer GDI+ counts in hundredths of an inch by default; the margins and the scale
        // here are in device pixels.
        graphics.SetPageUnit(Gdiplus::UnitPixel);
        PrepareGraphics(graphics, scale);
        // The offset is given in the picture's own units, so the margin is divided by the scale:
        // 300 device pixels at scale 6 are 50 units.
        graphics.TranslateTransform(static_cast<Gdiplus::REAL>(marginX / scale), static_cast<Gdiplus::REAL>(marginY / scale));
        CWin32Painter painter(graphics, fonts, scale);
        paint(painter);
    }
    ok = ok && EndPage(printer) > 0;
    ok = EndDoc(printer) > 0 && ok;
    DeleteDC(printer);
    if (dialog.hDevMode != nullptr) GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames != nullptr) GlobalFree(dialog.hDevNames);
    return ok;
}

}  // namespace tavrin::ui::win32
