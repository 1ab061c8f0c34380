#include "toolkit/win32/Win32Painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/win32/Win32Fonts.h"
#include "toolkit/win32/Win32Text.h"

namespace tavrin::ui::win32 {
namespace {

// After the skin's own face for other text: Arial's metric twin on Linux, then the faces any
// Windows and Wine have.
constexpr const wchar_t* LATIN_FAMILIES[] = {L"Liberation Sans", L"Arial", L"Segoe UI", L"Tahoma"};

Gdiplus::RectF ToRectF(const Rect& r) {
    return Gdiplus::RectF(static_cast<Gdiplus::REAL>(r.left), static_cast<Gdiplus::REAL>(r.top),
                          static_cast<Gdiplus::REAL>(r.Width()), static_cast<Gdiplus::REAL>(r.Height()));
}

Gdiplus::Color ToColor(Argb color) { return Gdiplus::Color(static_cast<Gdiplus::ARGB>(color)); }

}  // namespace

std::wstring DrawableText(const std::u16string& text, bool singleLine) {
    std::wstring wide;
    wide.reserve(text.size() + 16);
    for (char16_t c : text) {
        if (c == u'\r') continue;
        if (c == u'\n' && singleLine) c = u' ';
        if (c == u'\n' && (wide.empty() || wide.back() == L'\n')) wide.push_back(L' ');
        wide.push_back(static_cast<wchar_t>(c));
    }
    return wide;
}

bool HasCjk(const std::u16string& text) {
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= 0x2E80; });
}

std::map<std::wstring, bool> CGdiplusFonts::ProbeFallbacks() {
    CGdiplusFonts probe;
    for (const wchar_t* family : CHINESE_MONO_FACES) probe.IsInstalled(family);
    for (const wchar_t* family : CHINESE_FACES) probe.IsInstalled(family);
    for (const wchar_t* family : LATIN_FAMILIES) probe.IsInstalled(family);
    return probe.installed;
}

bool CGdiplusFonts::IsInstalled(const std::wstring& family) {
    auto it = installed.find(family);
    if (it != installed.end()) return it->second;
    const Gdiplus::FontFamily probe(family.c_str());
    const bool there = probe.GetLastStatus() == Gdiplus::Ok && probe.IsAvailable();
    installed.emplace(family, there);
    return there;
}

bool CGdiplusFonts::CoversChinese(const std::wstring& family) {
    auto it = chinese.find(family);
    if (it != chinese.end()) return it->second;
    // The face's glyph for 中, looked up through GDI; a face without one answers 0xFFFF.
    bool covers = false;
    if (HDC screen = GetDC(nullptr)) {
        HFONT font = CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, family.c_str());
        HGDIOBJ old = SelectObject(screen, font);
        WORD glyph = 0xFFFF;
        covers = GetGlyphIndicesW(screen, L"\u4E2D", 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 && glyph != 0xFFFF;
        SelectObject(screen, old);
        DeleteObject(font);
        ReleaseDC(nullptr, screen);
    }
    chinese.emplace(family, covers);
    return covers;
}

std::wstring CGdiplusFonts::FamilyFor(const std::string& name, const std::u16string& text) {
    const std::wstring own = Utf8ToWide(name);
    const bool cjk = HasCjk(text);
    if (IsInstalled(own) && (!cjk || CoversChinese(own))) return own;
    if (cjk) {
        if (IsMonospacedFaceName(name)) {
            for (const wchar_t* family : CHINESE_MONO_FACES) {
                if (IsInstalled(family)) return family;
            }
        }
        for (const wchar_t* family : CHINESE_FACES) {
            if (IsInstalled(family)) return family;
        }
    }
    for (const wchar_t* family : LATIN_FAMILIES) {
        if (IsInstalled(family)) return family;
    }
    for (const wchar_t* family : CHINESE_FACES) {
        if (IsInstalled(family)) return family;
    }
    return own;
}

