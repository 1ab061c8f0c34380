// The encodings under arbitrary bytes: the UTF-8 check agrees with a round trip through UTF-16;
// GB18030 read as UTF-8 gives valid UTF-8 and, where every character has one GB18030 form
// (ASCII and the two-byte area), as many characters as sequences; the line reader over the
// bytes as UTF-16 (after either byte order mark) gives lines that are valid UTF-8 but for the
// 0xFF that stands for an unpaired surrogate, and, when there is none, exactly the UTF-16
// units' text split at its line ends.
//
// Input: the bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "app/cli/LineReader.h"
#include "base/Gb18030.h"
#include "base/Utf.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// The bytes as UTF-16 units in the given order, an odd last byte dropped.
std::u16string Units(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<uint8_t>(bytes[i]);
        const auto b = static_cast<uint8_t>(bytes[i + 1]);
        units += static_cast<char16_t>(bigEndian ? (a << 8) | b : a | (b << 8));
    }
    return units;
}

bool HasUnpairedSurrogate(std::u16string_view text) {
    for (size_t i = 0, units = 0; i < text.size(); i += units) {
        const uint32_t cp = tavrin::CodePointAt(text, i, units);
        if (cp == tavrin::UTF_REPLACEMENT && text[i] != tavrin::UTF_REPLACEMENT) return true;
    }
    return false;
}

// The lines the reader gives of bytes, joined by LF.
std::string ReadLines(const std::string& bytes) {
    const int fd = memfd_create("fuzz-encodings", 0);
    if (fd < 0) return {};
    std::string joined;
    if (write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && lseek(fd, 0, SEEK_SET) == 0) {
        tavrin::CLineReader reader(fd);
        std::string line;
        while (reader.Next(line) == tavrin::LineStatus::LINE_READ) joined += line + "\n";
    }
    close(fd);
    return joined;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Check(tavrin::IsValidUtf8(bytes) == (tavrin::Utf16ToUtf8(tavrin::Utf8ToUtf16(bytes)) == bytes));

    std::string utf8;
    if (tavrin::AppendGb18030AsUtf8(bytes, utf8)) {
        Check(tavrin::IsValidUtf8(utf8));
        // Without digits there is no four-byte sequence: each byte below 0x80 is a character,
        // each one above begins a two-byte one.
        if (std::none_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x30 && c <= 0x39; })) {
            size_t characters = 0;
            for (size_t i = 0; i < size; i += static_cast<uint8_t>(bytes[i]) < 0x80 ? 1 : 2) ++characters;
            Check(tavrin::Utf8ToUtf16(utf8).size() == characters);
        }
    }

    for (const bool bigEndian : {false, true}) {
        const std::string lines = ReadLines((bigEndian ? "\xFE\xFF" : "\xFF\xFE") + bytes);
        std::string withoutMarks = lines;
        std::erase(withoutMarks, '\xFF');
        Check(tavrin::IsValidUtf8(withoutMarks));
        const std::u16string units = Units(bytes, bigEndian);
        if (HasUnpairedSurrogate(units) || size % 2 != 0) continue;
        // The same text split at LF, CR LF and a lone CR, each line with an LF after it.
        std::string expected;
        std::string current;
        bool open = false;
        const std::string text = tavrin::Utf16ToUtf8(units);
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' || text[i] == '\n') {
                expected += current + "\n";
                current.clear();
                open = false;
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            } else {
                current += text[i];
                open = true;
            }
        }
        if (open) expected += current + "\n";
        Check(lines == expected);
    }
    return 0;
}
