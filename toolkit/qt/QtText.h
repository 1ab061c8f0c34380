// Conversions between the toolkit's value types and Qt's.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

#include <string>

#include "toolkit/core/Geometry.h"

namespace tavrin::ui {

inline QString ToQString(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::u16string ToU16(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

inline QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

inline Rect ToRect(const QRect& r) {
    return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

inline Point ToPoint(const QPoint& p) { return Point{p.x(), p.y()}; }

inline QColor ToQColor(Argb color) { return QColor::fromRgba(color); }

}  // namespace tavrin::ui
