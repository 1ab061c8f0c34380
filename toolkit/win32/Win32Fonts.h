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

// Simplified-Chinese faces that have Latin letters too, best first: Windows' own, then what
// Wine finds through fontconfig on a Debian machine (fonts-wqy-microhei, fonts-wqy-zenhei,
// fonts-noto-cjk).
inline constexpr const wchar_t* CHINESE_FACES[] = {L"Microsoft YaHei", L"\x5FAE\x8F6F\x96C5\x9ED1", L"SimSun",
                                                   L"WenQuanYi Micro Hei", L"WenQuanYi Zen Hei",
                                                   L"Noto Sans CJK SC", L"Droid Sans Fallback"};
// The monospaced ones, for a face the skin names monospaced: the faces under Wine, then
// NSimSun (新宋体, Latin at half the width of a Chinese character) and SimSun on Windows.
inline constexpr const wchar_t* CHINESE_MONO_FACES[] = {L"WenQuanYi Micro Hei Mono", L"WenQuanYi Zen Hei Mono",
                                                        L"Noto Sans Mono CJK SC", L"NSimSun", L"SimSun"};

// Whether the skin names `face` monospaced ("... Mono", any case).
bool IsMonospacedFaceName(const std::string& face);

// The face GDI should draw `skinFace` text in: itself when it is installed with Chinese
// glyphs, else the first installed Chinese face of its kind, else itself.
std::wstring ChineseCapableFace(const std::string& skinFace);

// A new font for `style` at `scale` device pixels per logical pixel (its size is the
// characters' pixel height); the caller deletes it (DeleteObject). GDI maps an
// unknown face to a default one, so null only when GDI is out of resources.
HFONT CreateSkinFont(const FontStyle& style, double scale);

}  // namespace tavrin::ui::win32
