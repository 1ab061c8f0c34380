// The skin's fonts as Qt fonts. "Arial" resolves to a metric-compatible face and Chinese text
// to a Simplified-Chinese face: the fallback families are named explicitly, since with a plain
// C locale Qt's own fallback may pick Japanese glyph shapes.
#pragma once

#include <QFont>
#include <QStringList>

#include <map>
#include <tuple>

#include "toolkit/core/Painter.h"

namespace tavrin::ui {

// Tried after the skin's own family, first match per character wins.
QStringList FallbackFamilies();

class CQtFonts {
public:
    // The font for a skin font, made once.
    const QFont& FontFor(const FontStyle& style);

private:
    std::map<std::tuple<std::string, int, bool, bool, bool>, QFont> fonts;
};

}  // namespace tavrin::ui
