// The embedded skin package and icon: what the build packed into ProgramResources().
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "skin/ProgramResources.h"

namespace tavrin::skin {
namespace {

using ui::EmbeddedResource;
using ui::RESOURCE_TYPE_ICON;
using ui::RESOURCE_TYPE_SKIN;

using Bytes = std::vector<unsigned char>;

std::vector<std::span<const unsigned char>> FindResources(std::string_view type, int id) {
    std::vector<std::span<const unsigned char>> found;
    for (const EmbeddedResource& resource : ProgramResources()) {
        if (resource.type == type && resource.id == id) found.push_back(resource.bytes);
    }
    return found;
}

std::uint32_t ReadLe(std::span<const unsigned char> bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

std::uint32_t ReadBe32(std::span<const unsigned char> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
           std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// ---- the package as a zip archive ------------------------------------------------------------

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

ZipPtr OpenPackage() {
    const auto found = FindResources(RESOURCE_TYPE_SKIN, RESOURCE_ID_SKIN);
    if (found.size() != 1) return nullptr;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(found[0].data(), found[0].size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (archive == nullptr && source != nullptr) zip_source_free(source);
    zip_error_fini(&error);
    return ZipPtr(archive);
}

// The whole entry; libzip checks its CRC when the read reaches the end.
std::optional<Bytes> ReadEntry(zip_t* archive, zip_uint64_t index, zip_uint64_t size) {
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (file == nullptr) return std::nullopt;
    Bytes bytes(size + 1);
    const zip_int64_t got = zip_fread(file, bytes.data(), bytes.size());
    zip_fclose(file);
    if (got < 0 || static_cast<zip_uint64_t>(got) != size) return std::nullopt;
    bytes.resize(size);
    return bytes;
}

// Entry name -> contents, in archive order, with the compression method of each.
struct Package {
    std::vector<std::string> names;
    std::map<std::string, Bytes> entries;
    std::map<std::string, zip_uint16_t> methods;
};

Package ReadPackage() {
    Package package;
    const ZipPtr archive = OpenPackage();
    if (!archive) {
        ADD_FAILURE() << "the ZIPRES 132 resource does not open as a zip archive";
        return package;
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        const auto index = static_cast<zip_uint64_t>(i);
        if (zip_stat_index(archive.get(), index, 0, &stat) != 0) {
            ADD_FAILURE() << "entry " << i << " has no stat";
            continue;
        }
        const std::string name = stat.name;
        const std::optional<Bytes> bytes = ReadEntry(archive.get(), index, stat.size);
        EXPECT_TRUE(bytes.has_value()) << name << " does not read back";
        package.names.push_back(name);
        package.entries[name] = bytes.value_or(Bytes{});
        package.methods[name] = stat.comp_method;
    }
    return package;
}

const Package& ThePackage() {
    static const Package package = ReadPackage();
    return package;
}

// ---- images ---------------------------------------------------------------------------------

struct ImageInfo {
    std::string format;  // "png" or "bmp"
    int width = 0;
    int height = 0;
    int bits = 0;  // BMP bits per pixel; PNG colour type 6 (RGBA) gives 32
};

std::optional<ImageInfo> ReadImageInfo(std::span<const unsigned char> bytes) {
    static constexpr unsigned char PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() >= 33 && std::equal(std::begin(PNG_SIGNATURE), std::end(PNG_SIGNATURE), bytes.begin())) {
        const bool rgba = bytes[24] == 8 && bytes[25] == 6;  // bit depth 8, colour type RGBA
        return ImageInfo{"png", static_cast<int>(ReadBe32(bytes, 16)), static_cast<int>(ReadBe32(bytes, 20)),
                         rgba ? 32 : 0};
    }
    if (bytes.size() >= 54 && bytes[0] == 'B' && bytes[1] == 'M') {
        return ImageInfo{"bmp", static_cast<int>(ReadLe(bytes, 18, 4)), static_cast<int>(ReadLe(bytes, 22, 4)),
                         static_cast<int>(ReadLe(bytes, 28, 2))};
    }
    return std::nullopt;
}

// RGB of pixel (x, y), y from the top, of an uncompressed bottom-up 8- or 24-bit BMP whose
// pixel rows the caller has checked to be present.
std::uint32_t BmpPixel(std::span<const unsigned char> bytes, int x, int y) {
    const int width = static_cast<int>(ReadLe(bytes, 18, 4));
    const int height = static_cast<int>(ReadLe(bytes, 22, 4));
    const int bits = static_cast<int>(ReadLe(bytes, 28, 2));
    const std::size_t pixels = ReadLe(bytes, 10, 4);
    const std::size_t stride = static_cast<std::size_t>((width * bits + 31) / 32 * 4);
    const std::size_t row = pixels + stride * static_cast<std::size_t>(height - 1 - y);
    std::size_t bgr = row + static_cast<std::size_t>(x) * 3;
    if (bits == 8) {
        const std::size_t palette = 14 + ReadLe(bytes, 14, 4);  // after the info header
        bgr = palette + 4 * std::size_t{bytes[row + static_cast<std::size_t>(x)]};
    }
    return std::uint32_t{bytes[bgr + 2]} << 16 | std::uint32_t{bytes[bgr + 1]} << 8 | bytes[bgr];
}

constexpr std::uint32_t MAGENTA = 0xFF00FF;

// ---- tests ----------------------------------------------------------------------------------

TEST(SkinPackage, ProgramCarriesOneSkinAndOneIcon) {
    const auto skins = FindResources(RESOURCE_TYPE_SKIN, RESOURCE_ID_SKIN);
    const auto icons = FindResources(RESOURCE_TYPE_ICON, RESOURCE_ID_ICON);
    ASSERT_EQ(skins.size(), 1u);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_FALSE(skins[0].empty());
    EXPECT_FALSE(icons[0].empty());
}

TEST(SkinPackage, HoldsTheLayoutAndSevenImagesWithTheirHighDensityVariantsAllDeflated) {
    const Package& package = ThePackage();
    const std::vector<std::string> expected = {
        "duilib.xml",     "main.png",      "logo.png",         "Common.bmp",    "Search.bmp",
        "zoom.bmp",       "TabButton.png", "scrollbar.bmp",    "main@2x.png",   "logo@2x.png",
        "Common@2x.bmp",  "Search@2x.bmp", "zoom@2x.bmp",      "TabButton@2x.png", "scrollbar@2x.bmp"};
    EXPECT_EQ(package.names, expected);
    for (const std::string& name : package.names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(package.methods.at(name), ZIP_CM_DEFLATE);
        EXPECT_FALSE(package.entries.at(name).empty());
    }
}

TEST(SkinPackage, ImagesHaveTheirFormatsAndSizes) {
    struct Row {
        const char* entry;
        ImageInfo expected;
    };
    const Row rows[] = {
        {"main.png", {"png", 342, 160, 32}},     {"logo.png", {"png", 16, 16, 32}},
        {"Common.bmp", {"bmp", 123, 80, 8}},     {"Search.bmp", {"bmp", 19, 22, 8}},
        {"zoom.bmp", {"bmp", 120, 28, 8}},       {"TabButton.png", {"png", 120, 180, 32}},
        {"scrollbar.bmp", {"bmp", 70, 177, 24}},
        // Twice the size, same format and depth.
        {"main@2x.png", {"png", 684, 320, 32}},     {"logo@2x.png", {"png", 32, 32, 32}},
        {"Common@2x.bmp", {"bmp", 246, 160, 8}},    {"Search@2x.bmp", {"bmp", 38, 44, 8}},
        {"zoom@2x.bmp", {"bmp", 240, 56, 8}},       {"TabButton@2x.png", {"png", 240, 360, 32}},
        {"scrollbar@2x.bmp", {"bmp", 140, 354, 24}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entry);
        const auto found = ThePackage().entries.find(row.entry);
        ASSERT_NE(found, ThePackage().entries.end());
        const std::optional<ImageInfo> info = ReadImageInfo(found->second);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->format, row.expected.format);
        EXPECT_EQ(info->width, row.expected.width);
        EXPECT_EQ(info->height, row.expected.height);
        EXPECT_EQ(info->bits, row.expected.bits);
    }
}

TEST(SkinPackage, CommonBmpIsMagentaOutsideItsButtonCells) {
    for (int k : {1, 2}) {
        const std::string name = k == 1 ? "Common.bmp" : "Common@2x.bmp";
        SCOPED_TRACE(name);
        const Bytes& common = ThePackage().entries.at(name);
        const int width = 123 * k, height = 80 * k;
        const std::optional<ImageInfo> info = ReadImageInfo(common);
        ASSERT_TRUE(info && info->width == width && info->height == height && info->bits == 8);
        const std::size_t stride = (static_cast<std::size_t>(width) + 3) / 4 * 4;
        ASSERT_GE(common.size(), ReadLe(common, 10, 4) + stride * static_cast<std::size_t>(height));
        // Right edge (exclusive) of the used cells per 20 px row: maximise, restore, minimise,
        // close; in the variant every design pixel is k x k.
        const int usedRight[] = {81, 78, 81, 123};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool used = x < usedRight[y / (20 * k)] * k;
                if ((BmpPixel(common, x, y) == MAGENTA) == used) {
                    ADD_FAILURE() << name << " pixel " << x << "," << y << (used ? " is" : " is not") << " magenta";
                    return;
                }
            }
        }
    }
}

// Every image the layout names, with its source rectangle: "file='a.bmp' source='l,t,r,b' ...".
struct ImageUse {
    std::string where;
    std::string file;
    std::optional<std::vector<int>> source;
};

void CollectImageUses(const std::string& where, const std::string& value, std::vector<ImageUse>& uses) {
    static const std::regex ITEM("(\\w+)='([^']*)'");
    ImageUse use{where, {}, std::nullopt};
    if (value.find('=') == std::string::npos) use.file = value;
    for (std::sregex_iterator it(value.begin(), value.end(), ITEM), end; it != end; ++it) {
        if ((*it)[1] == "file") use.file = (*it)[2];
        if ((*it)[1] == "source") {
            std::vector<int> edges;
            const std::string text = (*it)[2];
            for (std::size_t at = 0; at <= text.size();) {
                const std::size_t comma = std::min(text.find(',', at), text.size());
                edges.push_back(std::stoi(text.substr(at, comma - at)));
                at = comma + 1;
            }
            use.source = edges;
        }
    }
    uses.push_back(use);
}

void CollectFromAttributes(const std::string& where, const pugi::xml_node& node, std::vector<ImageUse>& uses) {
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        const std::string name = attribute.name();
        if (name.size() >= 5 && name.ends_with("image")) {
            CollectImageUses(where + " " + name, attribute.value(), uses);
        }
    }
}

