// The decoded images of a window's skin package: each file decoded once, its mask colour keyed
// out, premultiplied, and drawn as plain bitmap pieces (nine-slice, fade, high-density variant).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "toolkit/core/Bitmap.h"
#include "toolkit/core/Painter.h"
#include "toolkit/resources/ImageDecoder.h"

namespace tavrin::ui {

class CZipPackage;

// A painter's pixel ratio from which the high-density variant ("name@2x.png") is used.
constexpr double IMAGE_HIGH_DENSITY_RATIO = 1.5;
// Pixels per image pixel in a high-density variant.
constexpr int IMAGE_HIGH_DENSITY_SCALE = 2;

// "main.png" -> "main@2x.png", "toolbar/a.b.bmp" -> "toolbar/a.b@2x.bmp", "x" -> "x@2x".
std::string HighDensityName(std::string_view file);

// Straight pixels to what the cache stores: pixels equal to `mask` (alpha included) become
// transparent when `hasMask`, every pixel is premultiplied.
void KeyOutAndPremultiply(Bitmap& bitmap, bool hasMask, Argb mask);

struct CachedImage {
    Bitmap bitmap;
    int scale = 1;  // bitmap pixels per image pixel
};

class CImageCache {
public:
    // Neither is owned; both may be null (then nothing is found or drawn). Each call forgets
    // what was decoded.
    void SetPackage(const CZipPackage* package);
    void SetDecoder(const IImageDecoder* decoder);

    // Pixel size of a package image from its header (no decoding); nullopt when missing or
    // not PNG/BMP.
    std::optional<Size> ImageSize(const std::string& file) const;
    // The decoded image, the high-density variant when `highDensity` and the package holds one
    // of exactly twice the size; nullptr when the file is missing or cannot be decoded.
    const CachedImage* Find(const std::string& file, bool hasMask, Argb mask, bool highDensity);
    // Draws `image` through `painter` as bitmap pieces; nothing when the image is not found.
    void Draw(IPainter& painter, const ImagePaint& image);

private:
    std::optional<CachedImage> Decode(const std::string& entry, bool hasMask, Argb mask) const;

    const CZipPackage* package = nullptr;
    const IImageDecoder* decoder = nullptr;
    mutable std::map<std::string, std::optional<Size>> sizes;  // by normalised name
    // (normalised name, mask or 0 without one, high density) -> the image or nothing
    std::map<std::tuple<std::string, std::optional<Argb>, bool>, std::optional<CachedImage>> decoded;
};

}  // namespace tavrin::ui
