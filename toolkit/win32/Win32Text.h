// Conversions between the toolkit's strings and value types and the Windows API's. On Windows
// wchar_t is one UTF-16 unit, so a std::u16string and a std::wstring hold the same units.
#pragma once

#include <windows.h>

#include <cmath>
#include <string>
#include <string_view>

#include "toolkit/core/Geometry.h"

namespace tavrin::ui::win32 {

inline std::wstring ToWide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

inline std::u16string ToU16(const wchar_t* text, std::size_t length) {
    return std::u16string(text, text + length);
}

// UTF-8 to UTF-16 and back through the system's converter; malformed bytes become U+FFFD.
std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);

// Logical pixels to device pixels at `scale` (device pixels per logical pixel) and back. An
// area keeps every device pixel it touches.
inline int ToDevice(int logical, double scale) { return static_cast<int>(std::lround(logical * scale)); }
inline int ToLogical(int device, double scale) { return static_cast<int>(std::floor(device / scale)); }
// A length or an offset (not a pixel's place) to the nearest logical pixel.
inline int ToLogicalRounded(int device, double scale) {
    return scale > 0 ? static_cast<int>(device / scale + 0.5) : device;
}
inline RECT ToDeviceRect(const Rect& r, double scale) {
    return RECT{static_cast<LONG>(std::floor(r.left * scale)), static_cast<LONG>(std::floor(r.top * scale)),
                static_cast<LONG>(std::ceil(r.right * scale)), static_cast<LONG>(std::ceil(r.bottom * scale))};
}
inline Rect ToLogicalRect(const RECT& r, double scale) {
    return Rect{static_cast<int>(std::floor(r.left / scale)), static_cast<int>(std::floor(r.top / scale)),
                static_cast<int>(std::ceil(r.right / scale)), static_cast<int>(std::ceil(r.bottom / scale))};
}

// The modifiers held now, in the toolkit's terms.
unsigned HeldModifiers();

}  // namespace tavrin::ui::win32
