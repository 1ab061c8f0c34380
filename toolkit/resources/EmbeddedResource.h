// A resource embedded in the program (the skin package, the icon group), found by type and id.
#pragma once

#include <span>
#include <string_view>

namespace tavrin::ui {

struct EmbeddedResource {
    std::string_view type;  // "ZIPRES", "ICON", ...
    int id;
    std::span<const unsigned char> bytes;
};

// The resource types the window base looks up.
constexpr std::string_view RESOURCE_TYPE_SKIN = "ZIPRES";  // a zip package of layout and images
constexpr std::string_view RESOURCE_TYPE_ICON = "ICON";    // a standard .ico file

}  // namespace tavrin::ui
