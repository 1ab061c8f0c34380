#include "toolkit/core/SvgPainter.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "base/Utf.h"

namespace tavrin::ui {
namespace {

// "#RRGGBB" of a colour.
std::string Hex(Argb color) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(color & COLOR_RGB_MASK));
    return text;
}

// An opacity of 0..1 with at most three decimals, "1" for opaque.
std::string Opacity(Argb color) {
    const unsigned alpha = color >> 24;
    if (alpha == 0xFF) return "1";
    char text[16];
    std::snprintf(text, sizeof text, "%.3g", alpha / 255.0);
    return text;
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// Text and attribute values with the five XML entities; control characters other than tab
// are left out, since XML 1.0 cannot hold them.
void PutEscaped(std::string& out, std::u16string_view text) {
    for (const char c : Utf16ToUtf8(text)) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default:
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
        }
    }
}

}  // namespace

CSvgPainter::CSvgPainter(Size size) : size{std::max(size.cx, 1), std::max(size.cy, 1)} {}

void CSvgPainter::PutRect(const Rect& area, const std::string& fill, Argb color, bool opaque) {
    body += "<rect x=\"" + std::to_string(area.left) + "\" y=\"" + std::to_string(area.top) + "\" width=\"" +
            std::to_string(area.Width()) + "\" height=\"" + std::to_string(area.Height()) + "\" fill=\"" + fill + "\"";
    if (!opaque && (color >> 24) != 0xFF) body += " fill-opacity=\"" + Opacity(color) + "\"";
    body += "/>\n";
}

void CSvgPainter::FillRect(const Rect& area, Argb color) {
    if (area.IsEmpty() || (color >> 24) == 0) return;
    PutRect(area, Hex(color), color, false);
}

void CSvgPainter::FillVerticalGradient(const Rect& area, Argb top, Argb bottom) {
    if (area.IsEmpty()) return;
    const std::string id = "g" + std::to_string(nextId++);
    body += "<linearGradient id=\"" + id + "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">";
    body += "<stop offset=\"0\" stop-color=\"" + Hex(top) + "\" stop-opacity=\"" + Opacity(top) + "\"/>";
    body += "<stop offset=\"1\" stop-color=\"" + Hex(bottom) + "\" stop-opacity=\"" + Opacity(bottom) + "\"/>";
    body += "</linearGradient>\n";
    PutRect(area, "url(#" + id + ")", 0, true);
}

void CSvgPainter::DrawBorder(const Rect& area, int width, Argb color) {
    if (area.IsEmpty() || width <= 0) return;
    const int w = std::min({width, (area.Width() + 1) / 2, (area.Height() + 1) / 2});
    const std::string fill = Hex(color);
    PutRect({area.left, area.top, area.right, area.top + w}, fill, color, true);
    PutRect({area.left, area.bottom - w, area.right, area.bottom}, fill, color, true);
    PutRect({area.left, area.top + w, area.left + w, area.bottom - w}, fill, color, true);
    PutRect({area.right - w, area.top + w, area.right, area.bottom - w}, fill, color, true);
}

void CSvgPainter::DrawBitmap(const Bitmap&, const Rect&, const Rect&, int) {}

void CSvgPainter::DrawText(const Rect& area, const std::u16string& text, const FontStyle& font, Argb color,
                           const TextFormat& format) {
    if (area.IsEmpty() || text.empty()) return;
    std::vector<std::u16string_view> lines;
    const std::u16string_view all(text);
    if (format.singleLine) {
        lines.push_back(all);
    } else {
        for (size_t start = 0; start <= all.size();) {
            const size_t end = std::min(all.find(u'\n', start), all.size());
            lines.push_back(all.substr(start, end - start));
            start = end + 1;
        }
    }
    // Baselines as a face of ascent 0.8 and descent 0.2 of its size puts them, 1.2 a line.
    const double fontSize = std::max(font.size, 1);
    const double lineHeight = 1.2 * fontSize;
    const double total = lineHeight * static_cast<double>(lines.size());
    double top = area.top;
    if (format.vertical == TextVAlign::Center) top += (area.Height() - total) / 2;
    if (format.vertical == TextVAlign::Bottom) top += area.Height() - total;
    const char* anchor = "start";
    double x = area.left;
    if (format.horizontal == TextHAlign::Center) anchor = "middle", x = (area.left + area.right) / 2.0;
    if (format.horizontal == TextHAlign::Right) anchor = "end", x = area.right;
    body += "<text font-family=\"";
    PutEscaped(body, Utf8ToUtf16(font.name));
    body += ", Microsoft YaHei, WenQuanYi Micro Hei, sans-serif\" font-size=\"" + Number(fontSize) + "\"";
    if (font.bold) body += " font-weight=\"bold\"";
    if (font.italic) body += " font-style=\"italic\"";
    if (font.underline) body += " text-decoration=\"underline\"";
    body += " fill=\"" + Hex(color) + "\" text-anchor=\"" + anchor + "\">";
    for (size_t i = 0; i < lines.size(); ++i) {
        const double baseline = top + lineHeight * static_cast<double>(i) + 0.1 * fontSize + 0.8 * fontSize;
        body += "<tspan x=\"" + Number(x) + "\" y=\"" + Number(baseline) + "\">";
        PutEscaped(body, lines[i]);
        body += "</tspan>";
    }
    body += "</text>\n";
}

void CSvgPainter::PushClip(const Rect& area) {
    const std::string id = "c" + std::to_string(nextId++);
    body += "<clipPath id=\"" + id + "\"><rect x=\"" + std::to_string(area.left) + "\" y=\"" + std::to_string(area.top) +
            "\" width=\"" + std::to_string(std::max(area.Width(), 0)) + "\" height=\"" +
            std::to_string(std::max(area.Height(), 0)) + "\"/></clipPath>\n<g clip-path=\"url(#" + id + ")\">\n";
    ++clips;
}

void CSvgPainter::PopClip() {
    if (clips == 0) return;
    body += "</g>\n";
    --clips;
}

std::string CSvgPainter::Finish() {
    for (; clips > 0; --clips) body += "</g>\n";
    const std::string w = std::to_string(size.cx), h = std::to_string(size.cy);
    std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                           w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
    document += body;
    document += "</svg>\n";
    return document;
}

}  // namespace tavrin::ui
