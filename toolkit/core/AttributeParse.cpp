#include "toolkit/core/AttributeParse.h"

#include <cstdint>

namespace tavrin::ui {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads one optionally signed decimal at `pos`; 0 when there are no digits.
int ReadInteger(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    long long magnitude = 0;  // saturates at ATTR_INT_LIMIT
    while (pos < text.size() && IsDigit(text[pos])) {
        magnitude = std::min<long long>(magnitude * 10 + (text[pos] - '0'), ATTR_INT_LIMIT);
        ++pos;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

}  // namespace

void ParseIntList(std::string_view value, int* out, int count) {
    std::size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        if (pos >= value.size()) {
            out[i] = 0;
            continue;
        }
        out[i] = ReadInteger(value, pos);
        // Skip whatever follows the number up to and including the next separator.
        while (pos < value.size() && value[pos] != ',') ++pos;
        if (pos < value.size()) ++pos;
    }
}

int ParseInt(std::string_view value) {
    int v = 0;
    ParseIntList(value, &v, 1);
    return v;
}

Rect ParseRect(std::string_view value) {
    int v[4];
    ParseIntList(value, v, 4);
    return Rect{v[0], v[1], v[2], v[3]};
}

Size ParseSize(std::string_view value) {
    int v[2];
    ParseIntList(value, v, 2);
    return Size{v[0], v[1]};
}

bool ParseBool(std::string_view value) { return value == "true"; }

Argb ParseColor(std::string_view value) {
    std::size_t pos = 0;
    while (pos < value.size() && IsSpace(value[pos])) ++pos;
    if (pos < value.size() && value[pos] == '#') ++pos;
    std::uint64_t v = 0;  // saturates just above 32 bits
    for (; pos < value.size() && HexDigit(value[pos]) >= 0; ++pos) {
        v = std::min<std::uint64_t>(v * 16 + static_cast<unsigned>(HexDigit(value[pos])),
                                    0x1FFFFFFFFull);
    }
    return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<Argb>(v);
}

ImageRef ParseImage(std::string_view value, std::vector<std::string>* problems) {
    ImageRef image;
    if (value.find('\'') == std::string_view::npos) {
        image.file = std::string(value);
        return image;
    }
    std::size_t pos = 0;
    while (pos < value.size()) {
        while (pos < value.size() && IsSpace(value[pos])) ++pos;
        if (pos >= value.size()) break;
        std::size_t eq = value.find('=', pos);
        if (eq == std::string_view::npos || eq + 1 >= value.size() || value[eq + 1] != '\'') {
            if (problems) problems->push_back("malformed image item '" + std::string(value.substr(pos)) + "'");
            break;
        }
        std::size_t close = value.find('\'', eq + 2);
        if (close == std::string_view::npos) {
            if (problems) problems->push_back("unterminated image item '" + std::string(value.substr(pos)) + "'");
            break;
        }
        std::string_view key = value.substr(pos, eq - pos);
        std::string_view item = value.substr(eq + 2, close - eq - 2);
        pos = close + 1;
        if (key == "file") {
            image.file = std::string(item);
        } else if (key == "source") {
            image.source = ParseRect(item);
        } else if (key == "dest") {
            image.dest = ParseRect(item);
            image.hasDest = true;
        } else if (key == "corner") {
            image.corner = ParseRect(item);
        } else if (key == "mask") {
            image.mask = ParseColor(item);
            image.hasMask = true;
        } else if (key == "fade") {
            image.fade = std::clamp(ParseInt(item), 0, 255);
        } else if (problems) {
            problems->push_back("unknown image item '" + std::string(key) + "'");
        }
    }
    return image;
}

AttributeListParse ParseAttributeList(std::string_view value) {
    AttributeListParse result;
    std::size_t pos = 0;
    while (true) {
        while (pos < value.size() && IsSpace(value[pos])) ++pos;
        if (pos >= value.size()) break;
        std::size_t eq = value.find('=', pos);
        if (eq == std::string_view::npos || eq == pos || eq + 1 >= value.size() ||
            value[eq + 1] != '"') {
            result.ok = false;
            break;
        }
        std::size_t close = value.find('"', eq + 2);
        if (close == std::string_view::npos) {
            result.ok = false;
            break;
        }
        result.pairs.emplace_back(std::string(value.substr(pos, eq - pos)),
                                  std::string(value.substr(eq + 2, close - eq - 2)));
        pos = close + 1;
    }
    return result;
}

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace tavrin::ui
