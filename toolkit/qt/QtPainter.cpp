#include "toolkit/qt/QtPainter.h"

#include <QImage>
#include <QLinearGradient>
#include <QPaintDevice>

#include "toolkit/qt/QtText.h"

namespace tavrin::ui {

CQtPainter::CQtPainter(QPainter& painter, CQtFonts& fonts) : painter(painter), fonts(fonts) {}

void CQtPainter::FillRect(const Rect& area, Argb color) {
    if (area.IsEmpty()) return;
    painter.fillRect(ToQRect(area), ToQColor(color));
}

void CQtPainter::FillVerticalGradient(const Rect& area, Argb top, Argb bottom) {
    if (area.IsEmpty()) return;
    // From the top edge to the bottom edge of the rectangle.
    QLinearGradient gradient(0, area.top, 0, area.bottom);
    gradient.setColorAt(0, ToQColor(top));
    gradient.setColorAt(1, ToQColor(bottom));
    painter.fillRect(ToQRect(area), gradient);
}

void CQtPainter::DrawBorder(const Rect& area, int width, Argb color) {
    if (area.IsEmpty() || width <= 0) return;
    const QColor c = ToQColor(color);
    const int w = std::min({width, (area.Width() + 1) / 2, (area.Height() + 1) / 2});
    painter.fillRect(QRect(area.left, area.top, area.Width(), w), c);
    painter.fillRect(QRect(area.left, area.bottom - w, area.Width(), w), c);
    painter.fillRect(QRect(area.left, area.top + w, w, area.Height() - 2 * w), c);
    painter.fillRect(QRect(area.right - w, area.top + w, w, area.Height() - 2 * w), c);
}

void CQtPainter::DrawBitmap(const Bitmap& bitmap, const Rect& source, const Rect& dest, int alpha) {
    if (!bitmap.IsValid() || source.IsEmpty() || dest.IsEmpty() || alpha <= 0) return;
    // The cache's pixels are premultiplied 0xAARRGGBB words, which is this format's layout;
    // the image only borrows them for the draw.
    const QImage image(reinterpret_cast<const uchar*>(bitmap.pixels.data()), bitmap.width,
                       bitmap.height, static_cast<qsizetype>(bitmap.width) * 4,
                       QImage::Format_ARGB32_Premultiplied);
    const qreal opacity = painter.opacity();
    if (alpha < 255) painter.setOpacity(opacity * alpha / 255.0);
    // Stretched pieces keep hard pixel edges, as the skin's images are drawn for.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRectF(ToQRect(dest)), image, QRectF(ToQRect(source)));
    if (alpha < 255) painter.setOpacity(opacity);
}

void CQtPainter::DrawText(const Rect& area, const std::u16string& text, const FontStyle& font,
                          Argb color, const TextFormat& format) {
    if (area.IsEmpty() || text.empty()) return;
    int flags = 0;
    switch (format.horizontal) {
        case TextHAlign::Left: flags |= Qt::AlignLeft; break;
        case TextHAlign::Center: flags |= Qt::AlignHCenter; break;
        case TextHAlign::Right: flags |= Qt::AlignRight; break;
    }
    switch (format.vertical) {
        case TextVAlign::Top: flags |= Qt::AlignTop; break;
        case TextVAlign::Center: flags |= Qt::AlignVCenter; break;
        case TextVAlign::Bottom: flags |= Qt::AlignBottom; break;
    }
    flags |= format.singleLine ? Qt::TextSingleLine : Qt::TextWordWrap;
    painter.setFont(fonts.FontFor(font));
    painter.setPen(ToQColor(color));
    painter.drawText(ToQRect(area), flags, ToQString(text));
}

void CQtPainter::PushClip(const Rect& area) {
    painter.save();
    painter.setClipRect(ToQRect(area), Qt::IntersectClip);
}

void CQtPainter::PopClip() { painter.restore(); }

double CQtPainter::PixelRatio() const {
    return painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
}

}  // namespace tavrin::ui
