#include "game/turret/bullet_effect.h"

#include "game/core/limits.h"
#include "game/enemy/enemy.h"

namespace game {

void BulletEffect::DeclareFields(engine::FieldList& f) {
  f.Field("duration", duration).Range(0, MAX_EFFECT_SECONDS);
  f.Field("effect", effect);
}

void BulletEffect::OnCreate() {
  enemy = GetEntity().GetComponent<Enemy>();
}

void BulletEffect::Begin() {
  running_ = true;
  CallLater(&BulletEffect::StopEffect, duration);
  StartEffect();
}

void BulletEffect::OnActivate() {
  // Runs when the effect is enabled (and when its enemy is activated with it enabled, which
  // OnDeactivate below prevents).
  Begin();
}

void BulletEffect::OnDeactivate() {
  // An enemy that leaves for its pool while affected must not carry the effect (its slow, its
  // ticks, its pending end) into its next life; nor may an effect disabled from outside keep
  // ticking.
  if (running_) {
    CancelCalls(&BulletEffect::StopEffect);
    StopEffect();
  }
}

void BulletEffect::OnFrame() {
  const Enemy* target = enemy.Get();
  if (target && target->IsDead()) {
    CancelCalls(&BulletEffect::StopEffect);
    StopEffect();
  }
}

void BulletEffect::Refresh() {
  CancelCalls(&BulletEffect::StopEffect);
  Begin();
}

void BulletEffect::StartEffect() {
  if (engine::ParticleEffect* e = effect.Get()) {
    e->GetEntity().SetActive(true);
  }
}

void BulletEffect::StopEffect() {
  running_ = false;
  if (engine::ParticleEffect* e = effect.Get()) {
    e->GetEntity().SetActive(false);
  }
  SetEnabled(false);
}

void IceBulletEffect::StartEffect() {
  BulletEffect::StartEffect();
  if (Enemy* target = enemy.Get()) {
    target->SetSpeed(target->MoveSpeed() * SLOW_FACTOR);
  }
}

void IceBulletEffect::StopEffect() {
  if (Enemy* target = enemy.Get()) {
    target->SetSpeed(target->MoveSpeed());
  }
  BulletEffect::StopEffect();
}

void ElectricBulletEffect::DeclareFields(engine::FieldList& f) {
  BulletEffect::DeclareFields(f);
  f.Field("damage", damage);
}

void ElectricBulletEffect::StartEffect() {
  BulletEffect::StartEffect();
  CallRepeating(&ElectricBulletEffect::Electric, INTERVAL, INTERVAL);
}

void ElectricBulletEffect::StopEffect() {
  CancelCalls(&ElectricBulletEffect::Electric);
  BulletEffect::StopEffect();
}

void ElectricBulletEffect::Electric() {
  if (engine::ParticleEffect* e = effect.Get()) {
    e->Play();
  }
  if (Enemy* target = enemy.Get()) {
    target->TakeDamage(damage, false);
  }
}

}  // namespace game
