/*
 * Runs a turret from setup through battle to breaking and repair. The first run derives weapon
 * damage, range and health from upgrade levels and bonuses. After that, each battle frame of an
 * intact turret either looks for a target or tracks the one held in `enemy`, and both paths end in
 * AimAt, which turns the gun and starts the weapons. The flags for attacking, resting and broken
 * carry the state from one frame to the next.
 */
#include "game/turret/turret.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "engine/core/object/rotation.h"
#include "engine/core/scene/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "game/core/game_manager.h"
#include "game/core/numbers.h"
#include "game/progression/turret_level_handler.h"
#include "game/sound/sound_manager.h"
#include "game/turret/turning.h"
#include "game/turret/turret_bonuses.h"
#include "game/turret/turret_manager.h"
#include "game/turret/turret_weapon.h"

namespace game {

namespace {

// No manager counts as no battle, so the turret then stays idle.
bool OnBattle() {
  const GameManager* manager = GameManager::instance.Get();
  return manager && manager->IsOnBattle();
}

engine::LayerSet EnemyLayer() {
  const GameManager* manager = GameManager::instance.Get();
  return manager ? manager->enemyLayer : 0;
}

void SetEntityActive(const engine::Ref<engine::Entity>& entity, bool active) {
  if (engine::Entity* e = entity.Get()) {
    e->SetActive(active);
  }
}

}  // namespace

void Turret::DeclareFields(engine::FieldList& f) {
  f.Field("number", number);
  f.Field("isLegend", isLegend);
  f.Field("id", id);
  f.Field("health", health);
  f.Field("rotateSpeed", rotateSpeed);
  f.Field("rangeRadius", rangeRadius);
  f.Field("gunModel", gunModel);
  f.Field("range", range);
  f.Field("canvas", canvas);
  f.Field("hpSlider", hpSlider);
  f.Field("initMaterial", initMaterial);
  f.Field("deathMaterial", deathMaterial);
  f.Field("smoke", smoke);
  f.Field("spawn", spawn);
  f.Field("brokeSoundEffect", brokeSoundEffect);
}

float Turret::PercentMultiplier(float percent) {
  // Whole hundreds and the remainder are worked out apart: 120 gives q = 2 and r = 20, so the
  // factor is 0.2 + 2 = 2.2.
  const int32_t q = TruncToInt(percent / 100.0f) + 1;
  const float r = std::fmod(percent, 100.0f);
  return r / 100.0f + static_cast<float>(q);
}

int32_t Turret::MaxHealth() const {
  // Before SetHealth() has run, `maxHealth` is still 0 and would cap any health at 0, so the base
  // value stands in.
  return hasMaxHealth ? maxHealth : health;
}

void Turret::OnCreate() {
  engine::Entity& self = GetEntity();
  animator = self.GetComponent<engine::Animator>();
  if (!animator) {
    animator = self.GetComponentInSubtree<engine::Animator>(true);
  }
  weapons.clear();
  for (TurretWeapon* w : self.GetComponentsInSubtree<TurretWeapon>(true)) {
    weapons.emplace_back(w);
  }
  renderers.clear();
  ownMaterials.clear();
  for (engine::MeshRenderer* r : self.GetComponentsInSubtree<engine::MeshRenderer>(true)) {
    renderers.emplace_back(r);
    // Exactly one entry per renderer, null or not: UnBroke pairs the two lists by index.
    ownMaterials.emplace_back(r->GetMaterial());
  }
}

void Turret::OnFirstRun() {
  // The canvas takes the camera's rotation once, here; a camera that turns later is not followed.
  if (engine::Entity* c = canvas.Get()) {
    if (engine::Camera* camera = engine::Camera::Primary(GetWorld())) {
      c->GetTransform().SetRotation(camera->GetTransform().Rotation());
    }
  }
  SetWeaponDamage();
  SetRange();
  SetHealth();
}

TurretLevelHandler* Turret::LevelGroup() const {
  const TurretManager* manager = TurretManager::instance.Get();
  return manager ? manager->LevelGroup(number, isLegend) : nullptr;
}

void Turret::SetWeaponDamage() {
  const TurretLevelHandler* group = LevelGroup();
  const LevelHandler* attack = group ? group->attackLevelHandler.Get() : nullptr;
  if (!attack) {
    engine::LogWarning("turret kind " + std::to_string(number) +
                       " has no attack level; its weapons keep their damage");
    return;
  }
  // The level value is cut to a whole number before the bonus and the product is cut again: 10.9
  // with a 25 % bonus gives 10, then 12.5, so 12 and not 13.
  const int32_t base = TruncToInt(attack->Value());
  const int32_t damage =
      TruncToInt(PercentMultiplier(AttackBonusPercent()) * static_cast<float>(base));
  SetWeaponDamage(damage);
  engine::LogInfo("DAMAGE SET: " + std::to_string(damage));
}

void Turret::SetWeaponDamage(int32_t damage) {
  for (const auto& ref : weapons) {
    if (TurretWeapon* w = ref.Get()) {
      // Works from the damage already cut, then cuts once more: 15 with a multiplier of 0.5 gives
      // 7.
      w->damage = TruncToInt(w->damageMultiplier * static_cast<float>(damage));
    }
  }
}

void Turret::SetRange() {
  const TurretLevelHandler* group = LevelGroup();
  const LevelHandler* rangeLevel = group ? group->rangeLevelHandler.Get() : nullptr;
  if (!rangeLevel) {
    engine::LogWarning("turret kind " + std::to_string(number) +
                       " has no range level; its range is left as it is");
    return;
  }
  const float radius = rangeLevel->Value() * PercentMultiplier(RangeBonusPercent());
  SetRange(radius);
  engine::LogInfo("RANGE SET: " + engine::NumberText(radius));
}

void Turret::SetRange(float radius) {
  // A radius of 25 gives 2.5, both for the enemy queries and for the indicator's scale. The two
  // divisors must stay equal, or the circle shown no longer follows the range used.
  rangeRadius = radius / 10.0f;
  if (engine::Entity* indicator = range.Get()) {
    indicator->GetTransform().SetLocalScale(glm::vec3(1.0f) * radius / 10.0f);
  }
}

void Turret::SetHealth() {
  // Starts from the base `health`, not from `maxHealth`, so repeated calls do not pile up the
  // bonus: 100 with 50 % gives 150 every time.
  const int32_t hp =
      TruncToInt(PercentMultiplier(HealthBonusPercent()) * static_cast<float>(health));
  // The raised maximum is held, so upgrades to health take effect.
  maxHealth = hp;
  // Must be set before the call below; otherwise the cap would still be the base health and the
  // raise would be lost.
  hasMaxHealth = true;
  SetHealth(hp);
  engine::LogInfo("HEALTH SET: " + std::to_string(hp));
}

void Turret::SetHealth(int32_t hp) {
  const int32_t maximum = MaxHealth();
  currentHealth = hp < maximum ? hp : maximum;
  if (engine::Slider* bar = hpSlider.Get()) {
    // A maximum of 0 shows an empty bar instead of dividing by zero.
    bar->SetValue(maximum != 0 ? static_cast<float>(currentHealth) / static_cast<float>(maximum)
                               : 0.0f);
  }
}

void Turret::TakeDamage(int32_t damage) {
  // The remainder may be negative: 10 health less 25 damage leaves -15, which the test below
  // treats like 0.
  SetHealth(WrappingSub(currentHealth, damage));
  if (currentHealth <= 0) {
    Broke();
  }
}

void Turret::OnFrame() {
  // Outside a battle this neither aims nor stops weapons that are firing; Rest() or StopAttack()
  // has to do that.
  if (!OnBattle()) {
    return;
  }
  if (!isBroke) {
    if (enemy) {
      TrackEnemy();
    } else {
      // Just found by the range query: no second query to see it is in range.
      FindEnemy();
      if (const engine::Entity* found = enemy.Get()) {
        AimAt(*found);
      }
    }
  } else if (isAttacking) {
    // Broke() only raises its flag; the weapons are stopped here, in the next battle frame.
    // StopAttack clears `isAttacking`, so this runs once and not on every frame while broken.
    StopAttack();
  }
}

engine::PhysicsSystem* Turret::Physics() const {
  if (!physics_) {
    physics_ = GetWorld().GetSystem<engine::PhysicsSystem>();
  }
  return physics_;
}

void Turret::FindEnemy() {
  if (enemy) {
    return;
  }
  engine::PhysicsSystem* physics = Physics();
  if (!physics) {
    return;
  }
  std::vector<engine::Collider*>& found = inRange_;
  physics->QuerySphere(GetTransform().Position(), rangeRadius, EnemyLayer(), found);
  // `enemy` stays empty, so the next battle frame searches again.
  if (found.empty()) {
    return;
  }
  // The result is used directly as an index, so this relies on the upper bound being left out:
  // three colliders give 0 to 2.
  const int k = GetWorld().Random().Range(0, static_cast<int>(found.size()));
  enemy = &found[static_cast<size_t>(k)]->GetEntity();
}

bool Turret::IsEnemyInRange() const {
  const engine::Entity* target = enemy.Get();
  if (!target) {
    return false;
  }
  engine::PhysicsSystem* physics = Physics();
  // Without physics the target counts as out of range, and TrackEnemy then drops it.
  if (!physics) {
    return false;
  }
  // What a sphere query would say of the target, asked of the target alone.
  return physics->SphereMeets(*target, GetTransform().Position(), rangeRadius, EnemyLayer());
}

void Turret::TrackEnemy() {
  engine::Entity* target = enemy.Get();
  if (!target) {
    return;
  }
  if (!IsEnemyInRange()) {
    // The weapons stop even if another enemy is near; the search for a new target waits for the
    // next battle frame.
    enemy.Reset();
    StopAttack();
    return;
  }
  AimAt(*target);
}

void Turret::AimAt(const engine::Entity& target) {
  if (engine::Entity* gun = gunModel.Get()) {
    engine::Transform& t = gun->GetTransform();
    // The look rotation may tilt toward a higher or lower target; TurnYawToward keeps only its
    // heading, so the gun stays level.
    const glm::quat look =
        engine::LookRotation(target.GetTransform().Position() - t.Position(), glm::vec3(0, 1, 0));
    // Scaled by frame time to keep the turning speed steady: 360 degrees per second over 0.02 s
    // allows 7.2 degrees.
    const float step = rotateSpeed * GetWorld().Time().DeltaTime();
    t.SetRotation(TurnYawToward(t.Rotation(), look, step));
  }
  // Firing does not wait for the gun to face the target. While the turret rests, Attack returns
  // without setting `isAttacking`, so it is tried again each frame and firing begins soon after
  // UnRest().
  if (!isAttacking) {
    Attack();
  }
}

void Turret::Attack() {
  if (isResting) {
    return;
  }
  for (const auto& ref : weapons) {
    if (TurretWeapon* w = ref.Get()) {
      w->Attack();
    }
  }
  isAttacking = true;
}

void Turret::StopAttack() {
  for (const auto& ref : weapons) {
    if (TurretWeapon* w = ref.Get()) {
      w->StopAttack();
    }
  }
  isAttacking = false;
}

void Turret::Rest() {
  // The flag only blocks new starts, so weapons already firing are stopped here. The target is
  // kept, and aiming goes on if a battle is running.
  StopAttack();
  isResting = true;
}

// Reaches each weapon whether or not the turret is firing, resting or broken.
void Turret::PowerupWeapons() {
  for (const auto& ref : weapons) {
    if (TurretWeapon* w = ref.Get()) {
      w->Powerup();
    }
  }
}

void Turret::PowerdownWeapons() {
  for (const auto& ref : weapons) {
    if (TurretWeapon* w = ref.Get()) {
      w->Powerdown();
    }
  }
}

void Turret::Broke() {
  for (const auto& ref : renderers) {
    if (engine::MeshRenderer* r = ref.Get()) {
      r->SetMaterial(deathMaterial.Get());
    }
  }
  SetEntityActive(smoke, true);
  SetEntityActive(canvas, false);
  isBroke = true;
  PlaySoundEffect(brokeSoundEffect);
}

void Turret::UnBroke() {
  for (size_t i = 0; i < renderers.size(); ++i) {
    engine::MeshRenderer* r = renderers[i].Get();
    if (!r) {
      continue;
    }
    engine::Material* look = initMaterial.Get();
    // `initMaterial`, when set, covers all parts alike; only without it does each part get back
    // its own material.
    if (!look && i < ownMaterials.size()) {
      look = ownMaterials[i].Get();
    }
    r->SetMaterial(look);
  }
  SetEntityActive(smoke, false);
  SetEntityActive(canvas, true);
  // Works out the maximum afresh and refills to it, so a repair also takes in bonuses gained since
  // the last call.
  SetHealth();
  isBroke = false;
}

void Turret::Flinch() {
  if (engine::Animator* a = animator.Get()) {
    a->SetTrigger("Flinch");
  }
}

void Turret::ShowRange() {
  SetEntityActive(range, true);
}

void Turret::HideRange() {
  SetEntityActive(range, false);
}

void Turret::ShowSpawnEffect() {
  SetEntityActive(spawn, true);
  // The effect ends by itself; callers need not hide it.
  CallLater(&Turret::HideSpawnEffect, SPAWN_EFFECT_SECONDS);
}

void Turret::HideSpawnEffect() {
  SetEntityActive(spawn, false);
}

}  // namespace game
