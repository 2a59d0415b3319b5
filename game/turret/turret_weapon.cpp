/*
 * Fires through a repeating call to ShootBullet and moves the barrel by the time since the last
 * shot. Attack schedules that call and StopAttack cancels it; the pending call itself is the
 * firing state that IsFiring reads. ShootBullet takes a bullet from the pool filled in OnFirstRun
 * and stamps prevAttackTime, which ModelUpdate reads each frame. Powerup and Powerdown both go
 * through ApplyPower, which works from the base period saved at first run.
 */
#include "game/turret/turret_weapon.h"

#include <string>

#include "engine/core/scene/world.h"
#include "engine/platform/log.h"
#include "game/core/game_manager.h"
#include "game/core/limits.h"
#include "game/sound/sound_manager.h"
#include "game/turret/turret.h"

namespace game {

// Halfway, at t = 0.2, s is 0.5 and the offset is -0.4 + 0.4 × 0.5 = -0.2.
engine::Curve TurretWeapon::DefaultRecoilCurve() {
  // Flat tangents at both keys give -0.4 + 0.4 × (3s² − 2s³), s = t / 0.4.
  return engine::Curve({{0.0f, -0.4f, 0.0f, 0.0f}, {0.4f, 0.0f, 0.0f, 0.0f}});
}

void TurretWeapon::DeclareFields(engine::FieldList& f) {
  f.Field("damage", damage);
  f.Field("damageMultiplier", damageMultiplier);
  f.Field("attackFrequency", attackFrequency).Range(MIN_ATTACK_SECONDS, MAX_ATTACK_SECONDS);
  f.Field("bulletSpeed", bulletSpeed);
  f.Field("bulletSize", bulletSize).Range(0, MAX_OBJECT_SIZE);
  f.Field("bulletPrefab", bulletPrefab).Copies(BULLET_POOL_SIZE);
  f.Field("lerpCurve", lerpCurve);
  f.Field("shootPoint", shootPoint);
  f.Field("model", model);
  f.Field("particle", particle);
  f.Field("specialParticle", specialParticle);
  f.Field("soundEffect", soundEffect);
}

void TurretWeapon::OnFirstRun() {
  if (const engine::Entity* prefab = bulletPrefab.Get()) {
    pool.Pool(*prefab, BULLET_POOL_SIZE);
  }
  prevAttackTime = GetWorld().Time().Now();
  // The base values are taken before a power change can alter them; Powerup and Powerdown compute
  // from initAttackFrequency.
  initDamage = damage;
  initAttackFrequency = attackFrequency;
  if (const engine::Entity* barrel = model.Get()) {
    initPos = barrel->GetTransform().LocalPosition();
  }
}

void TurretWeapon::OnFrame() {
  ModelUpdate();
}

void TurretWeapon::ScheduleFiring(float firstDelay) {
  CallRepeating(&TurretWeapon::ShootBullet, firstDelay, attackFrequency);
}

void TurretWeapon::Attack() {
  if (IsFiring()) {
    return;
  }
  // With a period of 1 s the first shot falls between 1.0 and 1.2 s from now, so weapons started
  // together do not fire in step.
  ScheduleFiring(attackFrequency + GetWorld().Random().Range(0.0f, FIRST_SHOT_JITTER));
}

void TurretWeapon::StopAttack() {
  CancelCalls(&TurretWeapon::ShootBullet);
}

void TurretWeapon::ShootBullet() {
  // With no bullet to be had from the pool the shot is dropped, yet the recoil, effects and sound
  // below still run.
  if (Bullet* b = pool.GetPooledComponent()) {
    const engine::Entity* muzzle = shootPoint.Get();
    const engine::Transform& from = muzzle ? muzzle->GetTransform() : GetTransform();
    b->GetTransform().SetPosition(from.Position());
    b->SetDamage(damage);
    b->SetShooter(GetEntity().GetComponentInAncestors<Turret>());
    b->SetSize(bulletSize);
    glm::vec3 direction = from.Forward();
    const float lengthSquared = glm::dot(direction, direction);
    // Only a vector longer than 1 is scaled down, so a zero direction is never divided by its
    // length.
    if (lengthSquared > 1.0f) {
      direction /= std::sqrt(lengthSquared);
    }
    b->SetVelocity(direction * bulletSpeed);
    // Activated last, once position, damage, shooter, size and velocity are set.
    b->GetEntity().SetActive(true);
  }
  prevAttackTime = GetWorld().Time().Now();
  if (engine::ParticleEffect* p = particle.Get()) {
    p->Play();
  }
  if (engine::ParticleEffect* p = specialParticle.Get()) {
    p->Play();
  }
  PlaySoundEffect(soundEffect);
}

void TurretWeapon::ModelUpdate() {
  engine::Entity* barrel = model.Get();
  if (!barrel) {
    return;
  }
  const float v = lerpCurve.Evaluate(GetWorld().Time().Now() - prevAttackTime);
  // Offset from the rest position, not the current one, so recoil does not add up over frames.
  barrel->GetTransform().SetLocalPosition(initPos + glm::vec3(0.0f, 0.0f, v));
}

void TurretWeapon::Powerup() {
  // Half of the base period, not of the current one: from 1 s, two calls in a row still give 0.5
  // s.
  ApplyPower(initAttackFrequency * 0.5f, "UP: ");
}

void TurretWeapon::Powerdown() {
  ApplyPower(initAttackFrequency, "DOWN: ");
}

void TurretWeapon::ApplyPower(float period, const char* logPrefix) {
  attackFrequency = period;
  engine::LogInfo(logPrefix + engine::NumberText(attackFrequency));
  const GameManager* manager = GameManager::instance.Get();
  // Otherwise the new period is only stored, and the next Attack schedules with it.
  if (IsFiring() && manager && manager->IsOnBattle()) {
    // StopAttack is virtual and may switch off more than the schedule; OnFiringRestarted lets a
    // subclass switch that on again.
    StopAttack();
    ScheduleFiring(0.0f);
    OnFiringRestarted();
  }
}

}  // namespace game
