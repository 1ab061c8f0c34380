// A decoded image in memory: what the toolkit's image cache holds and the painter draws.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "toolkit/core/Geometry.h"

namespace tavrin::ui {

// Pixels row by row from the top-left, each 0xAARRGGBB. A decoder hands them over straight
// (colour not multiplied by alpha); the image cache keys out the mask colour and stores them
// premultiplied, which is what a painter receives.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<Argb> pixels;  // width * height
    std::string name;          // the package entry it came from (diagnostics and tests)

    bool IsValid() const {
        return width > 0 && height > 0 &&
               pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
    // Precondition: 0 <= x < width, 0 <= y < height.
    Argb At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// Straight ARGB to premultiplied ARGB (each colour channel times alpha / 255, rounded).
constexpr Argb Premultiply(Argb straight) {
    const Argb alpha = straight >> 24;
    if (alpha == 0xFF) return straight;
    auto channel = [alpha](Argb value) { return (value * alpha + 127) / 255; };
    return alpha << 24 | channel((straight >> 16) & 0xFF) << 16 |
           channel((straight >> 8) & 0xFF) << 8 | channel(straight & 0xFF);
}

}  // namespace tavrin::ui
