// Counts the program's heap allocations at malloc level, so that what Bullet and the standard
// library allocate is counted along with the game's own: the benchmark program that links
// alloc_counter.cpp replaces malloc and its kin with counting forwarders to glibc's own.
#pragma once

#include <cstdint>

namespace bench {

struct Allocations {
  std::uint64_t calls = 0;  ///< malloc, calloc, realloc and the aligned forms
  std::uint64_t bytes = 0;  ///< bytes asked for by those calls
};

/// What the program has allocated since it started.
Allocations AllocationsSoFar();

}  // namespace bench
