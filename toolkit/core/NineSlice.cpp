#include "toolkit/core/NineSlice.h"

#include <algorithm>

namespace tavrin::ui {
namespace {

// The two corner widths of one axis fitted into `length` (pixels): kept when they fit,
// else shrunk in proportion to each other.
struct Edges {
    long long before = 0;
    long long after = 0;
};

Edges Fit(long long before, long long after, long long length) {
    before = std::max(0LL, before);
    after = std::max(0LL, after);
    length = std::max(0LL, length);
    if (before + after <= length) return Edges{before, after};
    long long fitted = before * length / (before + after);  // 0..length
    return Edges{fitted, length - fitted};
}

// Start and end of the three bands of one axis: [a0, a1) [a1, a2) [a2, a3).
struct Bands {
    long long at[4];
};

Bands Split(long long begin, long long end, Edges edges) {
    return Bands{{begin, begin + edges.before, end - edges.after, end}};
}

}  // namespace

std::vector<BitmapPiece> NineSlice(const Rect& source, const Rect& dest, const Rect& corner,
                                   int scale) {
    std::vector<BitmapPiece> pieces;
    if (source.IsEmpty() || dest.IsEmpty() || scale < 1) return pieces;
    const long long k = scale;
    // Corner widths in image pixels, fitted to the source; the destination gets the same
    // widths in window pixels, fitted again to its own size.
    const Edges srcX = Fit(corner.left, corner.right, source.Width());
    const Edges srcY = Fit(corner.top, corner.bottom, source.Height());
    const Edges dstX = Fit(srcX.before, srcX.after, dest.Width());
    const Edges dstY = Fit(srcY.before, srcY.after, dest.Height());
    const Bands sx = Split(source.left * k, source.right * k, Edges{srcX.before * k, srcX.after * k});
    const Bands sy = Split(source.top * k, source.bottom * k, Edges{srcY.before * k, srcY.after * k});
    const Bands dx = Split(dest.left, dest.right, dstX);
    const Bands dy = Split(dest.top, dest.bottom, dstY);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            BitmapPiece piece{Rect{ClampCoord(sx.at[col]), ClampCoord(sy.at[row]),
                                   ClampCoord(sx.at[col + 1]), ClampCoord(sy.at[row + 1])},
                              Rect{ClampCoord(dx.at[col]), ClampCoord(dy.at[row]),
                                   ClampCoord(dx.at[col + 1]), ClampCoord(dy.at[row + 1])}};
            if (!piece.source.IsEmpty() && !piece.dest.IsEmpty()) pieces.push_back(piece);
        }
    }
    return pieces;
}

}  // namespace tavrin::ui