Gdiplus::Font* CGdiplusFonts::FontFor(const FontStyle& style, const std::u16string& text) {
    std::wstring family = FamilyFor(style.name, text);
    auto key = std::make_tuple(family, style.size, style.bold, style.underline, style.italic);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second.get();
    int flags = Gdiplus::FontStyleRegular;
    if (style.bold) flags |= Gdiplus::FontStyleBold;
    if (style.italic) flags |= Gdiplus::FontStyleItalic;
    if (style.underline) flags |= Gdiplus::FontStyleUnderline;
    // The skin's size is the pixel height of the characters: the em size in pixels.
    auto font = std::make_unique<Gdiplus::Font>(family.c_str(), static_cast<Gdiplus::REAL>(std::max(1, style.size)),
                                                flags, Gdiplus::UnitPixel);
    if (font->GetLastStatus() != Gdiplus::Ok) {
        font = std::make_unique<Gdiplus::Font>(L"Tahoma", static_cast<Gdiplus::REAL>(std::max(1, style.size)), flags,
                                               Gdiplus::UnitPixel);
    }
    return fonts.emplace(std::move(key), std::move(font)).first->second.get();
}

void PrepareGraphics(Gdiplus::Graphics& graphics, double ratio) {
    graphics.ScaleTransform(static_cast<Gdiplus::REAL>(ratio), static_cast<Gdiplus::REAL>(ratio));
    // Pixel centres at half coordinates: a rectangle of whole pixels fills exactly those pixels,
    // and a stretched image piece keeps hard edges, as the skin's images are drawn for.
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeNone);
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    graphics.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
    // Grey-scale anti-aliasing: the buffer is blitted as it is, so no sub-pixel colour fringes.
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
}

CWin32Painter::CWin32Painter(Gdiplus::Graphics& graphics, CGdiplusFonts& fonts, double ratio)
    : graphics(graphics), fonts(fonts), ratio(ratio) {}

void CWin32Painter::FillRect(const Rect& area, Argb color) {
    if (area.IsEmpty()) return;
    Gdiplus::SolidBrush brush(ToColor(color));
    graphics.FillRectangle(&brush, ToRectF(area));
}

void CWin32Painter::FillVerticalGradient(const Rect& area, Argb top, Argb bottom) {
    if (area.IsEmpty()) return;
    // From the top edge to the bottom edge; flipped tiling keeps GDI+ from wrapping the bottom
    // colour into the first row.
    Gdiplus::LinearGradientBrush brush(
        Gdiplus::PointF(0, static_cast<Gdiplus::REAL>(area.top)), Gdiplus::PointF(0, static_cast<Gdiplus::REAL>(area.bottom)),
        ToColor(top), ToColor(bottom));
    brush.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    graphics.FillRectangle(&brush, ToRectF(area));
}

void CWin32Painter::DrawBorder(const Rect& area, int width, Argb color) {
    if (area.IsEmpty() || width <= 0) return;
    const int w = std::min({width, (area.Width() + 1) / 2, (area.Height() + 1) / 2});
    FillRect(Rect{area.left, area.top, area.right, area.top + w}, color);
    FillRect(Rect{area.left, area.bottom - w, area.right, area.bottom}, color);
    FillRect(Rect{area.left, area.top + w, area.left + w, area.bottom - w}, color);
    FillRect(Rect{area.right - w, area.top + w, area.right, area.bottom - w}, color);
}

namespace {

// source's pixels of bitmap scaled to width x height by nearest neighbour, each device pixel
// taking the source pixel under its centre.
std::vector<Argb> StretchedPixels(const Bitmap& bitmap, const Rect& source, int width, int height) {
    std::vector<Argb> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    const long long sw = source.Width();
    const long long sh = source.Height();
    std::vector<int> column(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) column[static_cast<size_t>(x)] = source.left + static_cast<int>((2LL * x + 1) * sw / (2LL * width));
    for (int y = 0; y < height; ++y) {
        const int row = source.top + static_cast<int>((2LL * y + 1) * sh / (2LL * height));
        Argb* out = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) out[x] = bitmap.At(column[static_cast<size_t>(x)], row);
    }
    return pixels;
}

}  // namespace

