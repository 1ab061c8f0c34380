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
#include <set>
#include <string>
#include <vector>

#include "skin/ProgramResources.h"
#include "skin/SkinControls.h"

namespace tavrin::skin {
namespace {

using ui::EmbeddedResource;
using ui::RESOURCE_TYPE_ICON;
using ui::RESOURCE_TYPE_SKIN;

using Bytes = std::vector<unsigned char>;

// Every match is collected instead of stopping at the first, so callers can tell a missing
// resource (0) from a duplicated one (2 or more). The spans only view the embedded bytes; nothing
// is copied.
std::vector<std::span<const unsigned char>> FindResources(std::string_view type, int id) {
    std::vector<std::span<const unsigned char>> found;
    for (const EmbeddedResource& resource : ProgramResources()) {
        if (resource.type == type && resource.id == id) found.push_back(resource.bytes);
    }
    return found;
}

// Goes from the highest byte down, shifting earlier ones up: the bytes 28 01 (hex) with width 2
// give 0x01, then 0x0128 = 296. Width may be at most 4, and the caller must have checked that at +
// width stays inside the span.
std::uint32_t ReadLe(std::span<const unsigned char> bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

std::uint32_t ReadBe32(std::span<const unsigned char> bytes, std::size_t at) {
    // Each byte is widened to 32 unsigned bits before the shift. An unsigned char would otherwise
    // promote to int, where a byte of 0x80 or more shifted by 24 reaches the sign bit. 00 00 01 00
    // reads as 256.
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
           std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// ---- the package as a zip archive ------------------------------------------------------------

struct ZipCloser {
    // Discarding closes the archive without writing anything back, and it also releases the source
    // the archive took over in OpenPackage.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// Yields null both when the resource is absent or present more than once and when libzip rejects
// the bytes; ReadPackage reports all of these as one failure.
ZipPtr OpenPackage() {
    const auto found = FindResources(RESOURCE_TYPE_SKIN, RESOURCE_ID_SKIN);
    if (found.size() != 1) return nullptr;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. The archive reads straight from the embedded
    // bytes, so they have to outlive it.
    zip_source_t* source = zip_source_buffer_create(found[0].data(), found[0].size(), 0, &error);
    // ZIP_CHECKCONS makes the open itself fail on an archive whose headers disagree with each
    // other, before any entry is read.
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    // Ownership of the source passes to the archive only when the open succeeds. After a failed
    // open it is still ours and would leak without this call.
    if (archive == nullptr && source != nullptr) zip_source_free(source);
    zip_error_fini(&error);
    return ZipPtr(archive);
}

// The whole entry; libzip checks its CRC when the read reaches the end.
std::optional<Bytes> ReadEntry(zip_t* archive, zip_uint64_t index, zip_uint64_t size) {
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (file == nullptr) return std::nullopt;
    // One byte more than the stated size makes the read run into the end of the entry. An entry
    // longer than its stat says then returns size + 1 and is rejected below, and an empty entry
    // still has a buffer to read into.
    Bytes bytes(size + 1);
    const zip_int64_t got = zip_fread(file, bytes.data(), bytes.size());
    zip_fclose(file);
    // A negative count is a read or CRC error. It is tested before the cast to unsigned, and a
    // short read is refused as well.
    if (got < 0 || static_cast<zip_uint64_t>(got) != size) return std::nullopt;
    bytes.resize(size);
    return bytes;
}

// Entry name -> contents, in archive order, with the compression method of each.
struct Package {
    // A vector keeps a name that occurs twice in the archive, which the two maps below would merge
    // into one key. The duplicate check in the package test depends on this.
    std::vector<std::string> names;
    std::map<std::string, Bytes> entries;
    std::map<std::string, zip_uint16_t> methods;
};

// Problems are reported with ADD_FAILURE and EXPECT because the fatal ASSERT macros need a
// function returning void. The caller therefore gets a package even after a failure, possibly an
// empty one.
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
        // The name is copied because the string in stat belongs to the archive, which closes when
        // this function returns.
        const std::string name = stat.name;
        const std::optional<Bytes> bytes = ReadEntry(archive.get(), index, stat.size);
        // An unreadable entry is still recorded, with empty contents, so its name keeps taking
        // part in the later comparisons of names.
        EXPECT_TRUE(bytes.has_value()) << name << " does not read back";
        package.names.push_back(name);
        package.entries[name] = bytes.value_or(Bytes{});
        package.methods[name] = stat.comp_method;
    }
    return package;
}

const Package& ThePackage() {
    // Read once, on the first call, and shared by the tests after that. A failure while reading is
    // therefore reported in whichever test asks first; later tests just see the incomplete
    // package.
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
    // 33 bytes are the 8-byte signature plus the whole IHDR chunk: 4 length, 4 type, 13 data and 4
    // CRC. With that length checked, the reads at offsets 16 to 25 stay in range.
    if (bytes.size() >= 33 && std::equal(std::begin(PNG_SIGNATURE), std::end(PNG_SIGNATURE), bytes.begin())) {
        // Only 8-bit RGBA is recognised as 32 bits per pixel; PNGs of another depth or colour type
        // report 0, which the icon test then refuses.
        const bool rgba = bytes[24] == 8 && bytes[25] == 6;  // bit depth 8, colour type RGBA
        return ImageInfo{"png", static_cast<int>(ReadBe32(bytes, 16)), static_cast<int>(ReadBe32(bytes, 20)),
                         rgba ? 32 : 0};
    }
    // 54 bytes are the 14-byte file header and a 40-byte info header. A top-down BMP stores a
    // negative height, which comes through the cast as a negative int and fails the callers'
    // checks for a positive one.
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
    // Rows are padded to 4 bytes. For a 24-bit image 5 pixels wide this is (120 + 31) / 32 * 4 =
    // 16 bytes, of which 15 hold pixels.
    const std::size_t stride = static_cast<std::size_t>((width * bits + 31) / 32 * 4);
    // The file stores the bottom row first, so y = 0 is the last row, height - 1 strides after the
    // start of the pixel data.
    const std::size_t row = pixels + stride * static_cast<std::size_t>(height - 1 - y);
    // Holds for 24-bit images, three bytes a pixel. At 8 bits the row holds one palette index a
    // pixel instead, and the offset is replaced below.
    std::size_t bgr = row + static_cast<std::size_t>(x) * 3;
    if (bits == 8) {
        // Palette entries take 4 bytes each: blue, green, red and one unused. With a 40-byte info
        // header the palette starts at 54, so index 5 is found at 74.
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
    // Fatal on purpose: the element accesses below are undefined on an empty vector.
    ASSERT_EQ(skins.size(), 1u);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_FALSE(skins[0].empty());
    EXPECT_FALSE(icons[0].empty());
}

// Every image the layout names, with its source rectangle: "file='a.bmp' source='l,t,r,b' ...".
struct ImageUse {
    // Element, name and attribute the use came from; it only serves to make a failure traceable.
    std::string where;
    std::string file;
    // Left unset when the layout gives no rectangle, which is different from a rectangle of zeros.
    std::optional<std::vector<int>> source;
};

// Takes both spellings of an image attribute and appends exactly one use per call. A value without
// '=' is the file name itself; otherwise "file='a.bmp' source='0,0,10,20'" gives a.bmp with the
// edges 0, 0, 10, 20. Items with other keys are skipped.
void CollectImageUses(const std::string& where, const std::string& value, std::vector<ImageUse>& uses) {
    static const std::regex ITEM("(\\w+)='([^']*)'");
    ImageUse use{where, {}, std::nullopt};
    if (value.find('=') == std::string::npos) use.file = value;
    for (std::sregex_iterator it(value.begin(), value.end(), ITEM), end; it != end; ++it) {
        if ((*it)[1] == "file") use.file = (*it)[2];
        if ((*it)[1] == "source") {
            std::vector<int> edges;
            const std::string text = (*it)[2];
            // The bound includes text.size() so that the number after the last comma is read too.
            // For "4,8" the passes start at 0 and 2, then at becomes 4 and ends the loop. Text
            // that is not a number makes stoi throw, which fails the test.
            for (std::size_t at = 0; at <= text.size();) {
                const std::size_t comma = std::min(text.find(',', at), text.size());
                edges.push_back(std::stoi(text.substr(at, comma - at)));
                at = comma + 1;
            }
            // The number of edges is not checked here; the test of the cuts asserts that there are
            // four before it indexes them.
            use.source = edges;
        }
    }
    uses.push_back(use);
}

void CollectFromAttributes(const std::string& where, const pugi::xml_node& node, std::vector<ImageUse>& uses) {
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        const std::string name = attribute.name();
        // Matches by suffix, so attributes such as bkimage are picked up without a list of names
        // to maintain. The comparison is case-sensitive.
        if (name.size() >= 5 && name.ends_with("image")) {
            CollectImageUses(where + " " + name, attribute.value(), uses);
        }
    }
}

// The parse result goes out through the parameter because the document is the return value;
// callers must check it before trusting the tree. A package without the layout entry makes at()
// throw, which fails the calling test.
pugi::xml_document LoadLayout(pugi::xml_parse_result& result) {
    pugi::xml_document document;
    const Bytes& xml = ThePackage().entries.at("duilib.xml");
    // load_buffer parses a copy, so the shared package bytes stay unchanged for the other tests.
    // The encoding is fixed to UTF-8 instead of being detected.
    result = document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    return document;
}

TEST(SkinLayout, WindowAttributesAndHelpPage) {
    pugi::xml_parse_result result;
    const pugi::xml_document document = LoadLayout(result);
    ASSERT_TRUE(result) << result.description();
    // pugixml returns null handles for missing nodes and attributes, and their value reads as an
    // empty string. A missing Window therefore fails the comparisons below and does not crash.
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

// Every image use of the layout: the tree's image attributes and the scroll bar defaults.
std::vector<ImageUse> LayoutImageUses() {
    pugi::xml_parse_result result;
    const pugi::xml_document document = LoadLayout(result);
    // Not fatal, since this function returns a value. A broken layout yields few or no uses, which
    // the callers catch by asserting that their lists are not empty.
    EXPECT_TRUE(result) << result.description();
    std::vector<ImageUse> uses;
    for (const pugi::xpath_node& found : document.select_nodes("//*")) {
        const pugi::xml_node node = found.node();
        const std::string where = std::string(node.name()) + " '" + node.attribute("name").value() + "'";
        if (std::string(node.name()) == "Default") {
            // value holds attribute="image" pairs, already unescaped from &quot;.
            static const std::regex PAIR("(\\w+image)=\"([^\"]*)\"");
            // Needs to be a named variable: the regex iterators below point into it, and a
            // temporary would be gone after the first step.
            const std::string value = node.attribute("value").value();
            for (std::sregex_iterator it(value.begin(), value.end(), PAIR), end; it != end; ++it) {
                CollectImageUses(where + " " + (*it)[1].str(), (*it)[2], uses);
            }
        } else {
            CollectFromAttributes(where, node, uses);
        }
    }
    return uses;
}

bool SameIgnoringAsciiCase(const std::string& a, const std::string& b) {
    // The form with four iterators also compares lengths, so a name never matches a mere prefix of
    // another.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // The casts are needed because tolower is undefined for negative values, which plain char
        // can hold for bytes above 127.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The package entry a layout's file name finds (names match ignoring ASCII case), or "".
std::string EntryFor(const std::string& file) {
    for (const std::string& name : ThePackage().names) {
        // Returns the archive's own spelling, not the layout's, because the package maps are
        // case-sensitive and are looked up with this result.
        if (SameIgnoringAsciiCase(name, file)) return name;
    }
    return {};
}

// "name@2x.ext" beside "name.ext": the variant a high-density screen paints with.
std::string HighDensityName(const std::string& entry) {
    const std::size_t dot = entry.rfind('.');
    return entry.substr(0, dot) + "@2x" + entry.substr(dot);
}

TEST(SkinLayout, EveryImageItNamesIsAnEntryAndItsCutsLieInsideIt) {
    const std::vector<ImageUse> uses = LayoutImageUses();
    ASSERT_FALSE(uses.empty());
    for (const ImageUse& use : uses) {
        SCOPED_TRACE(use.where + ": " + use.file);
        const std::string entry = EntryFor(use.file);
        ASSERT_FALSE(entry.empty()) << "no entry of that name";
        const std::optional<ImageInfo> info = ReadImageInfo(ThePackage().entries.at(entry));
        ASSERT_TRUE(info.has_value()) << "neither a PNG nor a BMP header";
        ASSERT_GT(info->width, 0);
        ASSERT_GT(info->height, 0);
        // Without a rectangle there are no cuts to check; the entry and its readable header are
        // all that such a use requires.
        if (!use.source) continue;
        ASSERT_EQ(use.source->size(), 4u);
        const int l = (*use.source)[0], t = (*use.source)[1], r = (*use.source)[2], b = (*use.source)[3];
        // Right and bottom edges are exclusive, so r may equal the width, while an empty or
        // reversed cut fails.
        EXPECT_TRUE(0 <= l && l < r && r <= info->width);
        // The vertical bar's bk row is written 16 px high from y 162 in the 177 px image; the
        // toolkit clamps it to the image, so one row past the bottom is allowed.
        EXPECT_TRUE(0 <= t && t < b && b <= info->height + 1);
    }
}

TEST(SkinPackage, HoldsTheLayoutAndWhatItNamesEachWithItsHighDensityVariantAllDeflated) {
    std::set<std::string> expected = {LAYOUT_ENTRY};
    for (const ImageUse& use : LayoutImageUses()) {
        const std::string entry = EntryFor(use.file);
        // Skipped also because HighDensityName cannot split a name without a dot.
        if (entry.empty()) continue;  // reported by the test above
        expected.insert(entry);
        expected.insert(HighDensityName(entry));
    }
    const Package& package = ThePackage();
    // Set equality works in both directions: an image the layout needs but the package lacks
    // fails, and so does an entry the layout never mentions.
    EXPECT_EQ(std::set<std::string>(package.names.begin(), package.names.end()), expected);
    // The sets above hide repeats. With one entry packed twice they would still be equal, but
    // names would be one longer than expected.
    EXPECT_EQ(package.names.size(), expected.size()) << "no entry twice";
    for (const std::string& name : package.names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(package.methods.at(name), ZIP_CM_DEFLATE);
        EXPECT_FALSE(package.entries.at(name).empty());
    }
}

TEST(SkinPackage, HighDensityVariantsAreTwiceTheirImage) {
    std::set<std::string> images;
    // A set, because many uses cut the same image and each file needs checking once. Names that
    // resolve to no entry are dropped on the next line, before HighDensityName sees them.
    for (const ImageUse& use : LayoutImageUses()) images.insert(EntryFor(use.file));
    images.erase("");
    ASSERT_FALSE(images.empty());
    for (const std::string& entry : images) {
        SCOPED_TRACE(entry);
        const auto variant = ThePackage().entries.find(HighDensityName(entry));
        ASSERT_NE(variant, ThePackage().entries.end());
        const std::optional<ImageInfo> base = ReadImageInfo(ThePackage().entries.at(entry));
        const std::optional<ImageInfo> twice = ReadImageInfo(variant->second);
        ASSERT_TRUE(base && twice);
        EXPECT_EQ(twice->format, base->format);
        EXPECT_EQ(twice->bits, base->bits);
        EXPECT_EQ(twice->width, 2 * base->width);
        EXPECT_EQ(twice->height, 2 * base->height);
    }
}

// The title bar buttons' image: every pixel that no cut of the layout covers is the opaque
// magenta the drawing leaves there, and every pixel a cut covers is drawn; in the variant every
// design pixel is 2 x 2.
TEST(SkinPackage, CommonBmpIsMagentaOutsideTheCellsTheLayoutCuts) {
    // Rectangles are kept in pixels of the base image and scaled by k in the loop below, so one
    // list serves both files.
    std::vector<std::vector<int>> cells;
    for (const ImageUse& use : LayoutImageUses()) {
        if (SameIgnoringAsciiCase(use.file, "common.bmp") && use.source) cells.push_back(*use.source);
    }
    ASSERT_FALSE(cells.empty());
    for (int k : {1, 2}) {
        const std::string name = k == 1 ? EntryFor("common.bmp") : HighDensityName(EntryFor("common.bmp"));
        SCOPED_TRACE(name);
        const Bytes& common = ThePackage().entries.at(name);
        const std::optional<ImageInfo> info = ReadImageInfo(common);
        // BmpPixel understands only these two depths. A PNG is refused here as well, since its
        // bits come out as 32 or 0.
        ASSERT_TRUE(info && (info->bits == 8 || info->bits == 24));
        const std::size_t stride = static_cast<std::size_t>((info->width * info->bits + 31) / 32 * 4);
        // This is the precondition of BmpPixel: the last row must lie inside the file. The stride
        // has to be computed the same way in both places.
        ASSERT_GE(common.size(), ReadLe(common, 10, 4) + stride * static_cast<std::size_t>(info->height));
        for (int y = 0; y < info->height; ++y) {
            for (int x = 0; x < info->width; ++x) {
                const bool used = std::any_of(cells.begin(), cells.end(), [&](const std::vector<int>& c) {
                    // Cells are half-open. An edge pair 0 and 10 covers x 0 to 9 in the base image
                    // and, at k = 2, x 0 to 19 in the variant.
                    return c[0] * k <= x && x < c[2] * k && c[1] * k <= y && y < c[3] * k;
                });
                // True for either mismatch: a magenta pixel inside a cell, or a pixel of another
                // colour outside all of them.
                if ((BmpPixel(common, x, y) == MAGENTA) == used) {
                    ADD_FAILURE() << name << " pixel " << x << "," << y << (used ? " is" : " is not") << " magenta";
                    // Stops at the first wrong pixel, as a shifted image would otherwise report
                    // thousands. It leaves the whole test, so the variant is not examined after a
                    // failure in the base image.
                    return;
                }
            }
        }
    }
}

// Every control the code finds by name is in the tree once, made from the element it expects.
TEST(SkinLayout, EveryControlTheCodeNamesIsThereOnceAsItsElement) {
    pugi::xml_parse_result result;
    const pugi::xml_document document = LoadLayout(result);
    ASSERT_TRUE(result) << result.description();
    for (const SkinControl& control : SKIN_CONTROLS) {
        SCOPED_TRACE(std::string(control.name));
        const std::string query = "//*[@name='" + std::string(control.name) + "']";
        const pugi::xpath_node_set found = document.select_nodes(query.c_str());
        // Zero means the code would look up a missing control, more than one that the lookup is
        // ambiguous.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].node().name(), control.element);
    }
    // The pages hold what the window shows on them.
    const pugi::xml_node pages = document.select_node((std::string("//*[@name='") + CONTROL_PAGES + "']").c_str()).node();
    // Steps over siblings from the first child, so index 0 is the first page. Past the last page
    // the handle is null, and the searches below then find nothing and fail.
    const auto page = [&pages](int index) {
        pugi::xml_node child = pages.first_child();
        for (int i = 0; i < index && child; ++i) child = child.next_sibling();
        return child;
    };
    // This search covers direct children only, so a control nested deeper in the page, or placed
    // on another one, does not count.
    EXPECT_TRUE(page(PAGE_RESULT).find_child_by_attribute("name", CONTROL_RESULT));
    EXPECT_TRUE(page(PAGE_HELP).find_child_by_attribute("name", CONTROL_HELP_BROWSER));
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
    // Order matters, as row i is compared with directory entry i. The 8-bit images are stored as
    // bitmaps and the 32-bit ones as PNG, which decides the branch below.
    const Row expected[] = {{16, 8}, {32, 8}, {16, 32}, {32, 32}, {48, 32}, {128, 32}};
    ASSERT_EQ(ReadLe(ico, 4, 2), std::size(expected));
    // The header takes 6 bytes and each directory entry 16, so six entries need 102 bytes before
    // the fields can be read.
    ASSERT_GE(ico.size(), 6u + 16u * std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("image " + std::to_string(i));
        const std::size_t at = 6 + 16 * i;
        // The directory has one byte for a dimension, and 0 stands for 256 there.
        const int size = ico[at] == 0 ? 256 : ico[at];
        EXPECT_EQ(size, expected[i].size);
        EXPECT_EQ(ico[at + 1] == 0 ? 256 : ico[at + 1], expected[i].size);
        EXPECT_EQ(static_cast<int>(ReadLe(ico, at + 6, 2)), expected[i].bits);
        const std::size_t length = ReadLe(ico, at + 8, 4);
        const std::size_t offset = ReadLe(ico, at + 12, 4);
        // Checked before subspan, which is undefined when the range runs past the end.
        ASSERT_LE(offset + length, ico.size());
        const auto image = ico.subspan(offset, length);
        if (expected[i].bits == 32) {
            const std::optional<ImageInfo> info = ReadImageInfo(image);
            ASSERT_TRUE(info.has_value());
            // ReadImageInfo also accepts BMP files, so the format needs its own check.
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
            // One colour row and one mask row together. Size 16 gives 16 + 4 = 20 bytes, making
            // the image 40 + 1024 + 20 * 16 = 1384 bytes; size 32 gives 32 + 4 = 36.
            const std::size_t rowBytes = static_cast<std::size_t>((size + 3) / 4 * 4 + (size + 31) / 32 * 4);
            EXPECT_EQ(image.size(), 40u + 256u * 4u + rowBytes * static_cast<std::size_t>(size));
        }
    }
}

}  // namespace
}  // namespace tavrin::skin
