#include "toolkit/resources/ImageHeader.h"

#include <cstdint>
#include <cstdlib>

namespace tavrin::ui {
namespace {

std::uint32_t ReadBe32(std::span<const unsigned char> b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
           (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]};
}
std::uint32_t ReadLe32(std::span<const unsigned char> b, std::size_t at) {
    return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8) |
           (std::uint32_t{b[at + 2]} << 16) | (std::uint32_t{b[at + 3]} << 24);
}
std::uint16_t ReadLe16(std::span<const unsigned char> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

constexpr unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t ICO_HEADER_BYTES = 6;
constexpr std::size_t ICO_ENTRY_BYTES = 16;

std::optional<Size> CheckedSize(long long width, long long height) {
    if (width <= 0 || height <= 0 || width > COORD_LIMIT || height > COORD_LIMIT) {
        return std::nullopt;
    }
    return Size{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace

std::optional<Size> ReadImageSize(std::span<const unsigned char> bytes) {
    if (bytes.size() >= 24 && std::equal(PNG_SIGNATURE, PNG_SIGNATURE + 8, bytes.begin()) &&
        bytes[12] == 'I' && bytes[13] == 'H' && bytes[14] == 'D' && bytes[15] == 'R') {
        return CheckedSize(ReadBe32(bytes, 16), ReadBe32(bytes, 20));
    }
    if (bytes.size() >= 18 && bytes[0] == 'B' && bytes[1] == 'M') {
        std::uint32_t headerSize = ReadLe32(bytes, 14);
        if (headerSize == 12 && bytes.size() >= 22) {  // BITMAPCOREHEADER: 16-bit fields
            return CheckedSize(ReadLe16(bytes, 18), ReadLe16(bytes, 20));
        }
        if (headerSize >= 40 && bytes.size() >= 26) {
            auto width = static_cast<std::int32_t>(ReadLe32(bytes, 18));
            auto height = static_cast<std::int32_t>(ReadLe32(bytes, 22));
            return CheckedSize(width, std::llabs(static_cast<long long>(height)));
        }
    }
    return std::nullopt;
}

std::vector<IconImage> ReadIconDirectory(std::span<const unsigned char> bytes) {
    std::vector<IconImage> images;
    if (bytes.size() < ICO_HEADER_BYTES || ReadLe16(bytes, 0) != 0 || ReadLe16(bytes, 2) != 1) {
        return images;
    }
    std::size_t count = ReadLe16(bytes, 4);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = ICO_HEADER_BYTES + i * ICO_ENTRY_BYTES;
        if (at + ICO_ENTRY_BYTES > bytes.size()) break;
        std::uint64_t size = ReadLe32(bytes, at + 8);
        std::uint64_t offset = ReadLe32(bytes, at + 12);
        if (size == 0 || offset + size > bytes.size()) continue;
        IconImage image;
        image.width = bytes[at] == 0 ? 256 : bytes[at];
        image.height = bytes[at + 1] == 0 ? 256 : bytes[at + 1];
        image.bitCount = ReadLe16(bytes, at + 6);
        image.bytes = bytes.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
        images.push_back(image);
    }
    return images;
}

std::optional<IconImage> SelectIconImage(const std::vector<IconImage>& images, int pixels) {
    const IconImage* best = nullptr;
    auto rank = [pixels](const IconImage& im) {
        // Lower is better: exact size, then smallest larger, then largest smaller.
        if (im.width == pixels) return 0LL;
        if (im.width > pixels) return static_cast<long long>(im.width - pixels);
        return 1000000LL + (pixels - im.width);
    };
    for (const IconImage& image : images) {
        if (best == nullptr || rank(image) < rank(*best) ||
            (rank(image) == rank(*best) && image.bitCount > best->bitCount)) {
            best = &image;
        }
    }
    if (best == nullptr) return std::nullopt;
    return *best;
}

}  // namespace tavrin::ui