pugi::xml_document LoadLayout(pugi::xml_parse_result& result) {
    pugi::xml_document document;
    const Bytes& xml = ThePackage().entries.at("duilib.xml");
    result = document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    return document;
}

TEST(SkinLayout, WindowAttributesAndHelpPage) {
    pugi::xml_parse_result result;
    const pugi::xml_document document = LoadLayout(result);
    ASSERT_TRUE(result) << result.description();
    const pugi::xml_node window = document.child("Window");
    EXPECT_STREQ(window.attribute("sizebox").value(), "4,4,6,6");
    EXPECT_STREQ(window.attribute("caption").value(), "0,0,0,30");
    EXPECT_STREQ(window.attribute("mininfo").value(), "450,300");
    EXPECT_STREQ(window.attribute("roundcorner").value(), "3,3,3,3");
    const pugi::xml_node browser = document.select_node("//WebBrowser[@name='oneclick_browser']").node();
    // No host configured: no home page at all, so the browser never navigates.
    const std::string host = TAVRIN_HELP_HOST;
    EXPECT_EQ(std::string(browser.attribute("homepage").value()),
              host.empty() ? std::string() : "https://" + host + "/home/help?type=tavrin");
    EXPECT_STREQ(browser.attribute("autonavi").value(), "true");
}

