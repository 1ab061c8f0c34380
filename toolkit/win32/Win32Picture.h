// A picture file painted through the toolkit's painter on GDI+, as the window paints: what the
// command line writes pictures with on Windows.
#pragma once

#include <functional>
#include <string>

#include "toolkit/core/Painter.h"
#include "toolkit/core/PictureFormat.h"

namespace tavrin::ui {

// Paints a picture of size window pixels (each side 1..32767 device pixels) with paint and
// writes it to path (UTF-8): PNG at pixelRatio (1..4) device pixels a window pixel, GDI+
// started for the call; SVG through the SVG painter (its text as text). False with the reason
// in error for a bad size, an unknown format or a file that cannot be written.
bool WritePicture(const std::string& path, PictureFormat format, Size size, double pixelRatio,
                  const std::function<void(IPainter&)>& paint, std::string& error);

}  // namespace tavrin::ui
