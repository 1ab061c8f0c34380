// The Win32 painter's bitmap pieces drawn into a GDI+ bitmap: a stretched piece covers every
// device pixel of its destination, edge columns included, in its own colour, and nothing beside.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "toolkit/win32/Win32Painter.h"

namespace tavrin::ui::win32 {
namespace {

constexpr Argb RED = 0xFFC03028u;
constexpr Argb GREEN = 0xFF20A040u;
constexpr Argb BLUE = 0xFF2040C0u;
constexpr Argb PAPER = 0xFFFFFFFFu;  // what the target holds before the draw

class GdiplusSession {
public:
    GdiplusSession() {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
    }
    ~GdiplusSession() { Gdiplus::GdiplusShutdown(token); }

private:
    ULONG_PTR token = 0;
};

std::string Hex(Argb color) {
    char text[12];
    snprintf(text, sizeof text, "%08X", static_cast<unsigned>(color));
    return text;
}

TEST(Win32Painter, AStretchedPieceFillsItsDestinationToTheEdges) {
    const GdiplusSession session;
    // A skin strip as the title bar has it: a corner, a middle to stretch, a corner.
    Bitmap strip;
    strip.width = 3;
    strip.height = 2;
    strip.pixels = {RED, GREEN, BLUE, RED, GREEN, BLUE};
    struct Row {
        double ratio;  // device pixels a logical pixel
        Rect source;
        Rect dest;      // logical pixels
        Argb expected;  // every device pixel of dest
        const char* note;
    };
    const Row rows[] = {
        {1.0, Rect{1, 0, 2, 2}, Rect{4, 0, 36, 8}, GREEN, "the middle stretched 32 times at 96 dpi (maximised)"},
        {1.0, Rect{1, 0, 2, 2}, Rect{4, 0, 7, 8}, GREEN, "stretched three times"},
        {2.0, Rect{1, 0, 2, 2}, Rect{2, 0, 18, 4}, GREEN, "stretched at 192 dpi"},
        {1.5, Rect{1, 0, 2, 2}, Rect{2, 0, 18, 4}, GREEN, "stretched at 144 dpi"},
        {1.0, Rect{1, 0, 2, 2}, Rect{13, 0, 1268, 8}, GREEN, "the skin's middle maximised at 96 dpi"},
        {2.0, Rect{1, 0, 2, 2}, Rect{13, 0, 488, 8}, GREEN, "the skin's middle at 192 dpi"},
        {1.0, Rect{0, 0, 1, 2}, Rect{3, 0, 4, 2}, RED, "the corner as it is"},
        {2.0, Rect{2, 0, 3, 2}, Rect{9, 0, 10, 2}, BLUE, "the other corner doubled"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        Gdiplus::Bitmap target(1300, 20, PixelFormat32bppPARGB);
        {
            Gdiplus::Graphics graphics(&target);
            graphics.Clear(Gdiplus::Color(PAPER));
            PrepareGraphics(graphics, row.ratio);
            CGdiplusFonts fonts;
            CWin32Painter painter(graphics, fonts, row.ratio);
            painter.DrawBitmap(strip, row.source, row.dest, 255);
        }
        const int left = static_cast<int>(row.dest.left * row.ratio);
        const int right = static_cast<int>(row.dest.right * row.ratio);  // exclusive
        const int bottom = static_cast<int>(row.dest.bottom * row.ratio);
        for (int y = 0; y < bottom; ++y) {
            for (const int x : {left, left + 1, right - 2, right - 1}) {
                if (x < left || x >= right) continue;  // a piece one or two pixels wide
                Gdiplus::Color got;
                target.GetPixel(x, y, &got);
                EXPECT_EQ(Hex(got.GetValue()), Hex(row.expected)) << "device pixel " << x << ", " << y;
            }
            for (const int x : {left - 1, right}) {
                Gdiplus::Color got;
                target.GetPixel(x, y, &got);
                EXPECT_EQ(Hex(got.GetValue()), Hex(PAPER)) << "beside the piece, device pixel " << x << ", " << y;
            }
        }
    }
}

TEST(Win32Painter, APieceKeepsItsPixelsInOrder) {
    const GdiplusSession session;
    Bitmap strip;
    strip.width = 3;
    strip.height = 1;
    strip.pixels = {RED, GREEN, BLUE};
    struct Row {
        double ratio;
        Rect dest;  // logical pixels, from x = 2
        std::vector<Argb> expected;  // device pixels from dest.left on, then the paper
        const char* note;
    };
    const Row rows[] = {
        {1.0, Rect{2, 0, 5, 1}, {RED, GREEN, BLUE, PAPER}, "as it is"},
        {1.0, Rect{2, 0, 8, 1}, {RED, RED, GREEN, GREEN, BLUE, BLUE, PAPER}, "twice as wide"},
        {2.0, Rect{2, 0, 5, 1}, {RED, RED, GREEN, GREEN, BLUE, BLUE, PAPER}, "at 192 dpi"},
        {1.0, Rect{2, 0, 11, 1}, {RED, RED, RED, GREEN, GREEN, GREEN, BLUE, BLUE, BLUE, PAPER}, "three times"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        Gdiplus::Bitmap target(32, 4, PixelFormat32bppPARGB);
        {
            Gdiplus::Graphics graphics(&target);
            graphics.Clear(Gdiplus::Color(PAPER));
            PrepareGraphics(graphics, row.ratio);
            CGdiplusFonts fonts;
            CWin32Painter painter(graphics, fonts, row.ratio);
            painter.DrawBitmap(strip, Rect{0, 0, 3, 1}, row.dest, 255);
        }
        const int left = static_cast<int>(row.dest.left * row.ratio);
        for (size_t i = 0; i < row.expected.size(); ++i) {
            Gdiplus::Color got;
            target.GetPixel(left + static_cast<INT>(i), 0, &got);
            EXPECT_EQ(Hex(got.GetValue()), Hex(row.expected[i])) << "device pixel " << left + static_cast<int>(i);
        }
    }
}

}  // namespace
}  // namespace tavrin::ui::win32
