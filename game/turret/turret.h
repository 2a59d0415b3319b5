#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object/component.h"
#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"
#include "engine/render/animator.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/slider.h"

namespace engine {
class Collider;
class PhysicsSystem;
}  // namespace engine

namespace game {

class TurretLevelHandler;
class TurretWeapon;

/// One placed defence. During a battle it picks a random enemy inside its range, turns its
/// gun toward it and lets its weapons fire; enemies hit it until it breaks. Attack, range and
/// health come from the upgrade levels and relics. Turret objects carry the tag "Player" and
/// a collider on the turret layer.
///
/// The maximum health is `health` raised by the health attribute and the health relic; it is
/// kept in `maxHealth` beside the template's base `health`.
class Turret : public engine::Component {
  SCRAPLINE_COMPONENT(Turret)

 public:
  // Editor-set (from the templates), in declaration order.
  int32_t number = 0;                    ///< kind: index in the template list of its group
  bool isLegend = false;                 ///< true for the legend group
  int32_t id = 0;                        ///< saved slot; set by the turret manager
  int32_t health = 100;                  ///< base maximum health
  float rotateSpeed = 360.0f;            ///< degrees per second the gun turns
  float rangeRadius = 0.0f;              ///< world units; written by SetRange
  engine::Ref<engine::Entity> gunModel;  ///< the part that turns toward the target
  engine::Ref<engine::Entity> range;     ///< range indicator; its scale follows the range
  engine::Ref<engine::Entity> canvas;    ///< health-bar canvas on the turret
  engine::Ref<engine::Slider> hpSlider;  ///< health bar, 0..1
  /// Look of an intact turret. When none, a repaired turret gets back each part's own look.
  engine::Ref<engine::Material> initMaterial;
  engine::Ref<engine::Material> deathMaterial;  ///< look of a broken turret
  engine::Ref<engine::Entity> smoke;            ///< active while broken
  engine::Ref<engine::Entity> spawn;            ///< active for 1 second after creation
  std::string brokeSoundEffect;                 ///< clip played when the turret breaks

  // Taken at creation.
  engine::Ref<engine::Animator> animator;  ///< has the trigger "Flinch"
  std::vector<engine::Ref<TurretWeapon>> weapons;
  std::vector<engine::Ref<engine::MeshRenderer>> renderers;
  /// Each renderer's material at creation, for a repair without `initMaterial`.
  std::vector<engine::Ref<engine::Material>> ownMaterials;

  // Runtime state.
  engine::Ref<engine::Entity> enemy;  ///< the current target's object, or none
  int32_t currentHealth = 0;          ///< may fall below 0
  /// Damage its weapons dealt in the running battle (for the battle report).
  int64_t damageDealt = 0;
  /// The raised maximum: trunc(factor of the health bonuses × `health`). `health` until the
  /// first SetHealth().
  int32_t maxHealth = 0;
  bool hasMaxHealth = false;  ///< SetHealth() has worked out `maxHealth`
  bool isBroke = false;
  bool isAttacking = false;
  bool isResting = false;

  /// Seconds the spawn effect stays visible.
  static constexpr float SPAWN_EFFECT_SECONDS = 1.0f;

  void DeclareFields(engine::FieldList& f) override;

  bool IsBroke() const { return isBroke; }
  int32_t CurrentHealth() const { return currentHealth; }
  /// The health `SetHealth(int)` caps at and the bar is measured against.
  int32_t MaxHealth() const;

  /// A percent bonus as a factor: (trunc(P / 100) + 1) + fmod(P, 100) / 100 in 32-bit
  /// floats, which is 1 + P / 100 for P >= 0 (50 gives 1.5, 250 gives 3.5).
  static float PercentMultiplier(float percent);

  /// Works out the attack from the levels and gives it to every weapon.
  void SetWeaponDamage();
  /// Every weapon's damage = trunc(its damageMultiplier × damage).
  void SetWeaponDamage(int32_t damage);
  /// Works out the range from the levels.
  void SetRange();
  /// `rangeRadius` = radius / 10 and the indicator scaled to it.
  void SetRange(float radius);
  /// Works out the raised maximum from the levels, holds it and sets the health to it.
  void SetHealth();
  /// `currentHealth` = min(hp, maximum), no lower bound; the bar shows the fraction.
  void SetHealth(int32_t hp);
  /// Lowers the health; breaks the turret at 0 or below (again on every hit while broken).
  void TakeDamage(int32_t damage);

  /// When there is no target: a random enemy collider inside the range sphere.
  void FindEnemy();
  /// Drops a target that left the range, else aims at it (AimAt).
  void TrackEnemy();
  /// Turns the gun toward `target` and starts the weapons.
  void AimAt(const engine::Entity& target);
  bool IsEnemyInRange() const;
  void LoseEnemy() { enemy.Reset(); }

  void Attack();
  void StopAttack();
  /// Forbids starting to attack (between battles); stops the weapons.
  void Rest();
  void UnRest() { isResting = false; }
  void PowerupWeapons();
  void PowerdownWeapons();

  void Broke();
  void UnBroke();
  void Flinch();
  void ShowRange();
  void HideRange();
  void ShowSpawnEffect();
  void HideSpawnEffect();

  /// The per-kind level group of this turret from the turret manager, or none.
  TurretLevelHandler* LevelGroup() const;

 protected:
  void OnCreate() override;
  void OnFirstRun() override;
  void OnFrame() override;

 private:
  /// The world's physics, looked up until it is found (a world never drops its systems).
  engine::PhysicsSystem* Physics() const;

  mutable engine::PhysicsSystem* physics_ = nullptr;
  // The enemies a range query found, kept so that the queries of a frame allocate nothing.
  mutable std::vector<engine::Collider*> inRange_;
};

}  // namespace game
