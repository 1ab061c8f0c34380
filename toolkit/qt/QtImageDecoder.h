// Image files decoded with QImage: PNG with its alpha, BMP opaque (8-bit palettes and 24-bit).
// Anything else is not an image of the skin.
#pragma once

#include "toolkit/resources/ImageDecoder.h"

namespace tavrin::ui {

// Larger images are refused (pixels); the skin's largest is 684 x 320.
constexpr long long QT_IMAGE_PIXELS_MAX = 1LL << 24;

class CQtImageDecoder final : public IImageDecoder {
public:
    std::optional<Bitmap> Decode(std::span<const unsigned char> bytes) const override;
};

}  // namespace tavrin::ui
