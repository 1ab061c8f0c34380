// The rows a rounded window region cuts from its corners, the same on every platform.
#pragma once

#include <vector>

#include "toolkit/core/Geometry.h"

namespace tavrin::ui {

// The rows of a rounded-corner region: row y from the top (and from the bottom) loses
// insets[y] pixels at each side; rows past the list keep their full width. Corner ellipses of
// cx x cy pixels, as the window region of the design cuts them (3 x 3 cuts the corner pixel).
std::vector<int> RoundCornerInsets(Size corner);

}  // namespace tavrin::ui
