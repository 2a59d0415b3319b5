// The pool the coroutine frames of sequences come from: freed frames are kept by size class,
// each class a list threaded through the frames themselves, and handed to the next sequence of
// that class. Frames of sequences are small and few kinds of sequence run, so classes of 64
// bytes up to 2 KiB cover them; larger ones go to the heap as usual. Sequences run on the
// game's one thread, like everything else of a world. The lists need no destructor, so a frame
// freed while the program ends (a world that outlives main) still finds its pool.
#include <array>
#include <cstddef>
#include <new>

#include "engine/core/time/sequence.h"

namespace engine {

namespace {

constexpr std::size_t GRANULE = 64;
constexpr std::size_t CLASSES = 32;
constexpr std::size_t MOST_PER_CLASS = 64;

struct FreeFrame {
  FreeFrame* next;
};

struct FreeList {
  FreeFrame* first = nullptr;
  std::size_t count = 0;
};

std::array<FreeList, CLASSES> freeLists;

// The class of a frame of `size` bytes; CLASSES for one too large to pool.
std::size_t ClassOf(std::size_t size) {
  const std::size_t index = (size + GRANULE - 1) / GRANULE;
  return index < CLASSES ? index : CLASSES;
}

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
  const std::size_t index = ClassOf(size);
  if (index == CLASSES) {
    return ::operator new(size);
  }
  FreeList& list = freeLists[index];
  if (list.first == nullptr) {
    return ::operator new(index* GRANULE);
  }
  FreeFrame* frame = list.first;
  list.first = frame->next;
  --list.count;
  return frame;
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t index = ClassOf(size);
  if (index == CLASSES || freeLists[index].count >= MOST_PER_CLASS) {
    ::operator delete(frame);
    return;
  }
  FreeList& list = freeLists[index];
  list.first = new (frame) FreeFrame{list.first};
  ++list.count;
}

}  // namespace engine
