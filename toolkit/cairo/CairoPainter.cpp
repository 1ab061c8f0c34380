/*
 * Paints fills, gradients, borders, bitmaps and text on a cairo context that the caller owns. A
 * draw call sets the source it needs, paints at once and keeps nothing, so calls may come in any
 * sequence. Clips are the exception: they nest through cairo's save and restore, and a count of
 * open ones keeps the two balanced. Text is drawn in a fixed order, since the font has to be
 * selected before the lines can be measured and placed.
 */
#include "toolkit/cairo/CairoPainter.h"

#include <cairo.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/Utf.h"

namespace tavrin::ui {
namespace {

// The Simplified-Chinese face the Debian package depends on (fonts-wqy-microhei).
constexpr const char* CHINESE_FAMILY = "WenQuanYi Micro Hei";

// With `opaque` the top byte of the colour is ignored, as borders and text want: 0x00FF0000 is
// then solid red, while a fill with it leaves no mark.
void SetColor(cairo_t* cr, Argb color, bool opaque) {
    const double alpha = opaque ? 1.0 : ((color >> 24) & 0xFF) / 255.0;
    cairo_set_source_rgba(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                          (color & 0xFF) / 255.0, alpha);
}

void AddRect(cairo_t* cr, const Rect& area) {
    cairo_rectangle(cr, area.left, area.top, area.Width(), area.Height());
}

bool IsAscii(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t u) { return u < 0x80; });
}

}  // namespace

CCairoPainter::CCairoPainter(cairo_t* cr, double pixelRatio) : cr(cr), pixelRatio(pixelRatio) {
    // Grey anti-aliasing whatever the desktop's settings: a file is seen on any screen, and the
    // same picture comes out on every machine with the same faces.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

CCairoPainter::~CCairoPainter() {
    // Takes back clips that were never popped, because the context lives on after the painter. The
    // font options set in the constructor stay.
    for (; clips > 0; --clips) cairo_restore(cr);
}

void CCairoPainter::FillRect(const Rect& area, Argb color) {
    if (area.IsEmpty()) return;
    SetColor(cr, color, false);
    AddRect(cr, area);
    cairo_fill(cr);
}

void CCairoPainter::FillVerticalGradient(const Rect& area, Argb top, Argb bottom) {
    if (area.IsEmpty()) return;
    // The gradient's line is in the same coordinates as the area, so offset 0 falls on its top
    // edge and offset 1 on its bottom edge.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, area.top, 0, area.bottom);
    for (const auto& [offset, color] : {std::pair{0.0, top}, std::pair{1.0, bottom}}) {
        cairo_pattern_add_color_stop_rgba(gradient, offset, ((color >> 16) & 0xFF) / 255.0,
                                          ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0,
                                          ((color >> 24) & 0xFF) / 255.0);
    }
    cairo_set_source(cr, gradient);
    AddRect(cr, area);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
}

void CCairoPainter::DrawBorder(const Rect& area, int width, Argb color) {
    if (area.IsEmpty() || width <= 0) return;
    const int w = std::min({width, (area.Width() + 1) / 2, (area.Height() + 1) / 2});
    SetColor(cr, color, true);
    AddRect(cr, {area.left, area.top, area.right, area.top + w});
    AddRect(cr, {area.left, area.bottom - w, area.right, area.bottom});
    // The side bands run between the top and bottom ones. For an area from 0,0 to 10,4 and a width
    // of 1 they go from y 1 to y 3, and one fill paints the four bands together.
    AddRect(cr, {area.left, area.top + w, area.left + w, area.bottom - w});
    AddRect(cr, {area.right - w, area.top + w, area.right, area.bottom - w});
    cairo_fill(cr);
}

void CCairoPainter::DrawBitmap(const Bitmap& bitmap, const Rect& source, const Rect& dest, int alpha) {
    if (!bitmap.IsValid() || source.IsEmpty() || dest.IsEmpty() || alpha <= 0) return;
    // Premultiplied 0xAARRGGBB words in native order are cairo's ARGB32; the surface only
    // borrows them for the draw.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, bitmap.width);
    // The bitmap's rows are packed without padding. If cairo wanted another stride the rows would
    // be read askew, so nothing is drawn.
    if (stride != bitmap.width * 4) return;
    cairo_surface_t* image = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<Argb*>(bitmap.pixels.data())), CAIRO_FORMAT_ARGB32,
        bitmap.width, bitmap.height, stride);
    cairo_save(cr);
    // The paint below covers everything within the clip, so this is what confines it to dest. It
    // has to come before the scaling, as dest is in unscaled coordinates.
    AddRect(cr, dest);
    cairo_clip(cr);
    // Moves dest's corner to the origin before scaling, so that the source offset below is counted
    // in bitmap pixels. With source 10 to 20 and dest 100 to 130 the scale is 3, and bitmap column
    // 15 lands at 100 + (15 - 10) * 3 = 115.
    cairo_translate(cr, dest.left, dest.top);
    cairo_scale(cr, static_cast<double>(dest.Width()) / source.Width(),
                static_cast<double>(dest.Height()) / source.Height());
    cairo_set_source_surface(cr, image, -source.left, -source.top);
    // Stretched pieces keep hard pixel edges, as the skin's images are drawn for.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint_with_alpha(cr, alpha / 255.0);
    // Also puts back the former source, so the context does not go on referring to an image whose
    // pixels belong to the bitmap.
    cairo_restore(cr);
    cairo_surface_destroy(image);
}

