#include "game/core/numbers.h"

#include <cmath>
#include <limits>

namespace game {

int32_t TruncToInt(float value) {
  if (std::isnan(value)) {
    return 0;
  }
  // 2^31 is exactly representable; every float below it and above -2^31 - 1 truncates safely.
  if (value >= 2147483648.0f) {
    return std::numeric_limits<int32_t>::max();
  }
  if (value <= -2147483648.0f) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(value);
}

}  // namespace game
