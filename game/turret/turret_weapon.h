#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/object/component.h"
#include "engine/core/object/curve.h"
#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"
#include "engine/core/object/template_ref.h"
#include "engine/render/particle_effect.h"
#include "game/core/object_pool.h"
#include "game/turret/bullet.h"

namespace game {

/// A gun of a turret: fires pooled bullets on a fixed period while its turret lets it, kicks
/// its barrel back along a recoil curve and can fire twice as fast during the power-up. It
/// does not aim; it fires along its muzzle's forward axis.
class TurretWeapon : public engine::Component {
  SCRAPLINE_COMPONENT(TurretWeapon)

 public:
  /// Bullets each weapon makes when first run; the pool never grows.
  static constexpr int BULLET_POOL_SIZE = 20;
  /// Extra random delay of the first shot, seconds.
  static constexpr float FIRST_SHOT_JITTER = 0.2f;

  // Editor-set, in declaration order.
  int32_t damage = 0;                ///< per bullet or laser hit; the turret writes it
  float damageMultiplier = 1.0f;     ///< share of the turret's attack
  float attackFrequency = 1.0f;      ///< seconds between two shots (a period)
  float bulletSpeed = 20.0f;         ///< world units per second
  float bulletSize = 1.0f;           ///< trail width and mass factor of each bullet
  engine::TemplateRef bulletPrefab;  ///< none for a laser
  /// Recoil offset along the barrel's local z by seconds since the last shot.
  engine::Curve lerpCurve = DefaultRecoilCurve();
  engine::Ref<engine::Entity> shootPoint;        ///< muzzle: start and direction of shots
  engine::Ref<engine::Entity> model;             ///< the barrel moved by the recoil; may be none
  engine::Ref<engine::ParticleEffect> particle;  ///< muzzle effect
  engine::Ref<engine::ParticleEffect> specialParticle;  ///< optional second effect
  std::string soundEffect;                              ///< clip played on each shot

  // Runtime state.
  ObjectPool<Bullet> pool;
  glm::vec3 initPos{0.0f};
  int32_t initDamage = 0;
  float initAttackFrequency = 0.0f;  ///< base period for power-up and power-down
  float prevAttackTime = 0.0f;       ///< game clock of the last bullet shot

  /// Ease-in-out from -0.4 at 0 s to 0 at 0.4 s, flat at both ends.
  static engine::Curve DefaultRecoilCurve();

  void DeclareFields(engine::FieldList& f) override;

  /// Fires once.
  virtual void ShootBullet();
  /// Starts the firing schedule unless it runs: first shot after the period plus up to
  /// 0.2 s, then every period.
  virtual void Attack();
  /// Cancels the firing schedule.
  virtual void StopAttack();

  /// Halves the period; while firing in a battle the schedule restarts with a shot at once.
  void Powerup();
  /// Restores the period; while firing in a battle the schedule restarts with a shot at once.
  void Powerdown();
  /// Places the barrel by the recoil curve.
  void ModelUpdate();

  /// The firing schedule is running.
  bool IsFiring() const { return IsCallPending(&TurretWeapon::ShootBullet); }

 protected:
  void OnFirstRun() override;
  void OnFrame() override;

  /// Runs after a power change restarted the firing schedule.
  virtual void OnFiringRestarted() {}
  void ScheduleFiring(float firstDelay);

 private:
  void ApplyPower(float period, const char* logPrefix);
};

}  // namespace game
