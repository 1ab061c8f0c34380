// The program's embedded resources by type and id (the skin package, the icon group).
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "toolkit/resources/EmbeddedResource.h"

namespace tavrin::ui {

class CResourceRegistry {
public:
    CResourceRegistry() = default;
    // Keeps a copy of the entries; the bytes they point at must outlive the registry
    // (the program's own resources live as long as the process).
    explicit CResourceRegistry(std::span<const EmbeddedResource> resources);

    // Types compare ignoring ASCII case, as resource type names do. An empty span when the
    // resource is missing (the first entry wins when an id repeats).
    std::span<const unsigned char> Find(std::string_view type, int id) const;

private:
    std::vector<EmbeddedResource> entries;
};

}  // namespace tavrin::ui
