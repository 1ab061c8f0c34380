// The drawing interface controls paint through. The Qt backend implements it; tests record
// the calls. Coordinates are window client pixels (logical pixels: on a high-density screen one
// of them covers PixelRatio() device pixels).
#pragma once

#include <ostream>
#include <string>

#include "toolkit/core/Bitmap.h"
#include "toolkit/core/Geometry.h"

namespace tavrin::ui {

// A font of the skin: <Font name size bold underline italic/>.
struct FontStyle {
    std::string name = "Arial";
    int size = 12;  // pixel height of the characters
    bool bold = false;
    bool underline = false;
    bool italic = false;
    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

struct TextFormat {
    TextHAlign horizontal = TextHAlign::Left;
    TextVAlign vertical = TextVAlign::Center;
    bool singleLine = true;
    friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

// One image draw as a control asks for it, resolved against the control: `source` is clamped
// to the image and never empty, `dest` is absolute and already clipped to the control. The
// window's image cache turns it into plain bitmap draws.
struct ImagePaint {
    std::string file;  // entry name in the skin package, as the markup wrote it
    Rect source;
    Rect dest;
    Rect corner;       // nine-slice widths in image pixels; all zero = plain stretch
    bool hasMask = false;
    Argb mask = 0;     // #AARRGGBB, alpha included
    int fade = 255;    // 0..255
    friend bool operator==(const ImagePaint&, const ImagePaint&) = default;
};

inline void PrintTo(const FontStyle& f, std::ostream* os) {
    *os << f.name << " " << f.size << "px" << (f.bold ? " bold" : "") << (f.underline ? " underline" : "")
        << (f.italic ? " italic" : "");
}
inline void PrintTo(const TextFormat& f, std::ostream* os) {
    *os << "h" << static_cast<int>(f.horizontal) << " v" << static_cast<int>(f.vertical)
        << (f.singleLine ? " single line" : " multi-line");
}
inline void PrintTo(const ImagePaint& i, std::ostream* os) {
    *os << i.file << " source " << i.source << " dest " << i.dest << " corner " << i.corner;
    if (i.hasMask) *os << " mask " << std::hex << i.mask << std::dec;
    *os << " fade " << i.fade;
}

class IPainter {
public:
    virtual ~IPainter() = default;
    // Alpha FF is opaque, anything between 01 and FE is blended.
    virtual void FillRect(const Rect& area, Argb color) = 0;
    // From `top` at the top edge to `bottom` at the bottom edge; both carry the same alpha.
    virtual void FillVerticalGradient(const Rect& area, Argb top, Argb bottom) = 0;
    // A frame of `width` pixels inside `area`; the colour is opaque.
    virtual void DrawBorder(const Rect& area, int width, Argb color) = 0;
    // Draws the `source` pixels of a premultiplied bitmap stretched over `dest`, at an opacity
    // of alpha / 255 (0..255).
    virtual void DrawBitmap(const Bitmap& bitmap, const Rect& source, const Rect& dest,
                            int alpha) = 0;
    // The colour is opaque.
    virtual void DrawText(const Rect& area, const std::u16string& text, const FontStyle& font,
                          Argb color, const TextFormat& format) = 0;
    // Clips are nested: each push intersects with the one before until its pop.
    virtual void PushClip(const Rect& area) = 0;
    virtual void PopClip() = 0;
    // Device pixels per window pixel: 1 on a plain screen, 2 on a high-density one.
    virtual double PixelRatio() const = 0;
};

}  // namespace tavrin::ui
