// The painter on a cairo context: what a picture file is drawn with where no window is.
#pragma once

#include <memory>

#include "toolkit/core/Painter.h"

typedef struct _cairo cairo_t;

namespace tavrin::ui {

// Text goes through cairo's fontconfig faces: a text of ASCII alone in the style's family (Arial
// resolves to its metric-compatible face), any other text in the Simplified-Chinese face, whose
// Latin letters match it closely enough for a mixed label. A multi-line format breaks at LF
// only; there is no word wrapping.
class CCairoPainter : public IPainter {
public:
    // Draws on cr (not owned; it outlives the painter), whose user space is window pixels;
    // pixelRatio is what PixelRatio answers.
    CCairoPainter(cairo_t* cr, double pixelRatio);
    ~CCairoPainter() override;

    void FillRect(const Rect& area, Argb color) override;
    void FillVerticalGradient(const Rect& area, Argb top, Argb bottom) override;
    void DrawBorder(const Rect& area, int width, Argb color) override;
    void DrawBitmap(const Bitmap& bitmap, const Rect& source, const Rect& dest, int alpha) override;
    void DrawText(const Rect& area, const std::u16string& text, const FontStyle& font, Argb color,
                  const TextFormat& format) override;
    void PushClip(const Rect& area) override;
    void PopClip() override;
    double PixelRatio() const override { return pixelRatio; }

private:
    void SelectFont(const FontStyle& font, bool ascii);

    cairo_t* cr;
    double pixelRatio;
    int clips = 0;  // pushes not yet popped: a PopClip beyond them does nothing
};

}  // namespace tavrin::ui