void CWin32Painter::DrawBitmap(const Bitmap& bitmap, const Rect& source, const Rect& dest, int alpha) {
    if (!bitmap.IsValid() || source.IsEmpty() || dest.IsEmpty() || alpha <= 0) return;
    if (source.left < 0 || source.top < 0 || source.right > bitmap.width || source.bottom > bitmap.height) return;
    // Drawn at full opacity without attributes (the quicker path); a fade through a colour
    // matrix that scales alpha.
    Gdiplus::ImageAttributes attributes;
    if (alpha < 255) {
        Gdiplus::ColorMatrix matrix{};
        for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1.0f;
        matrix.m[3][3] = static_cast<Gdiplus::REAL>(alpha) / 255.0f;
        attributes.SetColorMatrix(&matrix);
    }
    // The destination in device pixels. GDI+ under Wine leaves the first device column of a
    // stretched image unpainted (a black column where the skin's corner meets its stretched
    // middle, at 192 dpi and when maximised), and draws an image at its own size exactly: a
    // piece that is to be stretched is stretched here first, and every piece is drawn pixel for
    // pixel in device space.
    const auto device = [this](int v) { return static_cast<int>(std::lround(v * ratio)); };
    const Rect target{device(dest.left), device(dest.top), device(dest.right), device(dest.bottom)};
    if (target.IsEmpty()) return;
    // The cache's pixels are premultiplied 0xAARRGGBB words, this format's layout; the GDI+
    // bitmap only borrows them for the draw and never writes to them.
    std::vector<Argb> stretched;
    const Argb* pixels = bitmap.pixels.data();
    int stride = bitmap.width;
    int imageWidth = bitmap.width;
    int imageHeight = bitmap.height;
    Rect from = source;
    if (target.Width() != source.Width() || target.Height() != source.Height()) {
        stretched = StretchedPixels(bitmap, source, target.Width(), target.Height());
        pixels = stretched.data();
        stride = imageWidth = target.Width();
        imageHeight = target.Height();
        from = Rect{0, 0, target.Width(), target.Height()};
    }
    Gdiplus::Bitmap image(imageWidth, imageHeight, stride * 4, PixelFormat32bppPARGB,
                          reinterpret_cast<BYTE*>(const_cast<Argb*>(pixels)));
    if (image.GetLastStatus() != Gdiplus::Ok) return;
    const Gdiplus::GraphicsState state = graphics.Save();
    graphics.ResetTransform();
    graphics.DrawImage(&image, ToRectF(target), static_cast<Gdiplus::REAL>(from.left),
                       static_cast<Gdiplus::REAL>(from.top), static_cast<Gdiplus::REAL>(from.Width()),
                       static_cast<Gdiplus::REAL>(from.Height()), Gdiplus::UnitPixel,
                       alpha < 255 ? &attributes : nullptr);
    graphics.Restore(state);
}

void CWin32Painter::DrawText(const Rect& area, const std::u16string& text, const FontStyle& font, Argb color,
                             const TextFormat& format) {
    if (area.IsEmpty() || text.empty()) return;
    // The typographic format adds no padding at the ends; trailing spaces count, nothing is
    // trimmed and the text may reach past the area, as the other backends draw it.
    Gdiplus::StringFormat layout(Gdiplus::StringFormat::GenericTypographic());
    INT flags = layout.GetFormatFlags() | Gdiplus::StringFormatFlagsMeasureTrailingSpaces |
                Gdiplus::StringFormatFlagsNoClip;
    if (format.singleLine) flags |= Gdiplus::StringFormatFlagsNoWrap;
    layout.SetFormatFlags(flags);
    layout.SetTrimming(Gdiplus::StringTrimmingNone);
    switch (format.horizontal) {
        case TextHAlign::Left: layout.SetAlignment(Gdiplus::StringAlignmentNear); break;
        case TextHAlign::Center: layout.SetAlignment(Gdiplus::StringAlignmentCenter); break;
        case TextHAlign::Right: layout.SetAlignment(Gdiplus::StringAlignmentFar); break;
    }
    switch (format.vertical) {
        case TextVAlign::Top: layout.SetLineAlignment(Gdiplus::StringAlignmentNear); break;
        case TextVAlign::Center: layout.SetLineAlignment(Gdiplus::StringAlignmentCenter); break;
        case TextVAlign::Bottom: layout.SetLineAlignment(Gdiplus::StringAlignmentFar); break;
    }
    Gdiplus::SolidBrush brush(ToColor(color | COLOR_ALPHA_MASK));
    const std::wstring wide = DrawableText(text, format.singleLine);
    graphics.DrawString(wide.c_str(), static_cast<INT>(wide.size()), fonts.FontFor(font, text), ToRectF(area),
                        &layout, &brush);
}

void CWin32Painter::PushClip(const Rect& area) {
    clips.push_back(graphics.Save());
    graphics.IntersectClip(ToRectF(area));
}

void CWin32Painter::PopClip() {
    if (clips.empty()) return;
    graphics.Restore(clips.back());
    clips.pop_back();
}

}  // namespace tavrin::ui::win32