TEST(SkinLayout, TreeHasTheTwentyTwoControlsInOrder) {
    pugi::xml_parse_result result;
    const pugi::xml_document document = LoadLayout(result);
    ASSERT_TRUE(result) << result.description();
    struct Row {
        int parent;  // row number, 0 for the window
        const char* type;
        const char* name;
    };
    const Row expected[] = {
        {0, "VerticalLayout", ""},    {1, "HorizontalLayout", ""},         {2, "Button", ""},
        {2, "Container", ""},         {4, "Label", ""},                    {2, "Button", "maxbtn"},
        {2, "Button", "restorebtn"},  {2, "Button", "minbtn"},             {2, "Button", "closebtn"},
        {1, "HorizontalLayout", ""},  {10, "Edit", "txtInput"},            {10, "Button", "btnSearch"},
        {1, "HorizontalLayout", ""},  {13, "Option", "down_list"},         {13, "Option", "down_his"},
        {13, "Container", ""},        {1, "TabLayout", "tab_main"},        {17, "HorizontalLayout", "down_list_tab"},
        {18, "RichEdit", "txtPlan"},  {17, "HorizontalLayout", ""},        {20, "WebBrowser", "oneclick_browser"},
        {1, "HorizontalLayout", ""},
    };
    struct Found {
        int parent;
        std::string type;
        std::string name;
    };
    std::vector<Found> rows;
    const auto walk = [&](auto&& self, const pugi::xml_node& parent, int parentRow) -> void {
        for (const pugi::xml_node& child : parent.children()) {
            if (child.type() != pugi::node_element) continue;
            const std::string type = child.name();
            if (type == "Font" || type == "Default") continue;
            rows.push_back({parentRow, type, child.attribute("name").value()});
            self(self, child, static_cast<int>(rows.size()));
        }
    };
    walk(walk, document.child("Window"), 0);
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        EXPECT_EQ(rows[i].parent, expected[i].parent);
        EXPECT_EQ(rows[i].type, expected[i].type);
        EXPECT_EQ(rows[i].name, expected[i].name);
    }
}

