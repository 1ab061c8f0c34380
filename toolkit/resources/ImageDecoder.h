// What the toolkit asks of the platform to read an image file. The Qt backend decodes with
// QImage; the headless backend answers blank bitmaps of the size in the file's header.
#pragma once

#include <optional>
#include <span>

#include "toolkit/core/Bitmap.h"

namespace tavrin::ui {

class IImageDecoder {
public:
    virtual ~IImageDecoder() = default;
    // The image in `bytes` (PNG with its alpha, BMP opaque) as straight ARGB; nullopt when the
    // bytes are no image it can read. Never called with more than PACKAGE_ENTRY_MAX_BYTES.
    virtual std::optional<Bitmap> Decode(std::span<const unsigned char> bytes) const = 0;
};

}  // namespace tavrin::ui
