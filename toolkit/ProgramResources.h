// The resources embedded in the program at build time (the skin package, the icon group).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace tavrin::ui {

struct EmbeddedResource {
    std::string_view type;  // "ZIPRES", "ICON", ...
    int id;
    std::span<const unsigned char> bytes;
};

// Every resource the build embedded; defined by a source file the build generates.
std::span<const EmbeddedResource> ProgramResources();

constexpr std::string_view RESOURCE_TYPE_SKIN = "ZIPRES";
constexpr int RESOURCE_ID_SKIN = 132;
constexpr std::string_view RESOURCE_TYPE_ICON = "ICON";
constexpr int RESOURCE_ID_ICON = 107;  // a standard .ico file: 16, 32, 48 and 128 px images

}  // namespace tavrin::ui
