#include "toolkit/cairo/CairoPicture.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>

#include "toolkit/cairo/CairoPainter.h"

namespace tavrin::ui {
namespace {

constexpr double MAX_PIXEL_RATIO = 4.0;

bool EndsWithIgnoringCase(const std::string& text, std::string_view ending) {
    if (text.size() < ending.size()) return false;
    for (size_t i = 0; i < ending.size(); ++i) {
        char c = text[text.size() - ending.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != ending[i]) return false;
    }
    return true;
}

bool GoodSize(Size size, double pixelRatio) {
    return size.cx >= 1 && size.cy >= 1 && size.cx <= COORD_LIMIT && size.cy <= COORD_LIMIT &&
           pixelRatio >= 1.0 && pixelRatio <= MAX_PIXEL_RATIO &&
           // cairo's image surfaces hold at most 32767 pixels a side.
           std::ceil(size.cx * pixelRatio) <= 32767 && std::ceil(size.cy * pixelRatio) <= 32767;
}

// An image surface of size × pixelRatio device pixels, painted; null on failure.
cairo_surface_t* PaintImage(Size size, double pixelRatio, const std::function<void(IPainter&)>& paint) {
    const int width = static_cast<int>(std::ceil(size.cx * pixelRatio));
    const int height = static_cast<int>(std::ceil(size.cy * pixelRatio));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, pixelRatio, pixelRatio);
    {
        CCairoPainter painter(cr, pixelRatio);
        paint(painter);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
    return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                                     : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

PictureFormat PictureFormatOfName(const std::string& fileName) {
    if (EndsWithIgnoringCase(fileName, ".png")) return PictureFormat::PICTURE_PNG;
    if (EndsWithIgnoringCase(fileName, ".svg")) return PictureFormat::PICTURE_SVG;
    return PictureFormat::PICTURE_UNKNOWN;
}

bool WritePicture(const std::string& path, PictureFormat format, Size size, double pixelRatio,
                  const std::function<void(IPainter&)>& paint, std::string& error) {
    if (format == PictureFormat::PICTURE_UNKNOWN) {
        error = "a picture is a .png or an .svg file: " + path;
        return false;
    }
    if (!GoodSize(size, format == PictureFormat::PICTURE_SVG ? 1.0 : pixelRatio)) {
        error = "no picture of that size";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write " + path;
        return false;
    }
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    if (format == PictureFormat::PICTURE_PNG) {
        cairo_surface_t* image = PaintImage(size, pixelRatio, paint);
        status = image == nullptr ? CAIRO_STATUS_NO_MEMORY : cairo_surface_write_to_png_stream(image, WriteToFile, file);
        cairo_surface_destroy(image);
    } else {
        cairo_surface_t* svg = cairo_svg_surface_create_for_stream(WriteToFile, file, size.cx, size.cy);
        cairo_t* cr = cairo_create(svg);
        {
            CCairoPainter painter(cr, 1.0);
            paint(painter);
        }
        cairo_destroy(cr);
        cairo_surface_finish(svg);
        status = cairo_surface_status(svg);
        cairo_surface_destroy(svg);
    }
    const bool closed = std::fclose(file) == 0;
    if (status != CAIRO_STATUS_SUCCESS || !closed) {
        error = "writing " + path + " failed: " +
                (status != CAIRO_STATUS_SUCCESS ? cairo_status_to_string(status) : "the file did not close");
        return false;
    }
    return true;
}

// The straight pixels of an image surface, which it destroys.
Bitmap TakePixels(cairo_surface_t* image) {
    Bitmap bitmap;
    bitmap.width = cairo_image_surface_get_width(image);
    bitmap.height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    // RGB24 (a PNG without alpha) has the same layout with its top byte unused.
    const bool opaque = cairo_image_surface_get_format(image) == CAIRO_FORMAT_RGB24;
    bitmap.pixels.resize(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height));
    for (int y = 0; y < bitmap.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < bitmap.width; ++x) {
            // Back from premultiplied, as a PNG stores them.
            const uint32_t p = row[x];
            const uint32_t a = opaque ? 0xFF : p >> 24;
            auto channel = [a](uint32_t c) { return a == 0 ? 0u : (c * 255 + a / 2) / a; };
            bitmap.pixels[static_cast<size_t>(y) * static_cast<size_t>(bitmap.width) + static_cast<size_t>(x)] =
                a << 24 | channel((p >> 16) & 0xFF) << 16 | channel((p >> 8) & 0xFF) << 8 | channel(p & 0xFF);
        }
    }
    cairo_surface_destroy(image);
    return bitmap;
}

Bitmap PaintBitmap(Size size, double pixelRatio, const std::function<void(IPainter&)>& paint) {
    if (!GoodSize(size, pixelRatio)) return {};
    cairo_surface_t* image = PaintImage(size, pixelRatio, paint);
    return image == nullptr ? Bitmap{} : TakePixels(image);
}

Bitmap ReadPngFile(const std::string& path) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return {};
    }
    return TakePixels(image);
}

}  // namespace tavrin::ui
