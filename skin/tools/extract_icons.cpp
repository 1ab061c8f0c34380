// Host tool: writes the PNG images of an .ico file as the icon theme's files, one per size:
// OUTDIR/<size>x<size>/apps/NAME.png. Only images stored as PNG are written (the 32-bit ones);
// of two images of one size the deeper colour wins.
// Usage: tavrin_extract_icons FILE.ico OUTDIR NAME
// A missing or unreadable file, an .ico without PNG images or a failed write give exit code 1.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "toolkit/resources/ImageHeader.h"

namespace {

constexpr unsigned char PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPng(std::span<const unsigned char> bytes) {
    if (bytes.size() < sizeof PNG_SIGNATURE) return false;
    return std::equal(std::begin(PNG_SIGNATURE), std::end(PNG_SIGNATURE), bytes.begin());
}

bool WriteImage(const std::filesystem::path& file, std::span<const unsigned char> bytes) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FILE.ico OUTDIR NAME\n", argv[0]);
        return 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::map<int, tavrin::ui::IconImage> bySize;  // square PNG images by edge length
    for (const tavrin::ui::IconImage& image : tavrin::ui::ReadIconDirectory(bytes)) {
        if (image.width != image.height || !IsPng(image.bytes)) continue;
        auto [it, added] = bySize.emplace(image.width, image);
        if (!added && image.bitCount > it->second.bitCount) it->second = image;
    }
    if (bySize.empty()) {
        std::fprintf(stderr, "%s: no PNG images\n", argv[1]);
        return 1;
    }
    for (const auto& [size, image] : bySize) {
        const std::string edge = std::to_string(size);
        const std::filesystem::path file =
            std::filesystem::path(argv[2]) / (edge + "x" + edge) / "apps" / (std::string(argv[3]) + ".png");
        if (!WriteImage(file, image.bytes)) {
            std::fprintf(stderr, "%s: cannot write\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
