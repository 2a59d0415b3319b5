#pragma once

#include <cstdint>

namespace game {

/// Float to 32-bit integer, truncated toward zero. Values beyond the 32-bit range saturate
/// and NaN gives 0, so a broken curve never makes an undefined conversion.
int32_t TruncToInt(float value);

}  // namespace game
