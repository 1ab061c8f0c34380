// IPainter on a QPainter: alpha-blended fills, vertical gradients, borders, premultiplied
// bitmaps and text in the skin's fonts. On a high-density device QPainter maps the toolkit's
// logical pixels onto device pixels, so text and gradients are drawn at device resolution.
#pragma once

#include <QPainter>

#include "toolkit/core/Painter.h"
#include "toolkit/qt/QtFonts.h"

namespace tavrin::ui {

class CQtPainter final : public IPainter {
public:
    // Both must outlive the painter.
    CQtPainter(QPainter& painter, CQtFonts& fonts);

    void FillRect(const Rect& area, Argb color) override;
    void FillVerticalGradient(const Rect& area, Argb top, Argb bottom) override;
    void DrawBorder(const Rect& area, int width, Argb color) override;
    void DrawBitmap(const Bitmap& bitmap, const Rect& source, const Rect& dest, int alpha) override;
    void DrawText(const Rect& area, const std::u16string& text, const FontStyle& font, Argb color,
                  const TextFormat& format) override;
    void PushClip(const Rect& area) override;
    void PopClip() override;
    double PixelRatio() const override;

private:
    QPainter& painter;
    CQtFonts& fonts;
};

}  // namespace tavrin::ui
