#pragma once

#include "engine/object/component.h"
#include "engine/object/ref.h"

namespace game {

/// Base of the three battle controllers. So far only the class-wide reference that the game
/// manager clears when a battle stops.
class BattleManager : public engine::Component {
  SCRAPLINE_COMPONENT(BattleManager)

 public:
  /// The controller of the running battle, set when the controller is created.
  static inline engine::Ref<BattleManager> instance;

 protected:
  void OnCreate() override { instance = this; }
};

}  // namespace game
