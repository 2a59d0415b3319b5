#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object/component.h"
#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/object_pool.h"

namespace game {

class Turret;

/// An opponent of every battle. While active it walks to the nearest unbroken turret, hits
/// it every `attackFrequency` seconds once it has arrived, shows a number for every hit it
/// takes, and at death credits coins and gems and throws pickups for show. Normal enemies
/// are pooled: activation starts a life, deactivation ends it and resets the state. Bosses
/// and the time-battle runner derive from it.
///
/// Invariants: `currentHealth` never exceeds `health`; `isDead` turns true once per life;
/// the repeating attack runs only while the enemy has a target it has arrived at (leaving
/// for the pool cancels it).
class Enemy : public engine::Component {
  SCRAPLINE_COMPONENT(Enemy)

 public:
  /// Number copies made in each damage-number pool by the base `Pool()`.
  static constexpr int DAMAGE_TEXT_POOL_SIZE = 50;
  /// Bosses take many more hits at once, so they keep larger number pools.
  static constexpr int BOSS_DAMAGE_TEXT_POOL_SIZE = 100;

  // Editor-set, in declaration order.
  int32_t health = 100;          ///< maximum health; the normal battle sets it per life
  int32_t damage = 10;           ///< damage of one attack; the normal battle sets it per life
  float attackFrequency = 1.0f;  ///< seconds between two attacks, and before the first
  bool canPull = true;           ///< the pull skill may move this enemy
  float moveSpeed = 1.0f;        ///< world units per second
  float rotateSpeed = 360.0f;    ///< degrees per second
  float accuracy = 0.01f;        ///< arrival: squared distance to the destination at most this
  bool runs = false;             ///< moving plays "Run" instead of "Walk"
  engine::Ref<engine::Entity> canvas;                 ///< world-space health-bar canvas
  engine::Ref<engine::Slider> hpSlider;               ///< health bar, 0..1
  engine::Ref<engine::Entity> damageTextHolder;       ///< parent of the damage numbers
  engine::Ref<engine::Text> damageText;               ///< template of a normal damage number
  engine::Ref<engine::Text> criticalDamageText;       ///< template of a critical damage number
  engine::Ref<engine::ParticleEffect> deathParticle;  ///< its object is inactive while alive

  // Taken from the enemy's own object at creation.
  engine::Ref<engine::RigidBody> rb;
  engine::Ref<engine::Collider> col;
  engine::Ref<engine::Animator> animator;
  std::vector<engine::Ref<engine::MeshRenderer>> renderers;

  // Runtime state.
  int32_t currentHealth = 0;
  float currentSpeed = 0.0f;  ///< `moveSpeed` on activation; slowed by the ice effect
  engine::Ref<Turret> targetTurret;
  bool isMoving = false;
  bool arrived = false;
  bool isPulling = false;
  ObjectPool<engine::Text> damagePool;
  ObjectPool<engine::Text> criticalDamagePool;
  bool isDead = false;
  int32_t coinCount = 0;   ///< coin pickups to show at death
  int32_t coinAmount = 0;  ///< coins credited at death
  int32_t gemCount = 0;    ///< gem pickups to show at death
  int32_t gemAmount = 0;   ///< gems credited at death

  void DeclareFields(engine::FieldList& f) override;

  /// The base walking speed (the ice effect slows `currentSpeed` to a fraction of it).
  float MoveSpeed() const { return moveSpeed; }
  /// Died in this life (bullet effects end when this turns true).
  bool IsDead() const { return isDead; }
  int32_t CurrentHealth() const { return currentHealth; }
  /// The repeating attack is scheduled.
  bool IsAttacking() const { return IsCallPending(&Enemy::Attack); }

  // Overridable, in this order, by the bosses and the runner.
  /// Fills the two damage-number pools under `damageTextHolder` (50 copies each).
  virtual void Pool();
  /// How many copies `Pool()` makes of each damage number (counted before the enemy is made).
  virtual int DamageTextPoolSize() const { return DAMAGE_TEXT_POOL_SIZE; }
  /// When there is no target: takes the nearest unbroken turret tagged "Player".
  virtual void FindTurret();
  /// Drops a broken target, else moves toward the target.
  virtual void MoveToTurret();
  /// One hit on the target (the repeating attack). Does nothing without a target reached.
  virtual void Attack();
  /// Turns and steps toward `position`; on arrival starts the repeating attack.
  virtual void Move(const glm::vec3& position);
  /// A critical hit applies twice `damage` (32-bit, wrapping). Shows the number while a
  /// label is free; kills at 0 or below.
  virtual void TakeDamage(int32_t damage, bool isCritical);

  /// `currentHealth` = min(hp, `health`), no lower bound; the bar shows the fraction.
  void SetHealth(int32_t hp);
  void SetSpeed(float speed) { currentSpeed = speed; }
  void Walk();
  void Run();
  void Stop();
  void StopAttack();
  /// The pull skill takes over: the target is dropped and the attack stopped.
  void Pull();
  void StopPull();
  void Die();
  void ShowEnemy();
  void HideEnemy();
  /// Works out the drops of this life (on activation).
  void SetItems();
  /// Credits the drops and throws the pickups (at death).
  void SplashItems();
  /// Clears the state for the next life (on deactivation).
  void Reset();

 protected:
  void OnCreate() override;
  void OnFirstRun() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnFrame() override;

  /// Starts the repeating attack: first after `attackFrequency`, then every `attackFrequency`.
  void StartAttack();
  /// Fills both damage-number pools under `damageTextHolder` with `count` copies each.
  void PoolDamageTexts(int count);
  /// The turn step: turns toward `point` by at most `rotateSpeed` × frame time degrees,
  /// keeping only the heading.
  void TurnToward(const glm::vec3& point);
  /// The forward step: moves `currentSpeed` × frame time along its facing and switches the
  /// walk or run animation on when it was not moving yet.
  void StepForward();
  /// The unbroken turrets of the active objects tagged "Player", in the tag search's order.
  std::vector<Turret*> UnbrokenTurrets() const;
  static float SquaredDistance(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
  }
  /// Shows `amount` with a free label of `pool`, if any.
  static void ShowDamageNumber(ObjectPool<engine::Text>& pool, int64_t amount);

 private:
  /// Turns the health bar to the main camera's rotation.
  void FaceCamera();

  // Looked up again only when it is gone or switched off: the search walks every component.
  engine::Ref<engine::Camera> primaryCamera_;
};

}  // namespace game
