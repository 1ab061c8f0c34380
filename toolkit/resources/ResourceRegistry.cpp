#include "toolkit/resources/ResourceRegistry.h"

#include "toolkit/core/AttributeParse.h"

namespace tavrin::ui {

CResourceRegistry::CResourceRegistry(std::span<const EmbeddedResource> resources)
    : entries(resources.begin(), resources.end()) {}

std::span<const unsigned char> CResourceRegistry::Find(std::string_view type, int id) const {
    for (const EmbeddedResource& entry : entries) {
        if (entry.id == id && EqualsIgnoreAsciiCase(entry.type, type)) return entry.bytes;
    }
    return {};
}

}  // namespace tavrin::ui
