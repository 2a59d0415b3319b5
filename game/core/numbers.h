#pragma once

#include <cstdint>

namespace game {

/// Float to 32-bit integer, truncated toward zero. Values beyond the 32-bit range saturate
/// and NaN gives 0, so a broken curve never makes an undefined conversion.
int32_t TruncToInt(float value);

/// a - b in 32-bit two's complement, wrapping around like the game's integer arithmetic
/// instead of overflowing.
inline int32_t WrappingSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

/// 2 × a in 32-bit two's complement, wrapping around instead of overflowing.
inline int32_t WrappingDouble(int32_t a) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * 2u);
}

}  // namespace game
