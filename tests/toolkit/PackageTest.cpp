// The in-memory zip reader, the resource registry and the image/icon header readers.
#include <gtest/gtest.h>

#include "tests/toolkit/TestSupport.h"
#include "toolkit/resources/ImageHeader.h"
#include "toolkit/resources/ResourceRegistry.h"
#include "toolkit/resources/ZipPackage.h"

namespace tavrin::ui {
namespace {

using test::Bytes;
using test::MakeZip;
using test::ToBytes;

TEST(ZipPackage, FindsEntriesIgnoringAsciiCaseAndBackslash) {
    Bytes zip = MakeZip({{"Common.bmp", ToBytes("bmp")},
                         {"toolbar/", {}},
                         {"toolbar/Open.png", ToBytes("png")},
                         {"duilib.xml", ToBytes("<Window/>")}});
    auto package = CZipPackage::Open(zip);
    ASSERT_NE(package, nullptr);
    struct Row {
        const char* name;
        const char* content;  // nullptr: not found
    } rows[] = {
        {"common.bmp", "bmp"},       {"COMMON.BMP", "bmp"},        {"Common.bmp", "bmp"},
        {"toolbar\\open.png", "png"}, {"TOOLBAR/OPEN.PNG", "png"},  {"common.bm", nullptr},
        {"", nullptr},               {"open.png", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto data = package->Read(row.name);
        if (row.content == nullptr) {
            EXPECT_FALSE(data.has_value());
        } else {
            ASSERT_TRUE(data.has_value());
            EXPECT_EQ(std::string(data->begin(), data->end()), row.content);
        }
    }
}

TEST(ZipPackage, LayoutEntryMustBeNonEmptyAndAtMostFourMebibytes) {
    Bytes limit(PACKAGE_LAYOUT_MAX_BYTES, 'x');
    Bytes over(PACKAGE_LAYOUT_MAX_BYTES + 1, 'x');
    Bytes zip = MakeZip({{"empty.xml", {}}, {"limit.xml", limit}, {"over.xml", over}});
    auto package = CZipPackage::Open(zip);
    ASSERT_NE(package, nullptr);
    EXPECT_FALSE(package->ReadLayout("empty.xml").has_value());
    ASSERT_TRUE(package->ReadLayout("limit.xml").has_value());
    EXPECT_EQ(package->ReadLayout("limit.xml")->size(), PACKAGE_LAYOUT_MAX_BYTES);
    EXPECT_FALSE(package->ReadLayout("over.xml").has_value());
    EXPECT_FALSE(package->ReadLayout("missing.xml").has_value());
}

TEST(ZipPackage, BytesThatAreNotAnArchiveDoNotOpen) {
    Bytes zip = MakeZip({{"duilib.xml", ToBytes("<Window/>")}});
    Bytes truncated(zip.begin(), zip.begin() + static_cast<std::ptrdiff_t>(zip.size() / 2));
    struct Row {
        const char* note;
        Bytes bytes;
    } rows[] = {{"empty", {}}, {"text", ToBytes("not a zip at all")}, {"truncated", truncated}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(CZipPackage::Open(row.bytes), nullptr);
    }
}

TEST(ResourceRegistry, FindsByTypeIgnoringCaseAndId) {
    const unsigned char skin[] = {1, 2, 3};
    const unsigned char icon[] = {4};
    EmbeddedResource entries[] = {{"ZIPRES", 132, skin}, {"ICON", 107, icon}};
    CResourceRegistry registry(entries);
    EXPECT_EQ(registry.Find("ZIPRES", 132).size(), 3u);
    EXPECT_EQ(registry.Find("zipres", 132).size(), 3u);
    EXPECT_TRUE(registry.Find("ZIPRES", 107).empty());
    EXPECT_TRUE(registry.Find("ICON", 132).empty());
    EXPECT_EQ(registry.Find("ICON", 107).size(), 1u);
    EXPECT_TRUE(CResourceRegistry().Find("ZIPRES", 132).empty());
}

Bytes BmpHeader(std::uint32_t headerSize, int width, int height) {
    Bytes b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    auto put32 = [&b](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    put32(14, headerSize);
    if (headerSize == 12) {
        b[18] = static_cast<unsigned char>(width);
        b[19] = static_cast<unsigned char>(width >> 8);
        b[20] = static_cast<unsigned char>(height);
        b[21] = static_cast<unsigned char>(height >> 8);
    } else {
        put32(18, static_cast<std::uint32_t>(width));
        put32(22, static_cast<std::uint32_t>(height));
    }
    return b;
}

TEST(ImageHeader, ReadsPngAndBmpSizes) {
    Bytes png = test::PngHeader(342, 160);
    struct Row {
        const char* note;
        Bytes bytes;
        std::optional<Size> expected;
    } rows[] = {
        {"png", png, Size{342, 160}},
        {"png cut inside IHDR", Bytes(png.begin(), png.begin() + 20), std::nullopt},
        {"bmp info header", BmpHeader(40, 123, 80), Size{123, 80}},
        {"bmp top-down", BmpHeader(40, 19, -22), Size{19, 22}},
        {"bmp core header", BmpHeader(12, 70, 177), Size{70, 177}},
        {"bmp zero width", BmpHeader(40, 0, 5), std::nullopt},
        {"bmp odd header size", BmpHeader(20, 5, 5), std::nullopt},
        {"just BM", ToBytes("BM"), std::nullopt},
        {"empty", {}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(ReadImageSize(row.bytes), row.expected);
    }
}

// An .ico file with one entry per (width, bitCount), each holding 4 bytes of data.
Bytes MakeIco(const std::vector<std::pair<int, int>>& images) {
    Bytes b = {0, 0, 1, 0, static_cast<unsigned char>(images.size()), 0};
    std::size_t offset = 6 + 16 * images.size();
    for (auto [width, bits] : images) {
        Bytes e(16, 0);
        e[0] = e[1] = static_cast<unsigned char>(width == 256 ? 0 : width);
        e[6] = static_cast<unsigned char>(bits);
        e[8] = 4;
        for (int i = 0; i < 4; ++i) e[12 + i] = static_cast<unsigned char>(offset >> (8 * i));
        offset += 4;
        b.insert(b.end(), e.begin(), e.end());
    }
    for (std::size_t i = 0; i < images.size(); ++i) b.insert(b.end(), {1, 2, 3, 4});
    return b;
}

TEST(IconDirectory, PicksExactSizeWithDeepestColour) {
    Bytes ico = MakeIco({{16, 8}, {32, 8}, {16, 32}, {32, 32}, {48, 32}, {256, 32}});
    std::vector<IconImage> images = ReadIconDirectory(ico);
    ASSERT_EQ(images.size(), 6u);
    EXPECT_EQ(images[5].width, 256);
    struct Row {
        int wanted;
        int width;
        int bits;
    } rows[] = {{16, 16, 32}, {32, 32, 32}, {40, 48, 32}, {300, 256, 32}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.wanted);
        auto picked = SelectIconImage(images, row.wanted);
        ASSERT_TRUE(picked.has_value());
        EXPECT_EQ(picked->width, row.width);
        EXPECT_EQ(picked->bitCount, row.bits);
    }
}

TEST(IconDirectory, EntriesPointingOutsideTheFileAreDropped) {
    Bytes ico = MakeIco({{16, 32}, {32, 32}});
    ico.resize(ico.size() - 2);  // the second image's data is cut short
    EXPECT_EQ(ReadIconDirectory(ico).size(), 1u);
    Bytes header = {0, 0, 1, 0, 200, 0};  // claims 200 entries, holds none
    EXPECT_TRUE(ReadIconDirectory(header).empty());
    EXPECT_TRUE(ReadIconDirectory(ToBytes("garbage")).empty());
    EXPECT_FALSE(SelectIconImage({}, 16).has_value());
}

}  // namespace
}  // namespace tavrin::ui
