// IPainter on a GDI+ Graphics: alpha-blended fills, vertical gradients, borders, premultiplied
// bitmaps and anti-aliased text in the skin's fonts. The graphics draws in device pixels; a
// world transform maps the toolkit's logical pixels onto them, so text and gradients are
// drawn at device resolution.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "toolkit/core/Painter.h"

namespace tavrin::ui::win32 {

// The skin's fonts as GDI+ fonts. Text with Chinese characters in a face without them ("Arial")
// is drawn in a Simplified-Chinese face instead, since GDI+ does not fall back per character:
// Microsoft YaHei or SimSun on Windows, the WenQuanYi faces that Wine finds on Linux. A missing
// Latin face falls back to its metric twin (Liberation Sans for Arial).
class CGdiplusFonts {
public:
    // The font for a skin font and the text it draws, made once.
    Gdiplus::Font* FontFor(const FontStyle& style, const std::u16string& text);
    // The face chosen for a skin font and the text, as a GDI face name (for printing).
    std::wstring FamilyFor(const std::string& name, const std::u16string& text);
    // Which of the fallback faces are installed, asked of GDI+ (a font enumeration each; safe
    // on another thread), for Adopt to take before the first font is made.
    static std::map<std::wstring, bool> ProbeFallbacks();
    void Adopt(std::map<std::wstring, bool> probed) { installed.merge(probed); }

private:
    bool IsInstalled(const std::wstring& family);
    // Whether the face has Chinese characters (the skin may name a Chinese face itself).
    bool CoversChinese(const std::wstring& family);

    std::map<std::wstring, bool> installed;
    std::map<std::wstring, bool> chinese;
    std::map<std::tuple<std::wstring, int, bool, bool, bool>, std::unique_ptr<Gdiplus::Font>> fonts;
};

// The text as GDI+ is given it. GDI+ draws a CR as a missing glyph: lines end at LF alone (a
// RichEdit's text has CR LF), and a single line shows its line ends as spaces. An empty line
// holds a space, which Wine's GDI+ needs to give the line its height.
std::wstring DrawableText(const std::u16string& text, bool singleLine);

// Whether text holds a character of the CJK blocks (from U+2E80), which Latin faces lack.
bool HasCjk(const std::u16string& text);

class CWin32Painter final : public IPainter {
public:
    // Both must outlive the painter; `ratio` is device pixels per logical pixel.
    CWin32Painter(Gdiplus::Graphics& graphics, CGdiplusFonts& fonts, double ratio);

    void FillRect(const Rect& area, Argb color) override;
    void FillVerticalGradient(const Rect& area, Argb top, Argb bottom) override;
    void DrawBorder(const Rect& area, int width, Argb color) override;
    void DrawBitmap(const Bitmap& bitmap, const Rect& source, const Rect& dest, int alpha) override;
    void DrawText(const Rect& area, const std::u16string& text, const FontStyle& font, Argb color,
                  const TextFormat& format) override;
    void PushClip(const Rect& area) override;
    void PopClip() override;
    double PixelRatio() const override { return ratio; }

private:
    Gdiplus::Graphics& graphics;
    CGdiplusFonts& fonts;
    double ratio;
    std::vector<Gdiplus::GraphicsState> clips;
};

// Prepares a graphics for the painter: logical pixels through the world transform, hard-edged
// fills and image pieces, anti-aliased text.
void PrepareGraphics(Gdiplus::Graphics& graphics, double ratio);

}  // namespace tavrin::ui::win32
