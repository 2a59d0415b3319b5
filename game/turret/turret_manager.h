#pragma once

#include "engine/object/component.h"
#include "engine/object/ref.h"

namespace game {

/// Creates, saves and restores the player's turrets. So far only the operation that the
/// upgrade rows call; its body is filled in with the manager itself.
class TurretManager : public engine::Component {
  SCRAPLINE_COMPONENT(TurretManager)

 public:
  static inline engine::Ref<TurretManager> instance;

  /// Re-applies every placed turret's damage, range and health from the current levels.
  void UpdateTurretInfo() {}

 protected:
  void OnCreate() override { instance = this; }
};

}  // namespace game
