// The skin's fonts as GDI fonts for the native controls. A GDI font has one face, so a face
// without Chinese glyphs (the skin's "Arial") is replaced by an installed Chinese face that
// also has Latin ones: Microsoft YaHei or SimSun on Windows, the WenQuanYi faces that Wine
// finds through fontconfig. A monospace face ("... Mono") is replaced by a monospace Chinese
// face, whose Latin letters are half a Chinese character wide, so columns line up.
#pragma once

#include <windows.h>

#include <string>

#include "toolkit/core/Painter.h"

namespace tavrin::ui::win32 {

// The face GDI should draw `skinFace` text in: itself when it is installed with Chinese
// glyphs, else the first installed Chinese face of its kind, else itself.
std::wstring ChineseCapableFace(const std::string& skinFace);

// A new font for `style` at `scale` device pixels per logical pixel (its size is the
// characters' pixel height); the caller deletes it (DeleteObject). GDI maps an
// unknown face to a default one, so null only when GDI is out of resources.
HFONT CreateSkinFont(const FontStyle& style, double scale);

}  // namespace tavrin::ui::win32
