// Plain value types of the toolkit: points, sizes, rectangles (pixels) and ARGB colours.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>

namespace tavrin::ui {

// A colour as 0xAARRGGBB; 0 means "not set" wherever a control stores one.
using Argb = std::uint32_t;

constexpr Argb COLOR_ALPHA_MASK = 0xFF000000u;
constexpr Argb COLOR_RGB_MASK = 0x00FFFFFFu;

// Coordinates are kept within this many pixels of the origin so that layout sums of hostile
// markup values never overflow an int.
constexpr int COORD_LIMIT = 1 << 24;

constexpr int ClampCoord(long long value) {
    return static_cast<int>(std::clamp<long long>(value, -COORD_LIMIT, COORD_LIMIT));
}

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Right and bottom are exclusive edges.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr bool Contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    // Shrinks by the four widths of `by` (an inset or padding); never turns inside out.
    constexpr Rect Deflate(const Rect& by) const {
        Rect r{ClampCoord(static_cast<long long>(left) + by.left),
               ClampCoord(static_cast<long long>(top) + by.top),
               ClampCoord(static_cast<long long>(right) - by.right),
               ClampCoord(static_cast<long long>(bottom) - by.bottom)};
        if (r.right < r.left) r.right = r.left;
        if (r.bottom < r.top) r.bottom = r.top;
        return r;
    }
    constexpr Rect Intersect(const Rect& o) const {
        Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
               std::min(bottom, o.bottom)};
        if (r.right < r.left) r.right = r.left;
        if (r.bottom < r.top) r.bottom = r.top;
        return r;
    }
    constexpr Rect Offset(int dx, int dy) const {
        return Rect{ClampCoord(static_cast<long long>(left) + dx),
                    ClampCoord(static_cast<long long>(top) + dy),
                    ClampCoord(static_cast<long long>(right) + dx),
                    ClampCoord(static_cast<long long>(bottom) + dy)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const Size& s, std::ostream* os) { *os << s.cx << " x " << s.cy; }
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    PrintTo(r, &os);
    return os;
}
inline std::ostream& operator<<(std::ostream& os, const Size& s) {
    PrintTo(s, &os);
    return os;
}
inline std::ostream& operator<<(std::ostream& os, const Point& p) {
    PrintTo(p, &os);
    return os;
}

}  // namespace tavrin::ui
