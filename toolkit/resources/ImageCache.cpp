#include "toolkit/resources/ImageCache.h"

#include "toolkit/core/NineSlice.h"
#include "toolkit/resources/ImageHeader.h"
#include "toolkit/resources/ZipPackage.h"

namespace tavrin::ui {

std::string HighDensityName(std::string_view file) {
    const std::size_t slash = file.find_last_of("/\\");
    const std::size_t dot = file.rfind('.');
    const bool hasExtension = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    if (!hasExtension) return std::string(file) + "@2x";
    return std::string(file.substr(0, dot)) + "@2x" + std::string(file.substr(dot));
}

void KeyOutAndPremultiply(Bitmap& bitmap, bool hasMask, Argb mask) {
    for (Argb& pixel : bitmap.pixels) {
        pixel = hasMask && pixel == mask ? 0 : Premultiply(pixel);
    }
}

void CImageCache::SetPackage(const CZipPackage* newPackage) {
    package = newPackage;
    sizes.clear();
    decoded.clear();
}

void CImageCache::SetDecoder(const IImageDecoder* newDecoder) {
    decoder = newDecoder;
    decoded.clear();
}

std::optional<Size> CImageCache::ImageSize(const std::string& file) const {
    if (package == nullptr) return std::nullopt;
    std::string key = CZipPackage::NormaliseName(file);
    auto it = sizes.find(key);
    if (it != sizes.end()) return it->second;
    std::optional<Size> size;
    if (auto header = package->ReadPrefix(file, IMAGE_HEADER_BYTES)) size = ReadImageSize(*header);
    sizes.emplace(key, size);
    return size;
}

std::optional<CachedImage> CImageCache::Decode(const std::string& entry, bool hasMask,
                                               Argb mask) const {
    std::optional<std::vector<unsigned char>> bytes = package->Read(entry);
    if (!bytes) return std::nullopt;
    std::optional<Bitmap> bitmap = decoder->Decode(*bytes);
    if (!bitmap || !bitmap->IsValid()) return std::nullopt;
    KeyOutAndPremultiply(*bitmap, hasMask, mask);
    bitmap->name = entry;
    return CachedImage{std::move(*bitmap), 1};
}

const CachedImage* CImageCache::Find(const std::string& file, bool hasMask, Argb mask,
                                     bool highDensity) {
    if (package == nullptr || decoder == nullptr) return nullptr;
    auto key = std::make_tuple(CZipPackage::NormaliseName(file),
                               hasMask ? std::optional<Argb>(mask) : std::nullopt, highDensity);
    auto it = decoded.find(key);
    if (it == decoded.end()) {
        std::optional<CachedImage> image;
        if (highDensity) {
            // The variant counts only at exactly twice the size: anything else would put the
            // markup's source rectangles on the wrong pixels.
            std::optional<Size> size = ImageSize(file);
            image = Decode(HighDensityName(file), hasMask, mask);
            if (image && (!size || image->bitmap.width != size->cx * IMAGE_HIGH_DENSITY_SCALE ||
                          image->bitmap.height != size->cy * IMAGE_HIGH_DENSITY_SCALE)) {
                image.reset();
            }
            if (image) {
                image->scale = IMAGE_HIGH_DENSITY_SCALE;
            } else if (const CachedImage* plain = Find(file, hasMask, mask, false)) {
                image = *plain;
            }
        } else {
            // A header that disagrees with the pixels would let source rectangles, clamped to
            // the header's size, reach outside the bitmap.
            std::optional<Size> size = ImageSize(file);
            image = Decode(file, hasMask, mask);
            if (image && (!size || image->bitmap.width != size->cx || image->bitmap.height != size->cy)) {
                image.reset();
            }
        }
        it = decoded.emplace(std::move(key), std::move(image)).first;
    }
    return it->second ? &*it->second : nullptr;
}

void CImageCache::Draw(IPainter& painter, const ImagePaint& image) {
    const bool highDensity = painter.PixelRatio() >= IMAGE_HIGH_DENSITY_RATIO;
    const CachedImage* cached = Find(image.file, image.hasMask, image.mask, highDensity);
    if (cached == nullptr) return;
    const int alpha = std::clamp(image.fade, 0, 255);
    if (alpha == 0) return;
    const Rect whole{0, 0, cached->bitmap.width / cached->scale, cached->bitmap.height / cached->scale};
    const Rect source = image.source.Intersect(whole);
    for (const BitmapPiece& piece : NineSlice(source, image.dest, image.corner, cached->scale)) {
        painter.DrawBitmap(cached->bitmap, piece.source, piece.dest, alpha);
    }
}

}  // namespace tavrin::ui
