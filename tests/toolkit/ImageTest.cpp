// The toolkit's image cache: nine-slice pieces, mask keying and premultiplying, the
// high-density variant and fade, checked against figures worked out by hand.
#include <gtest/gtest.h>

#include "tests/toolkit/TestSupport.h"
#include "toolkit/core/NineSlice.h"
#include "toolkit/resources/ImageCache.h"
#include "toolkit/resources/ZipPackage.h"

namespace tavrin::ui {
namespace {

using test::Bytes;
using test::CRecordingPainter;
using test::MakeZip;

TEST(NineSlice, PiecesKeepCornersAndStretchTheRest) {
    struct Row {
        const char* note;
        Rect source, dest, corner;
        int scale;
        std::vector<std::pair<Rect, Rect>> expected;  // (source, dest) in row order
    } rows[] = {
        {"no corner: one stretch", {0, 0, 10, 10}, {5, 5, 45, 25}, {}, 1,
         {{{0, 0, 10, 10}, {5, 5, 45, 25}}}},
        {"all four corners", {0, 0, 10, 10}, {0, 0, 40, 20}, {2, 3, 4, 1}, 1,
         {{{0, 0, 2, 3}, {0, 0, 2, 3}},       {{2, 0, 6, 3}, {2, 0, 36, 3}},
          {{6, 0, 10, 3}, {36, 0, 40, 3}},    {{0, 3, 2, 9}, {0, 3, 2, 19}},
          {{2, 3, 6, 9}, {2, 3, 36, 19}},     {{6, 3, 10, 9}, {36, 3, 40, 19}},
          {{0, 9, 2, 10}, {0, 19, 2, 20}},    {{2, 9, 6, 10}, {2, 19, 36, 20}},
          {{6, 9, 10, 10}, {36, 19, 40, 20}}}},
        {"left and right only", {10, 20, 30, 30}, {0, 0, 100, 10}, {5, 0, 5, 0}, 1,
         {{{10, 20, 15, 30}, {0, 0, 5, 10}},
          {{15, 20, 25, 30}, {5, 0, 95, 10}},
          {{25, 20, 30, 30}, {95, 0, 100, 10}}}},
        {"twice the pixels: sources double, corners stay in window pixels",
         {10, 20, 30, 30}, {0, 0, 100, 10}, {5, 0, 5, 0}, 2,
         {{{20, 40, 30, 60}, {0, 0, 5, 10}},
          {{30, 40, 50, 60}, {5, 0, 95, 10}},
          {{50, 40, 60, 60}, {95, 0, 100, 10}}}},
        {"corners wider than the destination shrink in proportion 1 : 3",
         {0, 0, 40, 10}, {0, 0, 8, 10}, {10, 0, 30, 0}, 1,
         {{{0, 0, 10, 10}, {0, 0, 2, 10}}, {{10, 0, 40, 10}, {2, 0, 8, 10}}}},
        {"corners wider than the source shrink to it, leaving no middle", {0, 0, 4, 4},
         {0, 0, 20, 20}, {4, 0, 4, 0}, 1,
         {{{0, 0, 2, 4}, {0, 0, 2, 20}}, {{2, 0, 4, 4}, {18, 0, 20, 20}}}},
        {"negative widths read as 0", {0, 0, 10, 10}, {0, 0, 20, 20}, {-3, -3, -3, -3}, 1,
         {{{0, 0, 10, 10}, {0, 0, 20, 20}}}},
        {"empty destination", {0, 0, 10, 10}, {5, 5, 5, 9}, {1, 1, 1, 1}, 1, {}},
        {"empty source", {3, 3, 3, 9}, {0, 0, 20, 20}, {}, 1, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        std::vector<BitmapPiece> pieces = NineSlice(row.source, row.dest, row.corner, row.scale);
        ASSERT_EQ(pieces.size(), row.expected.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(pieces[i].source, row.expected[i].first);
            EXPECT_EQ(pieces[i].dest, row.expected[i].second);
        }
    }
}

TEST(ImageCache, HighDensityNames) {
    struct Row {
        const char* file;
        const char* expected;
    } rows[] = {
        {"main.png", "main@2x.png"},
        {"Common.bmp", "Common@2x.bmp"},
        {"toolbar/a.b.png", "toolbar/a.b@2x.png"},
        {"toolbar.d/file", "toolbar.d/file@2x"},
        {"plain", "plain@2x"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        EXPECT_EQ(HighDensityName(row.file), row.expected);
    }
}

TEST(ImageCache, MaskKeysOutAlphaIncludedAndTheRestIsPremultiplied) {
    struct Row {
        const char* note;
        Argb straight;
        bool hasMask;
        Argb mask;
        Argb stored;
    } rows[] = {
        {"opaque magenta under the BMP mask", 0xFFFF00FF, true, 0xFFFF00FF, 0},
        {"magenta without a mask stays", 0xFFFF00FF, false, 0, 0xFFFF00FF},
        {"the mask compares alpha too", 0xFFFF00FF, true, 0x00FF00FF, 0xFFFF00FF},
        {"opaque colour unchanged", 0xFF102030, true, 0xFFFF00FF, 0xFF102030},
        {"half alpha halves the colour (rounded)", 0x80FF8040, false, 0, 0x80804020},
        {"transparent", 0x00FFFFFF, false, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        Bitmap bitmap{1, 1, {row.straight}, "x"};
        KeyOutAndPremultiply(bitmap, row.hasMask, row.mask);
        EXPECT_EQ(bitmap.pixels[0], row.stored);
    }
}

// Reads the size from a PNG header and fills every pixel with the byte after it as blue
// (0xFF0000bb); counts its calls.
class CCountingDecoder : public IImageDecoder {
public:
    mutable int calls = 0;
    std::optional<Bitmap> Decode(std::span<const unsigned char> bytes) const override {
        ++calls;
        std::optional<Size> size = ReadImageSize(bytes);
        if (!size || bytes.size() <= 24) return std::nullopt;
        Argb pixel = 0xFF000000u | bytes[24];
        return Bitmap{size->cx, size->cy,
                      std::vector<Argb>(static_cast<std::size_t>(size->cx * size->cy), pixel), ""};
    }
};

Bytes PngTagged(int width, int height, unsigned char tag) {
    Bytes bytes = test::PngHeader(width, height);
    bytes.resize(24);  // the tag sits where the IHDR's bit depth would be
    bytes.push_back(tag);
    return bytes;
}

struct CCacheFixture {
    explicit CCacheFixture(std::vector<std::pair<std::string, Bytes>> entries)
        : zip(MakeZip(entries)), package(CZipPackage::Open(zip)) {
        cache.SetPackage(package.get());
        cache.SetDecoder(&decoder);
    }
    Bytes zip;
    std::unique_ptr<CZipPackage> package;
    CCountingDecoder decoder;
    CImageCache cache;
};

TEST(ImageCache, HighDensityVariantFromARatioOfOneAndAHalf) {
    CCacheFixture fixture({{"a.png", PngTagged(10, 8, 1)},
                           {"a@2x.png", PngTagged(20, 16, 2)},
                           {"odd.png", PngTagged(10, 8, 3)},
                           {"odd@2x.png", PngTagged(21, 16, 4)},
                           {"single.png", PngTagged(10, 8, 5)}});
    struct Row {
        const char* note;
        const char* file;
        double ratio;
        const char* entry;
        Rect source;  // of the one piece drawing source 2,2,6,6
    } rows[] = {
        {"plain screen", "a.png", 1.0, "a.png", {2, 2, 6, 6}},
        {"ratio 1.25 keeps the plain image", "a.png", 1.25, "a.png", {2, 2, 6, 6}},
        {"ratio 1.5 takes the variant", "a.png", 1.5, "a@2x.png", {4, 4, 12, 12}},
        {"ratio 2", "a.png", 2.0, "a@2x.png", {4, 4, 12, 12}},
        {"a variant not twice the size is ignored", "odd.png", 2.0, "odd.png", {2, 2, 6, 6}},
        {"no variant in the package", "single.png", 2.0, "single.png", {2, 2, 6, 6}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        CRecordingPainter painter;
        painter.pixelRatio = row.ratio;
        ImagePaint paint;
        paint.file = row.file;
        paint.source = Rect{2, 2, 6, 6};
        paint.dest = Rect{0, 0, 4, 4};
        fixture.cache.Draw(painter, paint);
        ASSERT_EQ(painter.calls.size(), 1u);
        EXPECT_EQ(painter.calls[0].bitmap, row.entry);
        EXPECT_EQ(painter.calls[0].source, row.source);
        EXPECT_EQ(painter.calls[0].area, (Rect{0, 0, 4, 4})) << "window pixels either way";
    }
}

TEST(ImageCache, DecodesOncePerMaskAndSkipsWhatItCannotRead) {
    CCacheFixture fixture({{"a.png", PngTagged(4, 4, 0x11)}, {"junk.png", {1, 2, 3}}});
    const CachedImage* first = fixture.cache.Find("a.png", false, 0, false);
    const CachedImage* again = fixture.cache.Find("A.png", false, 0, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, again) << "one entry, names compared ignoring case";
    EXPECT_EQ(fixture.decoder.calls, 1);
    EXPECT_EQ(first->bitmap.At(3, 3), 0xFF000011u);
    const CachedImage* keyed = fixture.cache.Find("a.png", true, 0xFF000011u, false);
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(keyed->bitmap.At(0, 0), 0u) << "a second entry with the mask keyed out";
    EXPECT_EQ(fixture.decoder.calls, 2);
    EXPECT_EQ(fixture.cache.Find("junk.png", false, 0, false), nullptr);
    EXPECT_EQ(fixture.cache.Find("missing.png", false, 0, false), nullptr);
}

TEST(ImageCache, FadeIsTheOpacityAndSourcesStayInsideTheImage) {
    CCacheFixture fixture({{"a.png", PngTagged(10, 10, 1)}});
    struct Row {
        const char* note;
        int fade;
        Rect source;
        std::size_t pieces;
        int alpha;
        Rect drawnSource;
    } rows[] = {
        {"opaque", 255, {0, 0, 10, 10}, 1, 255, {0, 0, 10, 10}},
        {"half faded", 128, {0, 0, 10, 10}, 1, 128, {0, 0, 10, 10}},
        {"fade 0 draws nothing", 0, {0, 0, 10, 10}, 0, 0, {}},
        {"fade past 255 is opaque", 300, {0, 0, 10, 10}, 1, 255, {0, 0, 10, 10}},
        {"a source past the image is cut to it", 255, {5, 5, 50, 50}, 1, 255, {5, 5, 10, 10}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        CRecordingPainter painter;
        ImagePaint paint;
        paint.file = "a.png";
        paint.source = row.source;
        paint.dest = Rect{0, 0, 20, 20};
        paint.fade = row.fade;
        fixture.cache.Draw(painter, paint);
        ASSERT_EQ(painter.calls.size(), row.pieces);
        if (row.pieces == 0) continue;
        EXPECT_EQ(painter.calls[0].alpha, row.alpha);
        EXPECT_EQ(painter.calls[0].source, row.drawnSource);
    }
}

}  // namespace
}  // namespace tavrin::ui
