// A picture file painted through the toolkit's painter: PNG (pixels) or SVG (vectors).
#pragma once

#include <functional>
#include <string>

#include "toolkit/core/Painter.h"
#include "toolkit/core/PictureFormat.h"

namespace tavrin::ui {

// Paints a picture of size window pixels (each side 1..COORD_LIMIT) with paint and writes it to
// path (UTF-8) in format: PNG at pixelRatio device pixels a window pixel (1..4), SVG at 1 (its
// vectors scale by themselves). The picture starts transparent. On failure (a bad size or
// ratio, an unknown format, a file that cannot be written) returns false with the reason in
// error; a failed write may leave a partial file.
bool WritePicture(const std::string& path, PictureFormat format, Size size, double pixelRatio,
                  const std::function<void(IPainter&)>& paint, std::string& error);

// The PNG's pixels painted as WritePicture would, without a file: straight 0xAARRGGBB, row by
// row, width × height device pixels. Empty on a bad size or ratio.
Bitmap PaintBitmap(Size size, double pixelRatio, const std::function<void(IPainter&)>& paint);

// The pixels of a PNG file as PaintBitmap gives them; empty when it cannot be read.
Bitmap ReadPngFile(const std::string& path);

}  // namespace tavrin::ui
