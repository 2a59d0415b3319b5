#pragma once

#include <cstdint>

#include "engine/object/component.h"
#include "game/core/numbers.h"

namespace game {

/// One metal creator on the metal screen (its object is tagged "Creator"). So far only the
/// speed factor that the metal speed-up uses.
class TurretMetalCreator : public engine::Component {
  SCRAPLINE_COMPONENT(TurretMetalCreator)

 public:
  /// Slot of its saved place (MetalCreatorPosXData / MetalCreatorPosZData + index).
  int32_t index = 0;
  /// Production units per metal; 0 until the creator first runs.
  int32_t amountPerMetal = 0;

  /// Halves the units per metal (truncated toward zero).
  void SpeedUp() { amountPerMetal = TruncToInt(static_cast<float>(amountPerMetal) * 0.5f); }
  /// Doubles the units per metal (truncated toward zero).
  void SpeedDown() { amountPerMetal = TruncToInt(static_cast<float>(amountPerMetal) * 2.0f); }
};

}  // namespace game
