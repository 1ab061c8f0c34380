#include "toolkit/core/RoundCorners.h"

#include <algorithm>
#include <cmath>

namespace tavrin::ui {

std::vector<int> RoundCornerInsets(Size corner) {
    std::vector<int> insets;
    const double rx = std::max(0, corner.cx) / 2.0;
    const double ry = std::max(0, corner.cy) / 2.0;
    if (rx <= 0 || ry <= 0) return insets;
    // Row y spans [y, y + 1); the ellipse's width at the row's inner edge decides how many
    // whole pixels stay outside it.
    for (int y = 0; y < static_cast<int>(ry); ++y) {
        const double dy = (ry - (y + 1)) / ry;  // 0..1 from the ellipse's centre line
        const double dx = rx * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        insets.push_back(static_cast<int>(std::ceil(rx - dx - 1e-9)));
    }
    return insets;
}

}  // namespace tavrin::ui
