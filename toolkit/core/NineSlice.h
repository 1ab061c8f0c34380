// Nine-slice arithmetic: one image draw split into plain stretches of bitmap pixels.
#pragma once

#include <vector>

#include "toolkit/core/Geometry.h"

namespace tavrin::ui {

struct BitmapPiece {
    Rect source;  // bitmap pixels
    Rect dest;    // window pixels
};

// The pieces that draw `source` (image pixels of the 1x image) over `dest` with the nine-slice
// widths `corner` (image pixels; all zero = one plain stretch). The bitmap holds `scale` pixels
// per image pixel (1, or 2 for a high-density variant), so sources are scaled while corners keep
// their size in window pixels. Corners wider than the source or the destination shrink in
// proportion; negative widths read as 0; empty pieces are left out, so an empty source or
// destination gives no piece at all.
std::vector<BitmapPiece> NineSlice(const Rect& source, const Rect& dest, const Rect& corner,
                                   int scale);

}  // namespace tavrin::ui