TEST(SkinLayout, EveryImageReferenceFindsAnEntryAndLiesInsideIt) {
    pugi::xml_parse_result result;
    const pugi::xml_document document = LoadLayout(result);
    ASSERT_TRUE(result) << result.description();
    std::vector<ImageUse> uses;
    for (const pugi::xpath_node& found : document.select_nodes("//*")) {
        const pugi::xml_node node = found.node();
        const std::string where = std::string(node.name()) + " '" + node.attribute("name").value() + "'";
        if (std::string(node.name()) == "Default") {
            // value holds attribute="image" pairs, already unescaped from &quot;.
            static const std::regex PAIR("(\\w+image)=\"([^\"]*)\"");
            const std::string value = node.attribute("value").value();
            for (std::sregex_iterator it(value.begin(), value.end(), PAIR), end; it != end; ++it) {
                CollectImageUses(where + " " + (*it)[1].str(), (*it)[2], uses);
            }
        } else {
            CollectFromAttributes(where, node, uses);
        }
    }
    EXPECT_EQ(uses.size(), 2u * 20u + 24u);  // 2 scroll bars x 5 parts x 4 states, 24 in the tree
    const auto sameIgnoringCase = [](const std::string& a, const std::string& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) ==
                                                      std::tolower(static_cast<unsigned char>(y)); });
    };
    for (const ImageUse& use : uses) {
        SCOPED_TRACE(use.where + ": " + use.file);
        const auto entry = std::find_if(ThePackage().entries.begin(), ThePackage().entries.end(),
                                        [&](const auto& e) { return sameIgnoringCase(e.first, use.file); });
        ASSERT_NE(entry, ThePackage().entries.end());
        const std::optional<ImageInfo> info = ReadImageInfo(entry->second);
        ASSERT_TRUE(info.has_value());
        if (!use.source) continue;
        ASSERT_EQ(use.source->size(), 4u);
        const int l = (*use.source)[0], t = (*use.source)[1], r = (*use.source)[2], b = (*use.source)[3];
        EXPECT_TRUE(0 <= l && l < r && r <= info->width);
        // The vertical bar's bk row is written 16 px high from y 162 in the 177 px image; the
        // toolkit clamps it to the image, so one row past the bottom is allowed.
        EXPECT_TRUE(0 <= t && t < b && b <= info->height + 1);
    }
}

TEST(ProgramIcon, DirectoryListsTheSixImages) {
    const auto icons = FindResources(RESOURCE_TYPE_ICON, RESOURCE_ID_ICON);
    ASSERT_EQ(icons.size(), 1u);
    const std::span<const unsigned char> ico = icons[0];
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(ReadLe(ico, 0, 2), 0u);  // reserved
    EXPECT_EQ(ReadLe(ico, 2, 2), 1u);  // 1 = icon
    struct Row {
        int size;
        int bits;
    };
    const Row expected[] = {{16, 8}, {32, 8}, {16, 32}, {32, 32}, {48, 32}, {128, 32}};
    ASSERT_EQ(ReadLe(ico, 4, 2), std::size(expected));
    ASSERT_GE(ico.size(), 6u + 16u * std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("image " + std::to_string(i));
        const std::size_t at = 6 + 16 * i;
        const int size = ico[at] == 0 ? 256 : ico[at];
        EXPECT_EQ(size, expected[i].size);
        EXPECT_EQ(ico[at + 1] == 0 ? 256 : ico[at + 1], expected[i].size);
        EXPECT_EQ(static_cast<int>(ReadLe(ico, at + 6, 2)), expected[i].bits);
        const std::size_t length = ReadLe(ico, at + 8, 4);
        const std::size_t offset = ReadLe(ico, at + 12, 4);
        ASSERT_LE(offset + length, ico.size());
        const auto image = ico.subspan(offset, length);
        if (expected[i].bits == 32) {
            const std::optional<ImageInfo> info = ReadImageInfo(image);
            ASSERT_TRUE(info.has_value());
            EXPECT_EQ(info->format, "png");
            EXPECT_EQ(info->width, size);
            EXPECT_EQ(info->height, size);
            EXPECT_EQ(info->bits, 32);
        } else {
            // BITMAPINFOHEADER of height 2 x size (colour rows, then the AND mask), 256 colours,
            // then 8-bit rows and 1-bit mask rows, each padded to 4 bytes.
            ASSERT_GE(image.size(), 40u);
            EXPECT_EQ(ReadLe(image, 0, 4), 40u);
            EXPECT_EQ(static_cast<int>(ReadLe(image, 4, 4)), size);
            EXPECT_EQ(static_cast<int>(ReadLe(image, 8, 4)), 2 * size);
            EXPECT_EQ(ReadLe(image, 14, 2), 8u);
            const std::size_t rowBytes = static_cast<std::size_t>((size + 3) / 4 * 4 + (size + 31) / 32 * 4);
            EXPECT_EQ(image.size(), 40u + 256u * 4u + rowBytes * static_cast<std::size_t>(size));
        }
    }
}

}  // namespace
}  // namespace tavrin::skin
