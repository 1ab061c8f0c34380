// Readers for the value syntax of DuiLib markup attributes: integers and integer lists,
// booleans, #AARRGGBB colours, image descriptions and the attribute lists of <Default>.
// None of them fails: a value that cannot be read gives the documented fallback.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/core/Geometry.h"

namespace tavrin::ui {

// Every integer read from markup is clamped to this magnitude (pixels, counts).
constexpr int ATTR_INT_LIMIT = 1 << 20;

// Reads `count` comma-separated decimal integers into out[0..count). A field with no digits
// ("abc") reads 0; missing trailing fields read 0; extra fields are ignored.
void ParseIntList(std::string_view value, int* out, int count);
int ParseInt(std::string_view value);
Rect ParseRect(std::string_view value);  // "l,t,r,b"
Size ParseSize(std::string_view value);  // "cx,cy"

// True only for exactly "true".
bool ParseBool(std::string_view value);

// "#AARRGGBB", the '#' optional; reads hex digits up to the first other character, so six
// digits mean alpha 00. Values past 32 bits saturate to 0xFFFFFFFF.
Argb ParseColor(std::string_view value);

// An image attribute: a bare file name, or items key='value' separated by spaces.
struct ImageRef {
    std::string file;  // entry name in the skin package, as written
    Rect source;       // sub-rectangle of the image, r and b exclusive; all zero = whole image
    Rect dest;         // relative to the control's top-left; used when hasDest
    bool hasDest = false;
    Rect corner;       // nine-slice widths; all zero = plain stretch
    Argb mask = 0;     // pixels equal to it (alpha included) are transparent; when hasMask
    bool hasMask = false;
    int fade = 255;    // 0..255

    bool IsSet() const { return !file.empty(); }
    friend bool operator==(const ImageRef&, const ImageRef&) = default;
};

inline void PrintTo(const ImageRef& i, std::ostream* os) {
    *os << "'" << i.file << "' source " << i.source << " corner " << i.corner;
    if (i.hasDest) *os << " dest " << i.dest;
    if (i.hasMask) *os << " mask " << std::hex << i.mask << std::dec;
    *os << " fade " << i.fade;
}

// Unknown item keys and malformed items are appended to `problems` (if given) by name.
ImageRef ParseImage(std::string_view value, std::vector<std::string>* problems = nullptr);

// The value of <Default value="a=&quot;v&quot; b=&quot;w&quot;"/> after XML decoding:
// a="v" b="w". Parsing stops at the first malformed pair; `ok` tells whether all was read.
struct AttributeListParse {
    std::vector<std::pair<std::string, std::string>> pairs;
    bool ok = true;
};
AttributeListParse ParseAttributeList(std::string_view value);

// ASCII-only case folding for names shared with the markup.
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);
std::string ToLowerAscii(std::string_view text);

}  // namespace tavrin::ui
