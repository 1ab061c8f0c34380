/*
 * Paints small scenes through the IPainter that PaintBitmap hands to a callback and compares the
 * resulting pixels, then sends callbacks of the same kind through WritePicture to PNG and SVG
 * files. Scenes are given in logical units, and the ratio argument decides how many bitmap pixels
 * they become. The file checks look only at the PNG signature, the svg element and its width. A
 * refusal shows as false from WritePicture, or as a bitmap without pixels from PaintBitmap.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "toolkit/cairo/CairoPainter.h"
#include "toolkit/cairo/CairoPicture.h"

namespace tavrin::ui {
namespace {

// Straight 0xAARRGGBB of the pixel at (x, y).
Argb PixelAt(const Bitmap& b, int x, int y) { return b.At(x, y); }

TEST(CairoPainter, FillsBordersAndClipsOnWholePixels) {
    const Bitmap b = PaintBitmap({20, 10}, 1.0, [](IPainter& p) {
        p.FillRect({0, 0, 20, 10}, 0xFFFFFFFFu);
        p.FillRect({2, 2, 6, 6}, 0xFFFF0000u);
        // A width of 2 in this rectangle covers columns 10 and 11 on the left and rows 8 and 9 at
        // the bottom, which is where the rows below probe.
        p.DrawBorder({10, 0, 20, 10}, 2, 0x000000FFu);  // alpha ignored: the border is opaque
        // The clip spans columns 0 to 3 of rows 8 and 9, so the full-size green fill may change
        // only those eight pixels.
        p.PushClip({0, 8, 4, 10});
        p.FillRect({0, 0, 20, 10}, 0xFF00FF00u);
        p.PopClip();
        p.PopClip();  // one more pop than pushes does nothing
        // Lies on white, clear of the red fill. 0x80 of 0xFF covers it, leaving 0x7F or 0x80 in
        // each colour channel.
        p.FillRect({6, 0, 8, 2}, 0x80000000u);
    });
    ASSERT_EQ(b.width, 20);
    ASSERT_EQ(b.height, 10);
    struct Row {
        int x, y;
        Argb expected;
        const char* note;
    } rows[] = {
        {2, 2, 0xFFFF0000u, "the fill's top-left pixel"},
        {5, 5, 0xFFFF0000u, "its bottom-right pixel"},
        {6, 6, 0xFFFFFFFFu, "right and bottom edges are exclusive"},
        {10, 5, 0xFF0000FFu, "the border's left edge"},
        {11, 5, 0xFF0000FFu, "two pixels wide"},
        {12, 5, 0xFFFFFFFFu, "and no more"},
        {15, 9, 0xFF0000FFu, "its bottom edge"},
        {0, 9, 0xFF00FF00u, "inside the clip"},
        {4, 9, 0xFFFFFFFFu, "outside the clip"},
        {0, 0, 0xFFFFFFFFu, "the clip was popped before"},
        {6, 0, 0xFF808080u, "half black over white, blended: 0x80 of 0xFF left"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        const Argb got = PixelAt(b, row.x, row.y);
        // The blend rounds either way: one step of each channel.
        for (int shift : {0, 8, 16, 24}) {
            // Channels are compared one by one, because a single step in a high channel would be a
            // huge difference between the packed values.
            EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((row.expected >> shift) & 0xFF), 1)
                << std::hex << got;
        }
    }
}

TEST(CairoPainter, ScalesToDevicePixelsAndDrawsTextInsideItsArea) {
    const Bitmap b = PaintBitmap({40, 20}, 2.0, [](IPainter& p) {
        EXPECT_EQ(p.PixelRatio(), 2.0);
        p.FillRect({0, 0, 40, 20}, 0xFFFFFFFFu);
        p.DrawText({0, 0, 20, 20}, u"木", FontStyle{"Arial", 16}, 0xFF000000u, {TextHAlign::Center, TextVAlign::Center, true});
    });
    ASSERT_EQ(b.width, 80);
    ASSERT_EQ(b.height, 40);
    // At a ratio of 2 the text's area, 20 units wide, ends at device column 40, which separates
    // the two counters.
    int inked = 0, outside = 0;
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            // The low byte is blue: 0xFF on the white ground, 0 in black ink. Below 0x80 only
            // clearly covered pixels count, so faint edge smoothing is ignored.
            if ((b.At(x, y) & 0xFF) < 0x80) (x < 40 ? inked : outside) += 1;
        }
    }
    EXPECT_GT(inked, 20) << "the character is drawn, in the Chinese face";
    EXPECT_EQ(outside, 0) << "nothing outside the text's area";
}

TEST(CairoPicture, FormatsAndRefusals) {
    struct Row {
        std::string name;
        PictureFormat expected;
        const char* note;
    } rows[] = {
        {"chart.png", PictureFormat::PICTURE_PNG, "PNG"},
        {"CHART.SVG", PictureFormat::PICTURE_SVG, "the ending in any case"},
        {"chart.pdf", PictureFormat::PICTURE_UNKNOWN, "no other format"},
        {"png", PictureFormat::PICTURE_UNKNOWN, "no dot"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(PictureFormatOfName(row.name), row.expected);
    }
    const auto paint = [](IPainter& p) { p.FillRect({0, 0, 4, 4}, 0xFF000000u); };
    std::string error;
    EXPECT_FALSE(WritePicture("x.pdf", PictureFormat::PICTURE_UNKNOWN, {4, 4}, 1.0, paint, error));
    EXPECT_FALSE(WritePicture("x.png", PictureFormat::PICTURE_PNG, {0, 4}, 1.0, paint, error)) << "an empty picture";
    EXPECT_FALSE(WritePicture("x.png", PictureFormat::PICTURE_PNG, {40000, 4}, 1.0, paint, error)) << "too wide";
    // Size and format are acceptable here, so only the folder can fail, and the message has to
    // name the path.
    EXPECT_FALSE(WritePicture("/nonexistent-folder/x.png", PictureFormat::PICTURE_PNG, {4, 4}, 1.0, paint, error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos) << error;
    EXPECT_TRUE(PaintBitmap({4, 4}, 9.0, paint).pixels.empty()) << "a ratio beyond 4";
}

TEST(CairoPicture, WritesPngAndSvgFiles) {
    const std::string base = testing::TempDir() + "cairo-picture-test";
    const auto paint = [](IPainter& p) {
        p.FillRect({0, 0, 30, 20}, 0xFFFFFFFFu);
        p.DrawText({0, 0, 30, 20}, u"甲子", FontStyle{"Arial", 12}, 0xFF2E7D32u, {});
    };
    std::string error;
    ASSERT_TRUE(WritePicture(base + ".png", PictureFormat::PICTURE_PNG, {30, 20}, 1.0, paint, error)) << error;
    ASSERT_TRUE(WritePicture(base + ".svg", PictureFormat::PICTURE_SVG, {30, 20}, 1.0, paint, error)) << error;
    std::ifstream png(base + ".png", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string pngBytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    EXPECT_EQ(pngBytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    std::ifstream svg(base + ".svg", std::ios::binary);
    const std::string svgText((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
    EXPECT_NE(svgText.find("<svg"), std::string::npos);
    // The closing quote is left out so that a unit or decimals may follow the 30.
    EXPECT_NE(svgText.find("width=\"30"), std::string::npos) << "the picture's size in window pixels";
    std::remove((base + ".png").c_str());
    std::remove((base + ".svg").c_str());
}

}  // namespace
}  // namespace tavrin::ui
