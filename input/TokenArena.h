// Storage for the tokens of one lexer: blocks of one size, carved from a few chunks and given
// back together when the arena ends.
//
// A block handed back with Release is reused by the next Allocate, so a reader that returns
// each token once it has read it (the birth-input grammar) works in a handful of blocks however
// long its line is, and nothing of a parse is left in the heap of the thread that ran it.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <memory>
#include <vector>

// Under AddressSanitizer a released block is poisoned until it is handed out again, so a
// token used after its release is reported as if it had been freed.
#if defined(__SANITIZE_ADDRESS__)
#define TAVRIN_ARENA_POISONING 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRIN_ARENA_POISONING 1
#endif
#endif

#if defined(TAVRIN_ARENA_POISONING)
#include <sanitizer/asan_interface.h>
#define TAVRIN_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define TAVRIN_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define TAVRIN_POISON(p, n) ((void)(p), (void)(n))
#define TAVRIN_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace tavrin {

class CTokenArena {
public:
    // Every token class fits one block (checked where tokens are created).
    static constexpr size_t BLOCK_BYTES = 48;
    static constexpr size_t BLOCK_ALIGN = alignof(std::max_align_t);

    CTokenArena();
    // Frees every chunk. Objects still placed in blocks are not destroyed: tokens keep no
    // resource of their own (their texts are views), so ending their storage ends them.
    ~CTokenArena();
    CTokenArena(const CTokenArena&) = delete;
    CTokenArena& operator=(const CTokenArena&) = delete;

    // Room for one object of at most BLOCK_BYTES. Throws std::bad_alloc when a new chunk
    // cannot be had; nothing changes then.
    void* Allocate();
    // block must come from Allocate of this arena and hold no live object any more.
    void Release(void* block) noexcept;
    // True when p points into a block of this arena.
    bool Owns(const void* p) const;
    // Blocks handed out and not released.
    size_t LiveCount() const { return live; }

private:
    struct alignas(BLOCK_ALIGN) Block {
        union {
            Block* nextFree;  // while the block is free
            std::byte bytes[BLOCK_BYTES];
        };
    };
    static_assert(sizeof(Block) == BLOCK_BYTES);

    // The first blocks live inside the arena, so a typed line's parse allocates nothing.
    static constexpr size_t INLINE_BLOCKS = 8;
    // Chunks double from this size up to the largest, so a reader that keeps many tokens
    // alive needs few of them.
    static constexpr size_t FIRST_CHUNK_BLOCKS = 64;
    static constexpr size_t LARGEST_CHUNK_BLOCKS = 16384;

    struct Chunk {
        std::unique_ptr<Block[]> blocks;
        size_t size = 0;
    };

    Block* Carve();

    std::array<Block, INLINE_BLOCKS> inlineBlocks;
    std::vector<Chunk> chunks;
    Block* nextFree = nullptr;     // released blocks, most recent first
    Block* carveNext;              // next never-used block of the current chunk (or inline)
    Block* carveEnd;               // one past the current chunk's last block
    size_t live = 0;
};

// Allocate and Release are here, inline, as the grammar calls them for every token.
inline void* CTokenArena::Allocate() {
    Block* block = nextFree;
    if (block != nullptr) {
        TAVRIN_UNPOISON(block, sizeof(Block));
        nextFree = block->nextFree;
    } else {
        block = Carve();
        TAVRIN_UNPOISON(block, sizeof(Block));
    }
    ++live;
    return block;
}

inline void CTokenArena::Release(void* p) noexcept {
    assert(Owns(p) && "a token released to a lexer that did not make it");
    auto* block = static_cast<Block*>(p);
    block->nextFree = nextFree;
    nextFree = block;
    --live;
    TAVRIN_POISON(block, sizeof(Block));
}

}  // namespace tavrin
