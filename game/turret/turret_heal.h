#pragma once

#include <cstdint>

#include "engine/core/object/component.h"
#include "engine/core/object/ref.h"
#include "engine/render/particle_effect.h"

namespace engine {
class PhysicsSystem;
}

namespace game {

class Turret;

/// Sits on a healing turret kind. During a battle, while its own turret is not broken, it
/// gathers frame time and every `interval` seconds heals every turret in reach by
/// `healAmount`: itself and broken turrets too, once for each of their colliders in the
/// sphere. Time beyond the interval carries over; a broken healer or the end of the battle
/// starts the count again from 0.
class TurretHeal : public engine::Component {
  SCRAPLINE_COMPONENT(TurretHeal)

 public:
  // Editor-set, in declaration order.
  int32_t healAmount = 0;    ///< health given per heal to each turret collider in reach
  float rangeRadius = 0.0f;  ///< world units; its own, not the turret's attack range
  float interval = 1.0f;     ///< seconds between heals
  engine::Ref<engine::ParticleEffect> particle;  ///< played at each heal

  // Taken at creation.
  engine::Ref<Turret> turret;

  // Runtime state.
  float timer = 0.0f;  ///< seconds gathered toward the next heal

  void DeclareFields(engine::FieldList& f) override;

  /// Heals every turret with a collider on the turret layer inside the sphere.
  void Heal();

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  engine::PhysicsSystem* physics_ = nullptr;  // the world never drops its systems
};

}  // namespace game
