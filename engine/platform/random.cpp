#include "engine/platform/random.h"

#include <algorithm>

namespace engine {
namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

uint32_t Rotl(uint32_t x, int k) {
  return (x << k) | (x >> (32 - k));
}

}  // namespace

void Random::Seed(uint64_t seed) {
  uint64_t x = seed;
  const uint64_t a = SplitMix64(x);
  const uint64_t b = SplitMix64(x);
  state_[0] = static_cast<uint32_t>(a);
  state_[1] = static_cast<uint32_t>(a >> 32);
  state_[2] = static_cast<uint32_t>(b);
  state_[3] = static_cast<uint32_t>(b >> 32);
  // xoshiro must not start from all zeros; splitmix64 practically never gives that.
  if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) {
    state_[0] = 1;
  }
}

uint32_t Random::NextU32() {
  const uint32_t result = Rotl(state_[1] * 5, 7) * 9;
  const uint32_t t = state_[1] << 9;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 11);
  return result;
}

int Random::Range(int low, int high) {
  if (high <= low) {
    return low;
  }
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low);
  // Lemire's multiply-and-reject: unbiased for every span up to 2^32.
  uint64_t product = static_cast<uint64_t>(NextU32()) * span;
  uint32_t lowBits = static_cast<uint32_t>(product);
  if (lowBits < span) {
    const uint32_t threshold = static_cast<uint32_t>((uint64_t{1} << 32) % span);
    while (lowBits < threshold) {
      product = static_cast<uint64_t>(NextU32()) * span;
      lowBits = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<int64_t>(low) + static_cast<int64_t>(product >> 32));
}

float Random::Value01() {
  // 24 random bits are exact in a float; dividing by 2^24 - 1 reaches both 0 and 1.
  return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float Random::Range(float low, float high) {
  const float t = Value01();
  const float value = low + (high - low) * t;
  // Rounding of low + (high - low) may step just past an end; the ends are part of the range.
  return std::clamp(value, std::min(low, high), std::max(low, high));
}

}  // namespace engine
