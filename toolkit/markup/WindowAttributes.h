// The attributes of a layout's <Window> element that the toolkit acts on.
#pragma once

#include "toolkit/core/Geometry.h"

namespace tavrin::ui {

struct WindowAttributes {
    Size size;          // "size": initial client size; 0 x 0 when not given
    Rect caption;       // title band: x in [l, width - r), y in [t, b)
    Rect sizeBox;       // resize border widths
    Size minInfo;       // least window size
    Size roundCorner;   // corner ellipse; 0 x 0 for a plain rectangle
};

}  // namespace tavrin::ui
