/*
 * The malloc family defined here adds each request to two shared totals and then forwards it to
 * glibc; AllocationsSoFar reads those totals, so a caller measures a stretch of work by
 * subtracting two readings.
 */
#include "alloc_counter.h"

#include <atomic>
#include <cstddef>

// glibc's own allocator under its internal names: the forwarders below reach it without
// looking up the next symbol (which itself may allocate).
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

// Constant-initialised, so allocations made during static initialisation are already counted.
std::atomic<std::uint64_t> calls{0};
std::atomic<std::uint64_t> bytes{0};

// Must not allocate itself, or it would re-enter malloc without end.
void Count(std::size_t size) {
  calls.fetch_add(1, std::memory_order_relaxed);
  bytes.fetch_add(size, std::memory_order_relaxed);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
  Count(size);
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
  Count(count * size);
  return __libc_calloc(count, size);
}

// Counts the whole new size, not the growth: going from 100 bytes to 150 adds 150.
void* realloc(void* block, std::size_t size) {
  Count(size);
  return __libc_realloc(block, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
  Count(size);
  return __libc_memalign(alignment, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
  Count(size);
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  Count(size);
  void* block = __libc_memalign(alignment, size);
  if (!block) {
    // The error is the return value; `*out` keeps its old content.
    return 12;  // ENOMEM
  }
  *out = block;
  return 0;
}

// Subtracts nothing: the totals measure requests, not live memory.
void free(void* block) {
  __libc_free(block);
}

}  // extern "C"

namespace bench {

Allocations AllocationsSoFar() {
  return {calls.load(std::memory_order_relaxed), bytes.load(std::memory_order_relaxed)};
}

}  // namespace bench
