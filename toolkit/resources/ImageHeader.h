// Image dimensions from file headers, and the directory of a .ico file. Nothing is decoded.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "toolkit/core/Geometry.h"

namespace tavrin::ui {

// Bytes an image header needs: PNG signature + IHDR (24), BMP file + info header start (26).
constexpr std::size_t IMAGE_HEADER_BYTES = 32;

// Width and height of a PNG (from IHDR) or BMP (core or info header; a top-down BMP's
// negative height reads as its magnitude). nullopt for anything else or a truncated header.
std::optional<Size> ReadImageSize(std::span<const unsigned char> bytes);

// One image of an icon group (.ico file layout: 6-byte header, 16-byte entries).
struct IconImage {
    int width = 0;     // pixels; a stored 0 means 256
    int height = 0;
    int bitCount = 0;  // colour depth
    std::span<const unsigned char> bytes;  // the image data inside the .ico bytes
};

// The images of an .ico file whose data lies inside `bytes`; empty for anything else.
std::vector<IconImage> ReadIconDirectory(std::span<const unsigned char> bytes);

// The image of exactly `pixels` size with the deepest colour; else the smallest larger one;
// else the largest. nullopt when there are none.
std::optional<IconImage> SelectIconImage(const std::vector<IconImage>& images, int pixels);

}  // namespace tavrin::ui
