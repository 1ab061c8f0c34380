// The resources embedded in this program at build time: the skin package, the icon group and
// the program's own help page.
#pragma once

#include <span>
#include <string_view>

#include "toolkit/resources/EmbeddedResource.h"

namespace tavrin::skin {

// Every resource the build embedded; defined by the source file the build generates.
std::span<const ui::EmbeddedResource> ProgramResources();

constexpr int RESOURCE_ID_SKIN = 132;  // type "ZIPRES": the skin package Tavrin.zip
inline constexpr char LAYOUT_ENTRY[] = "duilib.xml";  // the layout's entry in the package
constexpr int RESOURCE_ID_ICON = 107;  // type "ICON": a standard .ico file, 16, 32, 48 and 128 px

// The help page shown in the help tab when no help host is configured or its page cannot be
// loaded: one self-contained UTF-8 HTML document (no images, no scripts, no links out).
constexpr std::string_view RESOURCE_TYPE_HELP = "HTML";
constexpr int RESOURCE_ID_HELP = 140;

}  // namespace tavrin::skin
