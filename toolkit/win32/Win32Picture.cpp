// windows.h first, through the painter's header: it renames DrawText for everything after it.
#include "toolkit/win32/Win32Painter.h"
#include "toolkit/win32/Win32Picture.h"
#include "toolkit/win32/Win32Text.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "toolkit/core/SvgPainter.h"

namespace tavrin::ui {
namespace {

constexpr double MAX_PIXEL_RATIO = 4.0;

// Asks GDI+ twice: first for the number of encoders and the bytes their list takes, then for the
// list itself. The buffer is sized in bytes because the strings the entries point to, MimeType
// among them, lie in the same block, so the CLSID is copied out before `room` goes. `found` is
// left alone when the answer is false.
bool FindPngEncoder(CLSID& found) {
    UINT count = 0, bytes = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return false;
    std::vector<unsigned char> room(bytes);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(room.data());
    if (Gdiplus::GetImageEncoders(count, bytes, codecs) != Gdiplus::Ok) return false;
    for (UINT i = 0; i < count; ++i) {
        if (std::wstring(codecs[i].MimeType) == L"image/png") {
            found = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

// GDI+ for the lifetime of one picture.
class CGdiplusSession {
public:
    // A failed start is only noted in `started`: the caller has to ask before using GDI+, and the
    // destructor shuts down only what did start.
    CGdiplusSession() {
        Gdiplus::GdiplusStartupInput input;
        started = Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }
    ~CGdiplusSession() {
        if (started) Gdiplus::GdiplusShutdown(token);
    }
    bool started = false;

private:
    ULONG_PTR token = 0;
};

// GDI+ writes no vector file: the SVG painter's text, through the wide-character file API.
bool WriteSvg(const std::string& path, Size size, const std::function<void(IPainter&)>& paint, std::string& error) {
    if (size.cx < 1 || size.cy < 1 || size.cx > COORD_LIMIT || size.cy > COORD_LIMIT) {
        error = "no picture of that size";
        return false;
    }
    CSvgPainter painter(size);
    paint(painter);
    const std::string document = painter.Finish();
    FILE* file = _wfopen(win32::Utf8ToWide(path).c_str(), L"wb");
    if (file == nullptr) {
        error = "cannot write " + path;
        return false;
    }
    const bool written = std::fwrite(document.data(), 1, document.size(), file) == document.size();
    // The close comes first in the condition so that the file is closed even after a short write.
    // Its own result counts too, since buffered bytes may reach the disk only here.
    if (std::fclose(file) != 0 || !written) {
        error = "writing " + path + " failed";
        return false;
    }
    return true;
}

}  // namespace

bool WritePicture(const std::string& path, PictureFormat format, Size size, double pixelRatio,
                  const std::function<void(IPainter&)>& paint, std::string& error) {
    if (format == PictureFormat::PICTURE_UNKNOWN) {
        error = "a picture is a .png or an .svg file: " + path;
        return false;
    }
    if (format == PictureFormat::PICTURE_SVG) return WriteSvg(path, size, paint, error);
    // Rounded up so that a partly covered last pixel is kept: 101 window pixels at 1.5 are 151.5,
    // so 152 device pixels. The limit applies to the scaled size: 10000 at 4.0 would be 40000 and
    // is refused.
    const double width = std::ceil(size.cx * pixelRatio), height = std::ceil(size.cy * pixelRatio);
    if (size.cx < 1 || size.cy < 1 || pixelRatio < 1.0 || pixelRatio > MAX_PIXEL_RATIO || width > 32767 ||
        height > 32767) {
        error = "no picture of that size";
        return false;
    }
    CGdiplusSession session;
    CLSID png{};
    if (!session.started || !FindPngEncoder(png)) {
        error = "GDI+ could not start";
        return false;
    }
    bool saved = false;
    {
        // The fonts and the bitmap live in a block of their own so that they are destroyed before
        // `session` shuts GDI+ down.
        win32::CGdiplusFonts fonts;
        Gdiplus::Bitmap picture(static_cast<INT>(width), static_cast<INT>(height), PixelFormat32bppPARGB);
        {
            // The inner block ends the Graphics before Save, so the drawing is finished and
            // nothing holds the bitmap when it is encoded.
            Gdiplus::Graphics graphics(&picture);
            // Starts fully transparent; what `paint` leaves untouched stays so in the PNG.
            graphics.Clear(Gdiplus::Color(0, 0, 0, 0));
            win32::PrepareGraphics(graphics, pixelRatio);
            win32::CWin32Painter painter(graphics, fonts, pixelRatio);
            paint(painter);
        }
        saved = picture.Save(win32::Utf8ToWide(path).c_str(), &png, nullptr) == Gdiplus::Ok;
    }
    if (!saved) error = "cannot write " + path;
    return saved;
}

}  // namespace tavrin::ui
