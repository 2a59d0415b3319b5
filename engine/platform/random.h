#pragma once

#include <cstdint>

namespace engine {

/// The game's one seedable random generator (xoshiro128** seeded through splitmix64), so a
/// seed gives the same draws on every platform and compiler.
class Random {
 public:
  static constexpr uint64_t DEFAULT_SEED = 0x5C4A9111E5EEDULL;

  explicit Random(uint64_t seed = DEFAULT_SEED) { Seed(seed); }

  /// Restarts the sequence; the same seed always gives the same draws.
  void Seed(uint64_t seed);

  /// Uniform integer from [low, high), the high end excluded; low when high <= low.
  int Range(int low, int high);

  /// Uniform float from [low, high], both ends included (either end may be the larger).
  float Range(float low, float high);

  /// Uniform float from [0, 1], both ends included.
  float Value01();

  /// The next raw 32 bits.
  uint32_t NextU32();

 private:
  uint32_t state_[4] = {};
};

}  // namespace engine
