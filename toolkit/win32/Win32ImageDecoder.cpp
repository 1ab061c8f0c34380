/*
 * Decodes PNG and BMP bytes into 32-bit ARGB pixels through GDI+. Decode checks signature and
 * header size before GDI+ sees the bytes, then lets GDI+ write directly into the result's rows;
 * any failure gives nullopt. WarmUp runs the same path on a built-in picture and drops the result.
 */
#include "toolkit/win32/Win32ImageDecoder.h"

#include <windows.h>
#include <objidl.h>
#include <shlwapi.h>
#include <gdiplus.h>

#include <memory>

#include "toolkit/resources/ImageHeader.h"

namespace tavrin::ui::win32 {
namespace {

struct ReleaseStream {
    void operator()(IStream* stream) const { stream->Release(); }
};

// A 1 x 1 transparent PNG.
constexpr unsigned char ONE_PIXEL_PNG[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00,
    0x00, 0x00, 0x0B, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x60, 0x00, 0x02, 0x00, 0x00, 0x05, 0x00,
    0x01, 0x7A, 0x5E, 0xAB, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

}  // namespace

void CWin32ImageDecoder::WarmUp() const { (void)Decode(ONE_PIXEL_PNG); }

std::optional<Bitmap> CWin32ImageDecoder::Decode(std::span<const unsigned char> bytes) const {
    // Only the two formats of a skin: GDI+ would read GIF, JPEG, TIFF and icons as well.
    const bool png = bytes.size() >= 4 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
    const bool bmp = bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
    if (!png && !bmp) return std::nullopt;
    const std::optional<Size> size = ReadImageSize(bytes);
    // Checked from the header, before anything is allocated for the pixels. 4096 x 4096 is exactly
    // the limit and passes.
    if (!size || size->cx <= 0 || size->cy <= 0 ||
        static_cast<long long>(size->cx) * size->cy > WIN32_IMAGE_PIXELS_MAX) {
        return std::nullopt;
    }
    // Declared before the image so that it is destroyed after it: GDI+ may read from the stream as
    // long as the Bitmap exists.
    std::unique_ptr<IStream, ReleaseStream> stream(
        SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size())));
    if (!stream) return std::nullopt;
    Gdiplus::Bitmap image(stream.get());
    if (image.GetLastStatus() != Gdiplus::Ok) return std::nullopt;
    const int width = static_cast<int>(image.GetWidth());
    const int height = static_cast<int>(image.GetHeight());
    // The limit was checked on the header's size, so a decoder that reports another one is
    // refused.
    if (width != size->cx || height != size->cy) return std::nullopt;

    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Straight 0xAARRGGBB words, written by GDI+ straight into our rows; a BMP comes out
    // opaque, a PNG with its own alpha.
    Gdiplus::BitmapData data{};
    data.Width = static_cast<UINT>(width);
    data.Height = static_cast<UINT>(height);
    // Four bytes a pixel without padding, matching the vector; positive, so the top row comes
    // first.
    data.Stride = width * 4;
    data.PixelFormat = PixelFormat32bppARGB;
    data.Scan0 = bitmap.pixels.data();
    Gdiplus::Rect all(0, 0, width, height);
    if (image.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                       PixelFormat32bppARGB, &data) != Gdiplus::Ok) {
        return std::nullopt;
    }
    image.UnlockBits(&data);
    // Sets the alpha bits of every BMP pixel, whatever the file held there.
    if (bmp) {
        for (Argb& pixel : bitmap.pixels) pixel |= COLOR_ALPHA_MASK;
    }
    return bitmap;
}

}  // namespace tavrin::ui::win32