void CCairoPainter::SelectFont(const FontStyle& font, bool ascii) {
    cairo_select_font_face(cr, ascii ? font.name.c_str() : CHINESE_FAMILY,
                           font.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    // A size of zero or less would give cairo a font matrix it cannot invert, so 1 is the least.
    cairo_set_font_size(cr, std::max(font.size, 1));
}

void CCairoPainter::DrawText(const Rect& area, const std::u16string& text, const FontStyle& font,
                             Argb color, const TextFormat& format) {
    if (area.IsEmpty() || text.empty()) return;
    // One face serves the whole text: a single character outside ASCII switches all its lines.
    SelectFont(font, IsAscii(text));
    std::vector<std::string> lines;
    if (format.singleLine) {
        lines.push_back(Utf16ToUtf8(text));
    } else {
        // The <= lets a final LF yield an empty last line, which counts in the height: "a\n" gives
        // "a" and "".
        for (size_t start = 0; start <= text.size();) {
            const size_t end = std::min(text.find(u'\n', start), text.size());
            lines.push_back(Utf16ToUtf8(std::u16string_view(text).substr(start, end - start)));
            start = end + 1;
        }
    }
    cairo_font_extents_t metrics;
    cairo_font_extents(cr, &metrics);
    const double lineHeight = metrics.ascent + metrics.descent;
    const double total = lineHeight * static_cast<double>(lines.size());
    double y = area.top;
    // The offset is negative when the text is too tall. Two lines of 12 in an area of 20 start 2
    // above it, and the clip cuts both ends alike.
    if (format.vertical == TextVAlign::Center) y += (area.Height() - total) / 2;
    if (format.vertical == TextVAlign::Bottom) y += area.Height() - total;
    cairo_save(cr);
    AddRect(cr, area);
    cairo_clip(cr);
    SetColor(cr, color, true);
    for (const std::string& line : lines) {
        cairo_text_extents_t extents;
        // Alignment uses the advance, not the inked width, so spaces at the ends count.
        cairo_text_extents(cr, line.c_str(), &extents);
        double x = area.left;
        if (format.horizontal == TextHAlign::Center) x += (area.Width() - extents.x_advance) / 2;
        if (format.horizontal == TextHAlign::Right) x += area.Width() - extents.x_advance;
        const double baseline = y + metrics.ascent;
        cairo_move_to(cr, x, baseline);
        cairo_show_text(cr, line.c_str());
        if (font.underline) {
            cairo_rectangle(cr, x, baseline + 1, extents.x_advance, 1);
            cairo_fill(cr);
        }
        y += lineHeight;
    }
    cairo_restore(cr);
}

void CCairoPainter::PushClip(const Rect& area) {
    // A clip can only shrink the current one; restoring the saved state is what widens it again.
    cairo_save(cr);
    AddRect(cr, area);
    cairo_clip(cr);
    ++clips;
}

void CCairoPainter::PopClip() {
    // Without this a surplus pop would undo a save made by the context's owner.
    if (clips == 0) return;
    cairo_restore(cr);
    --clips;
}

}  // namespace tavrin::ui
