#include "toolkit/qt/QtFonts.h"

#include <QFontDatabase>

namespace tavrin::ui {

QStringList FallbackFamilies() {
    // Liberation Sans has Arial's metrics (Debian fonts-liberation2); the Chinese faces are
    // Simplified-Chinese ones (fonts-wqy-microhei, then the larger Noto and Source Han sets).
    // Only installed ones are named: each absent name costs a lookup whenever a font is made.
    static const QStringList installed = [] {
        QStringList families;
        for (const char* family : {"Liberation Sans", "WenQuanYi Micro Hei", "Noto Sans CJK SC",
                                   "Source Han Sans SC", "Droid Sans Fallback"}) {
            if (QFontDatabase::hasFamily(QString::fromLatin1(family))) families.append(QString::fromLatin1(family));
        }
        return families;
    }();
    return installed;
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
