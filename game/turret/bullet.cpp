/*
 * Runs a pooled bullet from activation to its return to the pool. OnActivate schedules
 * DestroyBullet as the end of a flight without a hit. A contact with an enemy deals the damage and
 * calls HitBullet, which cancels that end and sets didHit; OnFrame then waits for the hit effect
 * to finish. Both ways end in HideTrailAndDestroy, and OnDeactivate restores what the hit switched
 * off, ready for the next shot.
 */
#include "game/turret/bullet.h"

#include "engine/core/scene/world.h"
#include "game/core/limits.h"
#include "game/core/numbers.h"
#include "game/enemy/enemy.h"
#include "game/progression/relic_manager.h"
#include "game/turret/bullet_effect.h"
#include "game/turret/turret.h"
#include "game/turret/turret_bonuses.h"

namespace game {

void Bullet::SetShooter(Turret* turret) {
  shooter_ = turret;
}

namespace {

// Enables the effect (which starts it), or restarts it when it already runs.
void StartOrRefresh(BulletEffect& effect) {
  if (effect.IsEnabled()) {
    effect.Refresh();
  } else {
    effect.SetEnabled(true);
  }
}

}  // namespace

void Bullet::DeclareFields(engine::FieldList& f) {
  f.Field("liveTime", liveTime).Range(0, MAX_EFFECT_SECONDS);
  f.Field("model", model);
  f.Field("particle", particle);
  f.Field("bulletEffect", bulletEffect);
}

int32_t Bullet::CriticalChance() {
  // Each bonus is truncated by itself: 2.6 from the relic and 3.7 from the attribute give 2 + 3 +
  // 10 = 15, not 16.
  return TruncToInt(RelicValue(Relic::Knife)) + TruncToInt(CriticalAttributeValue()) +
         CRITICAL_PERCENT;
}

void Bullet::OnCreate() {
  engine::Entity& self = GetEntity();
  rb = self.GetComponent<engine::RigidBody>();
  col = self.GetComponent<engine::Collider>();
  trail = self.GetComponent<engine::TrailRenderer>();
  if (const engine::RigidBody* body = rb.Get()) {
    templateMass = body->mass;
  }
}

void Bullet::SetSize(float size) {
  if (engine::TrailRenderer* t = trail.Get()) {
    t->widthMultiplier = size;
  }
  // From the template's mass, so a reused bullet does not grow heavier with every shot.
  if (engine::RigidBody* body = rb.Get()) {
    body->SetMass(templateMass * size);
  }
}

void Bullet::SetVelocity(const glm::vec3& velocity) {
  if (engine::RigidBody* body = rb.Get()) {
    body->SetVelocity(velocity);
  }
}

void Bullet::OnActivate() {
  ShowTrail();
  CallLater(&Bullet::DestroyBullet, liveTime);
}

void Bullet::OnDeactivate() {
  // A bullet deactivated before its time would otherwise carry the old retirement into its next
  // flight and end it early.
  if (IsCallPending(&Bullet::DestroyBullet)) {
    CancelCalls(&Bullet::DestroyBullet);
  }
  ShowBullet();
  didHit = false;
}

void Bullet::DestroyBullet() {
  StartSequence(HideTrailAndDestroy());
}

engine::Sequence Bullet::HideTrailAndDestroy() {
  HideTrail();
  co_await engine::WaitFrame{};
  GetEntity().SetActive(false);
}

void Bullet::OnFrame() {
  if (!didHit) {
    return;
  }
  const engine::ParticleEffect* hitEffect = particle.Get();
  if (hitEffect && hitEffect->IsPlaying()) {
    return;
  }
  // Cleared first, because the sequence waits a frame before deactivating and OnFrame would start
  // a second one meanwhile.
  didHit = false;
  StartSequence(HideTrailAndDestroy());
}

void Bullet::OnContactBegin(const engine::Contact& contact) {
  // Only the first enemy counts: a further contact reported after the hit is ignored.
  if (didHit || !contact.other) {
    return;
  }
  Enemy* enemy = contact.other->GetComponent<Enemy>();
  if (!enemy) {
    return;
  }
  const int32_t r = GetWorld().Random().Range(0, 100);
  // The roll is 0 to 99, so a chance of 15 wins on 0 to 14, and 100 or more always wins.
  const bool critical = r < CriticalChance();
  enemy->TakeDamage(damage, critical);
  if (Turret* turret = shooter_.Get()) {
    // Credits double for a critical hit, widened to 64 bits before the doubling so that it cannot
    // overflow.
    turret->damageDealt += critical ? int64_t{damage} * 2 : int64_t{damage};
  }
  switch (bulletEffect) {
    case Effect::Electric:
      if (auto* electric = contact.other->GetComponent<ElectricBulletEffect>()) {
        // Each tick deals half the bullet's damage, rounded toward zero: 25 gives 12. It is set
        // before the start so that the ticks use this bullet's value.
        electric->damage = TruncToInt(static_cast<float>(damage) * 0.5f);
        StartOrRefresh(*electric);
      }
      break;
    case Effect::Ice:
      if (auto* ice = contact.other->GetComponent<IceBulletEffect>()) {
        StartOrRefresh(*ice);
      }
      break;
    case Effect::None:
      break;
  }
  HitBullet();
}

void Bullet::HitBullet() {
  // The flight's retirement could otherwise fall due during the hit effect and cut it short.
  CancelCalls(&Bullet::DestroyBullet);
  HideBullet();
  if (engine::ParticleEffect* hitEffect = particle.Get()) {
    hitEffect->Play();
  }
  didHit = true;
}

void Bullet::ShowBullet() {
  if (engine::Collider* c = col.Get()) {
    c->SetEnabled(true);
  }
  if (engine::Entity* m = model.Get()) {
    m->SetActive(true);
  }
}

void Bullet::HideBullet() {
  if (engine::Collider* c = col.Get()) {
    c->SetEnabled(false);
  }
  if (engine::RigidBody* body = rb.Get()) {
    body->SetVelocity(glm::vec3(0.0f));
  }
  if (engine::Entity* m = model.Get()) {
    m->SetActive(false);
  }
}

void Bullet::ShowTrail() {
  if (engine::TrailRenderer* t = trail.Get()) {
    t->SetEnabled(true);
  }
}

void Bullet::HideTrail() {
  if (engine::TrailRenderer* t = trail.Get()) {
    t->SetEnabled(false);
  }
}

}  // namespace game
