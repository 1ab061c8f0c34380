#include "input/TokenArena.h"

#include <algorithm>
#include <cassert>
#include <functional>

namespace tavrin {

CTokenArena::CTokenArena() {
    carveNext = inlineBlocks.data();
    carveEnd = carveNext + inlineBlocks.size();
    TAVRIN_POISON(inlineBlocks.data(), sizeof inlineBlocks);
}

CTokenArena::~CTokenArena() {
    // The inline blocks are part of this object, whose storage is reused after it.
    TAVRIN_UNPOISON(inlineBlocks.data(), sizeof inlineBlocks);
    for (const Chunk& chunk : chunks) TAVRIN_UNPOISON(chunk.blocks.get(), chunk.size * sizeof(Block));
}

CTokenArena::Block* CTokenArena::Carve() {
    if (carveNext == carveEnd) {
        const size_t size =
            chunks.empty() ? FIRST_CHUNK_BLOCKS : std::min(2 * chunks.back().size, LARGEST_CHUNK_BLOCKS);
        chunks.reserve(chunks.size() + 1);  // may throw; nothing has changed yet
        Chunk chunk{std::make_unique_for_overwrite<Block[]>(size), size};
        TAVRIN_POISON(chunk.blocks.get(), size * sizeof(Block));
        carveNext = chunk.blocks.get();
        carveEnd = carveNext + size;
        chunks.push_back(std::move(chunk));  // cannot throw: room reserved
    }
    return carveNext++;
}

bool CTokenArena::Owns(const void* p) const {
    // std::less gives a total order on pointers into unrelated objects.
    const auto within = [p](const Block* first, size_t count) {
        const auto* bytes = static_cast<const std::byte*>(p);
        const auto* begin = reinterpret_cast<const std::byte*>(first);
        const std::less<const std::byte*> before;
        return !before(bytes, begin) && before(bytes, begin + count * sizeof(Block));
    };
    if (within(inlineBlocks.data(), inlineBlocks.size())) return true;
    return std::any_of(chunks.begin(), chunks.end(),
                       [&](const Chunk& chunk) { return within(chunk.blocks.get(), chunk.size); });
}

}  // namespace tavrin
