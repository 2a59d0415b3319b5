// Fills the game manager's metal speed-up hooks with this floor's creators and producer.

#include "engine/core/object/entity.h"
#include "game/core/metal_speed.h"
#include "game/metal/metal_manager.h"
#include "game/metal/turret_metal_creator.h"

namespace game {

namespace {

void SpeedUpCreator(engine::Entity& creator) {
  if (auto* metal = creator.GetComponent<TurretMetalCreator>()) {
    metal->SpeedUp();
  }
}

void SpeedDownCreator(engine::Entity& creator) {
  if (auto* metal = creator.GetComponent<TurretMetalCreator>()) {
    metal->SpeedDown();
  }
}

void SpeedDownProducer() {
  if (MetalManager* manager = MetalManager::instance.Get()) {
    manager->SpeedDown();
  }
}

// Filled before main runs, as every game component registers itself by name.
const bool FILLED = [] {
  MetalSpeedHooks& hooks = MetalSpeed();
  hooks.speedUpCreator = SpeedUpCreator;
  hooks.speedDownCreator = SpeedDownCreator;
  hooks.speedDownProducer = SpeedDownProducer;
  return true;
}();

}  // namespace

}  // namespace game
