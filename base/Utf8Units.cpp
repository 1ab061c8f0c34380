#include "base/Utf8Units.h"

#include <array>

#include "base/Utf.h"

namespace tavrin {

const uint32_t* Utf8UnitTable() {
    static const std::array<uint32_t, 0x10000> table = [] {
        std::array<uint32_t, 0x10000> entries{};
        for (uint32_t c = 0; c < entries.size(); ++c) {
            const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
            if (surrogate) continue;  // both counts 0
            char bytes[4] = {};
            const auto count = static_cast<uint32_t>(PutUtf8(bytes, c) - bytes);  // 1..3
            const bool jsonSpecial = c < 0x20 || c == '"' || c == '\\';
            const bool terminalSpecial = c == '\r';
            uint32_t entry = 0;
            std::memcpy(&entry, bytes, sizeof entry);
            entries[c] = entry | (jsonSpecial ? 0 : count) << 24 | (terminalSpecial ? 0 : count) << 28;
        }
        return entries;
    }();
    return table.data();
}

}  // namespace tavrin
