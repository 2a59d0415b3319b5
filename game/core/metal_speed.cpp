/*
 * The function-local static is built on the first call and shared by later callers.
 */
#include "game/core/metal_speed.h"

namespace game {

MetalSpeedHooks& MetalSpeed() {
  static MetalSpeedHooks hooks;
  return hooks;
}

}  // namespace game
