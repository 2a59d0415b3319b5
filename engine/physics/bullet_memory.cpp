#include "engine/physics/bullet_memory.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

namespace engine {

namespace {

// Blocks of up to 2 KiB in classes of 16 bytes; larger ones come from the heap each time.
// Every block starts with a header that holds its class, padded to the largest alignment
// Bullet asks for.
constexpr std::size_t GRANULE = 16;
constexpr std::size_t CLASSES = 128;
constexpr std::size_t HEADER = 16;
constexpr std::size_t MOST_ALIGNMENT = 16;
constexpr std::size_t UNPOOLED = CLASSES;
// At most this many free blocks are kept per class; the rest go back to the heap.
constexpr std::size_t MOST_KEPT = 4096;

struct FreeBlock {
  FreeBlock* next;
};

struct FreeList {
  FreeBlock* first = nullptr;
  std::size_t count = 0;
};

// Trivially destructible: blocks freed while the program ends still find their list.
std::array<FreeList, CLASSES> freeLists;

void* Allocate(std::size_t size, int alignment) {
  if (static_cast<std::size_t>(alignment) > MOST_ALIGNMENT) {
    return nullptr;  // Bullet asks for 16 at most
  }
  const std::size_t index = (size + GRANULE - 1) / GRANULE;
  const std::size_t kind = index < CLASSES ? index : UNPOOLED;
  FreeList* list = kind != UNPOOLED ? &freeLists[kind] : nullptr;
  std::byte* block = nullptr;
  if (list && list->first) {
    block = reinterpret_cast<std::byte*>(list->first);
    list->first = list->first->next;
    --list->count;
  } else {
    // aligned_alloc wants a multiple of the alignment.
    const std::size_t bytes = HEADER + index * GRANULE;
    block = static_cast<std::byte*>(std::aligned_alloc(MOST_ALIGNMENT, bytes));
    if (!block) {
      return nullptr;
    }
  }
  *reinterpret_cast<std::size_t*>(block) = kind;
  return block + HEADER;
}

void Free(void* memory) {
  if (!memory) {
    return;
  }
  std::byte* block = static_cast<std::byte*>(memory) - HEADER;
  const std::size_t kind = *reinterpret_cast<const std::size_t*>(block);
  if (kind == UNPOOLED || freeLists[kind].count >= MOST_KEPT) {
    std::free(block);
    return;
  }
  FreeList& list = freeLists[kind];
  list.first = new (block) FreeBlock{list.first};
  ++list.count;
}

}  // namespace

void PoolBulletMemory() {
#ifdef __EMSCRIPTEN__
  // In the web build Bullet's solver then calls through a broken function pointer in its first
  // step (the physics and turret suites under node); until that is understood the web build
  // keeps Bullet's own allocator.
  return;
#endif
  static const bool pooled = [] {
    btAlignedAllocSetCustomAligned(&Allocate, &Free);
    return true;
  }();
  (void)pooled;
}

}  // namespace engine
