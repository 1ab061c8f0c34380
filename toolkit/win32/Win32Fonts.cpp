/*
 * Chooses an installed face that can show Chinese for each face a skin names, and builds GDI fonts
 * with it. CreateSkinFont asks ChineseCapableFace, which remembers its answers for the life of the
 * process behind a mutex; only an unknown name reaches PickFace and the enumeration of installed
 * fonts.
 */
#include "toolkit/win32/Win32Fonts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "toolkit/core/AttributeParse.h"
#include "toolkit/win32/Win32Text.h"

namespace tavrin::ui::win32 {
namespace {

int CALLBACK FoundFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;  // one is enough
}

// Whether `face` is installed with glyphs of `charset`.
bool IsInstalled(const std::wstring& face, BYTE charset) {
    // lfFaceName holds 32 characters with its NUL, so a longer name cannot be asked for and counts
    // as not installed.
    if (face.empty() || face.size() >= LF_FACESIZE) return false;
    LOGFONTW query{};
    query.lfCharSet = charset;
    std::copy(face.begin(), face.end(), query.lfFaceName);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &query, FoundFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

std::wstring PickFace(const std::string& skinFace) {
    const std::wstring own = Utf8ToWide(skinFace);
    if (IsInstalled(own, GB2312_CHARSET)) return own;
    // A monospaced name tries the monospaced list first, then falls through to the general one.
    if (IsMonospacedFaceName(skinFace)) {
        for (const wchar_t* face : CHINESE_MONO_FACES) {
            if (IsInstalled(face, GB2312_CHARSET)) return face;
        }
    }
    for (const wchar_t* face : CHINESE_FACES) {
        if (IsInstalled(face, GB2312_CHARSET)) return face;
    }
    return own;
}

}  // namespace

bool IsMonospacedFaceName(const std::string& face) {
    return ToLowerAscii(face).find("mono") != std::string::npos;
}

std::wstring ChineseCapableFace(const std::string& skinFace) {
    // Asked for every native control made; the installed fonts do not change meanwhile.
    static std::mutex lock;
    static std::map<std::string, std::wstring> picked;
    const std::lock_guard<std::mutex> hold(lock);
    auto it = picked.find(skinFace);
    // A name that found no replacement is remembered too, so the enumeration runs once per name.
    if (it == picked.end()) it = picked.emplace(skinFace, PickFace(skinFace)).first;
    return it->second;
}

HFONT CreateSkinFont(const FontStyle& style, double scale) {
    LOGFONTW font{};
    // A negative height asks for the characters' height, not the cell's.
    const double pixels = std::max(1, style.size) * (scale > 0 ? scale : 1.0);
    // Size 13 at scale 1.25 is 16.25, so -16. Zero is avoided because GDI would then choose a
    // default height.
    font.lfHeight = -std::max(1L, std::lround(pixels));
    font.lfWeight = style.bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = style.italic ? TRUE : FALSE;
    font.lfUnderline = style.underline ? TRUE : FALSE;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    const std::wstring face = ChineseCapableFace(style.name);
    std::copy_n(face.begin(), std::min<size_t>(face.size(), LF_FACESIZE - 1), font.lfFaceName);
    return CreateFontIndirectW(&font);
}

}  // namespace tavrin::ui::win32
