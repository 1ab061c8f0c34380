// A painter that writes SVG text: rectangles, gradients and text as SVG elements, the text kept
// as text (selectable and searchable in a report), in the style's family with the Chinese faces
// of both platforms after it for the viewer to fall back on. Bitmaps are not drawn.
#pragma once

#include <string>

#include "toolkit/core/Painter.h"

namespace tavrin::ui {

class CSvgPainter final : public IPainter {
public:
    // A picture of size window pixels (each side at least 1).
    explicit CSvgPainter(Size size);

    void FillRect(const Rect& area, Argb color) override;
    void FillVerticalGradient(const Rect& area, Argb top, Argb bottom) override;
    void DrawBorder(const Rect& area, int width, Argb color) override;
    void DrawBitmap(const Bitmap& bitmap, const Rect& source, const Rect& dest, int alpha) override;
    void DrawText(const Rect& area, const std::u16string& text, const FontStyle& font, Argb color,
                  const TextFormat& format) override;
    void PushClip(const Rect& area) override;
    void PopClip() override;
    double PixelRatio() const override { return 1.0; }

    // The document: what was drawn, every clip still pushed closed.
    std::string Finish();

private:
    void PutRect(const Rect& area, const std::string& fill, Argb color, bool opaque);

    std::string body;
    Size size;
    int clips = 0;     // pushed and not yet popped
    int nextId = 0;    // of the clip paths and gradients
};

}  // namespace tavrin::ui
