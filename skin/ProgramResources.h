// The resources embedded in this program at build time: the skin package and the icon group.
#pragma once

#include <span>

#include "toolkit/resources/EmbeddedResource.h"

namespace tavrin::skin {

// Every resource the build embedded; defined by the source file the build generates.
std::span<const ui::EmbeddedResource> ProgramResources();

constexpr int RESOURCE_ID_SKIN = 132;  // type "ZIPRES": the skin package Tavrin.zip
constexpr int RESOURCE_ID_ICON = 107;  // type "ICON": a standard .ico file, 16, 32, 48 and 128 px

}  // namespace tavrin::skin
