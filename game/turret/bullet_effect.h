#pragma once

#include <cstdint>

#include "engine/core/object/component.h"
#include "engine/core/object/ref.h"
#include "engine/render/particle_effect.h"

namespace game {

class Enemy;

/// A status effect that sits, disabled, on every enemy object. Enabling it starts it for
/// `duration` seconds; a new hit refreshes it; it ends early when the enemy dies.
class BulletEffect : public engine::Component {
 public:
  float duration = 3.0f;  ///< seconds after the last start or refresh

  void DeclareFields(engine::FieldList& f) override;

  virtual void StartEffect();
  virtual void StopEffect();
  /// Restarts the full duration and starts the effect again.
  void Refresh();

  Enemy* GetEnemy() const { return enemy.Get(); }

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnFrame() override;

  engine::Ref<engine::ParticleEffect> effect;  ///< visual of the effect
  engine::Ref<Enemy> enemy;                    ///< the enemy it sits on

 private:
  void Begin();

  bool running_ = false;  // started and not yet stopped
};

/// Slows the enemy to 35 % of its base speed.
class IceBulletEffect : public BulletEffect {
  SCRAPLINE_COMPONENT(IceBulletEffect)

 public:
  static constexpr float SLOW_FACTOR = 0.35f;

  void StartEffect() override;
  void StopEffect() override;
};

/// Hurts the enemy by `damage` every INTERVAL seconds. Each refresh adds one more tick
/// series; all of them end together with the effect.
class ElectricBulletEffect : public BulletEffect {
  SCRAPLINE_COMPONENT(ElectricBulletEffect)

 public:
  static constexpr float INTERVAL = 0.5f;

  int32_t damage = 0;  ///< per tick; set by the bullet that started or refreshed it

  void DeclareFields(engine::FieldList& f) override;

  void StartEffect() override;
  void StopEffect() override;
  void Electric();
};

}  // namespace game
