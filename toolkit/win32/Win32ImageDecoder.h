// Reads the skin's PNG and BMP files through GDI+ from memory (GdiplusStartup must have run).
#pragma once

#include "toolkit/resources/ImageDecoder.h"

namespace tavrin::ui::win32 {

// More pixels than any image of a skin has: a hostile header must not make us allocate more.
constexpr long long WIN32_IMAGE_PIXELS_MAX = 16LL * 1024 * 1024;

class CWin32ImageDecoder final : public IImageDecoder {
public:
    std::optional<Bitmap> Decode(std::span<const unsigned char> bytes) const override;
    // Decodes a one-pixel PNG, which loads the system's PNG codec (the first decode's cost;
    // about 12 ms under Wine). Safe on another thread once GDI+ runs.
    void WarmUp() const;
};

}  // namespace tavrin::ui::win32
