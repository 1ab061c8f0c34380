#include "toolkit/cairo/CairoPicture.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <fontconfig/fontconfig.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "toolkit/cairo/CairoPainter.h"

namespace tavrin::ui {
namespace {

constexpr double MAX_PIXEL_RATIO = 4.0;
// Scratch buffers above this size are freed after the picture, not kept for the next one.
constexpr size_t KEPT_SCRATCH_BYTES = size_t{16} << 20;

bool GoodSize(Size size, double pixelRatio) {
    return size.cx >= 1 && size.cy >= 1 && size.cx <= COORD_LIMIT && size.cy <= COORD_LIMIT &&
           pixelRatio >= 1.0 && pixelRatio <= MAX_PIXEL_RATIO &&
           // cairo's image surfaces hold at most 32767 pixels a side.
           std::ceil(size.cx * pixelRatio) <= 32767 && std::ceil(size.cy * pixelRatio) <= 32767;
}

#if defined(__SANITIZE_ADDRESS__)
// cairo keeps the faces it made and fontconfig its configuration until the process ends; a
// sanitized build lets them go at exit, so that the leak checker reports only real leaks. Not
// in the program: the window's Qt may still hold fontconfig objects when the process ends.
void ReleaseFontCachesAtExit() {
    static const bool registered = [] {
        std::atexit([] {
            cairo_debug_reset_static_data();
            FcFini();
        });
        return true;
    }();
    (void)registered;
}
#else
void ReleaseFontCachesAtExit() {}
#endif

// An image surface a thread keeps for its next picture of the same size: a batch of charts
// paints them all on one, instead of mapping and faulting in fresh memory for each.
class CScratchSurface {
public:
    ~CScratchSurface() {
        if (surface != nullptr) cairo_surface_destroy(surface);
    }
    // Borrowed until the thread's next call; null on failure.
    cairo_surface_t* Of(int width, int height) {
        if (surface != nullptr && cairo_image_surface_get_width(surface) == width &&
            cairo_image_surface_get_height(surface) == height) {
            return surface;
        }
        if (surface != nullptr) cairo_surface_destroy(surface);
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            surface = nullptr;
        }
        return surface;
    }

private:
    cairo_surface_t* surface = nullptr;
};

// The thread's image surface of size × pixelRatio device pixels, cleared and painted; null on
// failure. Borrowed: the thread's next picture paints over it.
cairo_surface_t* PaintImage(Size size, double pixelRatio, const std::function<void(IPainter&)>& paint) {
    const int width = static_cast<int>(std::ceil(size.cx * pixelRatio));
    const int height = static_cast<int>(std::ceil(size.cy * pixelRatio));
    thread_local CScratchSurface scratch;
    cairo_surface_t* surface = scratch.Of(width, height);
    if (surface == nullptr) return nullptr;
    ReleaseFontCachesAtExit();
    cairo_t* cr = cairo_create(surface);
    // Transparent to start with, as a new surface is.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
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

void PutBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// A PNG chunk: length, type, data, and the CRC of type and data.
void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.append(type, 4);
    out += data;
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(out.data() + typeAt), static_cast<uInt>(4 + data.size()));
    PutBigEndian(out, static_cast<uint32_t>(crc));
}

// The image surface as a PNG: 8-bit RGB when every pixel is opaque (a picture on its
// background), else RGBA. cairo's own writer takes about 5 ms for a chart of 500 x 390 at
// libpng's default compression; rows filtered by their left neighbour and deflated at the
// fastest level with run-length matching take under 1 ms for a file of about the same size,
// since a chart is mostly runs of one colour. False when zlib fails.
bool EncodePng(cairo_surface_t* image, std::string& out) {
    const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    auto row = [&](int y) { return reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride); };
    bool opaque = true;
    for (int y = 0; y < height && opaque; ++y) {
        for (int x = 0; x < width; ++x) opaque = opaque && (row(y)[x] >> 24) == 0xFF;
    }
    const size_t channels = opaque ? 3 : 4;
    const size_t rowBytes = 1 + channels * static_cast<size_t>(width);
    // The rows and the deflated data in buffers the thread keeps from picture to picture.
    thread_local std::string raw, packed;
    raw.resize(rowBytes * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<unsigned char*>(raw.data()) + rowBytes * static_cast<size_t>(y);
        line[0] = 1;  // filter Sub: each byte less the byte of the pixel to its left
        const uint32_t* pixels = row(y);
        unsigned char* out = line + 1;
        if (opaque) {
            // Opaque pixels are their straight colour already.
            uint32_t left = 0;
            for (int x = 0; x < width; ++x, out += 3) {
                const uint32_t p = pixels[x];
                out[0] = static_cast<unsigned char>((p >> 16) - (left >> 16));
                out[1] = static_cast<unsigned char>((p >> 8) - (left >> 8));
                out[2] = static_cast<unsigned char>(p - left);
                left = p;
            }
            continue;
        }
        unsigned char previous[4] = {0, 0, 0, 0};
        for (int x = 0; x < width; ++x, out += 4) {
            const uint32_t p = pixels[x];
            const uint32_t a = p >> 24;
            auto channel = [a](uint32_t c) { return static_cast<unsigned char>(a == 0 ? 0u : (c * 255 + a / 2) / a); };
            const unsigned char pixel[4] = {channel((p >> 16) & 0xFF), channel((p >> 8) & 0xFF), channel(p & 0xFF),
                                            static_cast<unsigned char>(a)};
            for (size_t c = 0; c < 4; ++c) {
                out[c] = static_cast<unsigned char>(pixel[c] - previous[c]);
                previous[c] = pixel[c];
            }
        }
    }
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) return false;
    packed.resize(deflateBound(&stream, static_cast<uLong>(raw.size())));
    stream.next_in = reinterpret_cast<Bytef*>(raw.data());
    stream.avail_in = static_cast<uInt>(raw.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    // A poster-sized picture does not leave its rows behind.
    if (raw.capacity() > KEPT_SCRATCH_BYTES) std::string().swap(raw);
    if (!done) {
        std::string().swap(packed);
        return false;
    }
    std::string header;
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header, static_cast<uint32_t>(height));
    header += static_cast<char>(8);                 // bits a channel
    header += static_cast<char>(opaque ? 2 : 6);    // RGB or RGBA
    header.append(3, '\0');                        // deflate, adaptive filtering, no interlace
    out.assign("\x89PNG\r\n\x1a\n", 8);
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    if (packed.capacity() > KEPT_SCRATCH_BYTES) std::string().swap(packed);
    return true;
}

}  // namespace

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
        std::string png;
        if (image == nullptr || !EncodePng(image, png)) {
            status = CAIRO_STATUS_NO_MEMORY;
        } else {
            status = WriteToFile(file, reinterpret_cast<const unsigned char*>(png.data()), static_cast<unsigned>(png.size()));
        }
    } else {
        ReleaseFontCachesAtExit();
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

// The straight pixels of an image surface.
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
    Bitmap bitmap = TakePixels(image);
    cairo_surface_destroy(image);
    return bitmap;
}

}  // namespace tavrin::ui
