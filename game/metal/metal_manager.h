#pragma once

#include <cstdint>

#include "engine/object/component.h"
#include "engine/object/entity.h"
#include "engine/object/ref.h"
#include "game/core/numbers.h"

namespace game {

/// Keeps the metal creators producing while the main screen is shown. It sits on the
/// surviving game-manager object. So far only the speed factor that the metal speed-up uses.
class MetalManager : public engine::Component {
  SCRAPLINE_COMPONENT(MetalManager)

 public:
  static inline engine::Ref<MetalManager> instance;
  static constexpr int32_t INIT_AMOUNT_PER_METAL = 400;

  /// Production units per metal on the main screen.
  int32_t amountPerMetal = 0;

  /// Halves the units per metal (truncated toward zero).
  void SpeedUp() { amountPerMetal = TruncToInt(static_cast<float>(amountPerMetal) * 0.5f); }
  /// Doubles the units per metal (truncated toward zero).
  void SpeedDown() { amountPerMetal = TruncToInt(static_cast<float>(amountPerMetal) * 2.0f); }

 protected:
  // A duplicate game-manager object that is already being destroyed does not take over.
  void OnCreate() override {
    if (!GetEntity().IsDestroyed()) {
      instance = this;
    }
  }
};

}  // namespace game
