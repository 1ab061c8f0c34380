#include "toolkit/qt/QtFonts.h"

namespace tavrin::ui {

QStringList FallbackFamilies() {
    // Liberation Sans has Arial's metrics (Debian fonts-liberation2); the Chinese faces are
    // Simplified-Chinese ones (fonts-wqy-microhei, then the larger Noto and Source Han sets).
    return {QStringLiteral("Liberation Sans"), QStringLiteral("WenQuanYi Micro Hei"),
            QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
            QStringLiteral("Droid Sans Fallback")};
}

const QFont& CQtFonts::FontFor(const FontStyle& style) {
    auto key = std::make_tuple(style.name, style.size, style.bold, style.underline, style.italic);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    QFont font;
    QStringList families{QString::fromStdString(style.name)};
    families.append(FallbackFamilies());
    font.setFamilies(families);
    // The skin's size is the pixel height of the characters.
    font.setPixelSize(std::max(1, style.size));
    font.setBold(style.bold);
    font.setUnderline(style.underline);
    font.setItalic(style.italic);
    return fonts.emplace(std::move(key), font).first->second;
}

}  // namespace tavrin::ui
