/*
 * Runs an enemy's life from activation until it is ready for the next one. Activation refills
 * health and rolls the drops; after that OnFrame drives the enemy: FindTurret picks a target,
 * MoveToTurret checks it, and Move walks until `arrived` is set, then starts the repeating Attack.
 * These steps share `targetTurret`, `arrived` and `isMoving`, so code that drops the target must
 * also clear `arrived`. TakeDamage leads to Die, which pays the drops and hides the enemy but
 * leaves its object active for the death effect. Once that effect stops, OnFrame deactivates the
 * object and Reset clears the state.
 */
#include "game/enemy/enemy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/object/rotation.h"
#include "engine/core/scene/world.h"
#include "engine/store/store.h"
#include "game/battle/battle_manager.h"
#include "game/core/amount_text.h"
#include "game/core/constant.h"
#include "game/core/currency.h"
#include "game/core/limits.h"
#include "game/core/main_screen.h"
#include "game/core/numbers.h"
#include "game/enemy/drop_values.h"
#include "game/enemy/enemy_manager.h"
#include "game/enemy/item.h"
#include "game/sound/sound_manager.h"
#include "game/turret/turning.h"
#include "game/turret/turret.h"

namespace game {

namespace {

// 2^31: farther than any turret on the field can be.
constexpr float NO_TURRET_DISTANCE = 2147483648.0f;

}  // namespace

void Enemy::DeclareFields(engine::FieldList& f) {
  f.Field("health", health);
  f.Field("damage", damage);
  f.Field("attackFrequency", attackFrequency).Range(MIN_ATTACK_SECONDS, MAX_ATTACK_SECONDS);
  f.Field("canPull", canPull);
  f.Field("moveSpeed", moveSpeed);
  f.Field("rotateSpeed", rotateSpeed);
  f.Field("accuracy", accuracy);
  f.Field("runs", runs);
  f.Field("canvas", canvas);
  f.Field("hpSlider", hpSlider);
  f.Field("damageTextHolder", damageTextHolder);
  // The copy count comes from the same virtual that Pool() uses, so a subclass overriding it
  // declares the number it then makes.
  f.Field("damageText", damageText).Copies(DamageTextPoolSize());
  f.Field("criticalDamageText", criticalDamageText).Copies(DamageTextPoolSize());
  f.Field("deathParticle", deathParticle);
}

void Enemy::OnCreate() {
  engine::Entity& self = GetEntity();
  rb = self.GetComponent<engine::RigidBody>();
  col = self.GetComponent<engine::Collider>();
  animator = self.GetComponent<engine::Animator>();
  if (!animator) {
    animator = self.GetComponentInSubtree<engine::Animator>(true);
  }
  renderers.clear();
  for (engine::MeshRenderer* r : self.GetComponentsInSubtree<engine::MeshRenderer>(true)) {
    renderers.emplace_back(r);
  }
  damagePool = {};
  criticalDamagePool = {};
}

void Enemy::OnFirstRun() {
  Pool();
}

void Enemy::OnActivate() {
  // `health` and `moveSpeed` must be set before activation: both are copied here, and a later rise
  // of `health` would not refill `currentHealth`.
  SetHealth(health);
  currentSpeed = moveSpeed;
  SetItems();
}

void Enemy::OnDeactivate() {
  Reset();
}

void Enemy::FaceCamera() {
  engine::Entity* bar = canvas.Get();
  if (!bar) {
    return;
  }
  engine::Camera* camera = primaryCamera_.Get();
  if (!camera || !camera->IsActiveAndEnabled()) {
    camera = engine::Camera::Primary(GetWorld());
    primaryCamera_ = camera;
  }
  if (camera) {
    // Copying the camera's rotation, rather than aiming the bar at the camera's position, keeps it
    // parallel to the screen wherever the enemy stands.
    bar->GetTransform().SetRotation(camera->GetTransform().Rotation());
  }
}

void Enemy::OnFrame() {
  FaceCamera();
  // Tested before the pull, so an enemy killed while being pulled still leaves play. With no death
  // effect it is deactivated at the first frame after death.
  if (isDead) {
    engine::ParticleEffect* effect = deathParticle.Get();
    if (!effect || effect->IsStopped()) {
      GetEntity().SetActive(false);
    }
    return;
  }
  if (isPulling) {
    if (IsAttacking()) {
      StopAttack();
    }
    return;
  }
  FindTurret();
  MoveToTurret();
}

void Enemy::Pool() {
  PoolDamageTexts(DamageTextPoolSize());
}

void Enemy::PoolDamageTexts(int count) {
  engine::Entity* holder = damageTextHolder.Get();
  if (!holder) {
    return;
  }
  if (engine::Text* label = damageText.Get()) {
    damagePool.Pool(label->GetEntity(), count, holder);
  }
  if (engine::Text* label = criticalDamageText.Get()) {
    criticalDamagePool.Pool(label->GetEntity(), count, holder);
  }
}

std::vector<Turret*> Enemy::UnbrokenTurrets() const {
  std::vector<Turret*> out;
  for (engine::Entity* e : GetWorld().FindWithTag("Player")) {
    Turret* turret = e->GetComponent<Turret>();
    if (turret && !turret->IsBroke()) {
      out.push_back(turret);
    }
  }
  return out;
}

void Enemy::FindTurret() {
  if (targetTurret) {
    return;
  }
  const glm::vec3 here = GetTransform().Position();
  float best = NO_TURRET_DISTANCE;
  GetWorld().ForEachWithTag("Player", [&](engine::Entity& e) {
    Turret* turret = e.GetComponent<Turret>();
    if (!turret || turret->IsBroke()) {
      return;
    }
    const float d = SquaredDistance(e.GetTransform().Position(), here);
    // Both sides are squared distances, which order turrets just as real ones do without a square
    // root. The starting value of 2^31 therefore stands for about 46,340 units. On a tie the
    // turret found first stays the target.
    if (d < best) {
      best = d;
      targetTurret = turret;
      arrived = false;
    }
  });
  // Reached only when the enemy had no target on entry. Clearing `isMoving` makes the next
  // StepForward switch the animation on again, and with no turret left the enemy stands still
  // instead of walking on the spot.
  if (isMoving) {
    Stop();
  }
}

void Enemy::MoveToTurret() {
  Turret* target = targetTurret.Get();
  if (!target) {
    return;
  }
  if (target->IsBroke()) {
    // The next target is not chosen here: the empty reference lets FindTurret pick one on the
    // following frame.
    targetTurret.Reset();
    arrived = false;
    StopAttack();
    return;
  }
  Move(target->GetTransform().Position());
}

void Enemy::Attack() {
  Turret* target = targetTurret.Get();
  // A schedule left without a reached target (the turret was destroyed, say) has nothing
  // to hit; it is dropped so it cannot strike whatever comes next.
  if (!target || !arrived) {
    StopAttack();
    return;
  }
  if (engine::Animator* a = animator.Get()) {
    a->SetTrigger("Attack");
  }
  // The damage lands as the timed call fires, together with the trigger, and does not wait for any
  // point in the animation.
  target->TakeDamage(damage);
}

void Enemy::Move(const glm::vec3& position) {
  Turret* target = targetTurret.Get();
  if (arrived) {
    if (!target || target->IsBroke()) {
      targetTurret.Reset();
      arrived = false;
      StopAttack();
      return;
    }
    // Move is called on every frame spent at the turret, so only the first call may start the
    // schedule; restarting it each time would keep pushing the first hit back.
    if (!IsAttacking()) {
      Stop();
      StartAttack();
    }
    return;
  }

  TurnToward(target ? target->GetTransform().Position() : position);
  // The step follows the facing just set, not the straight line to the target, so an enemy that
  // still has to turn walks a curve. Arrival is measured after the step and against a squared
  // distance: an `accuracy` of 0.01 means within 0.1 units.
  StepForward();
  if (SquaredDistance(position, GetTransform().Position()) <= accuracy) {
    arrived = true;
  }
}

void Enemy::TurnToward(const glm::vec3& point) {
  engine::Transform& t = GetTransform();
  const float dt = GetWorld().Time().DeltaTime();
  const glm::quat desired = engine::LookRotation(point - t.Position());
  // At 360 degrees per second and a frame of 1/60 second, the turn is at most 6 degrees.
  t.SetRotation(TurnYawToward(t.Rotation(), desired, rotateSpeed * dt));
}

void Enemy::StepForward() {
  engine::Transform& t = GetTransform();
  const float dt = GetWorld().Time().DeltaTime();
  t.SetPosition(t.Position() + t.Forward() * (currentSpeed * dt));
  // The animation is switched on only when movement begins, not on each step; Stop clears the flag
  // for the next start.
  if (!isMoving) {
    isMoving = true;
    if (runs) {
      Run();
    } else {
      Walk();
    }
  }
}

void Enemy::StartAttack() {
  CallRepeating(&Enemy::Attack, attackFrequency, attackFrequency);
}

void Enemy::TakeDamage(int32_t amount, bool isCritical) {
  // A pooled enemy is out of play: a late tick of an effect must not kill it there.
  if (!GetEntity().IsActive()) {
    return;
  }
  const int32_t applied = isCritical ? WrappingDouble(amount) : amount;
  ShowDamageNumber(isCritical ? criticalDamagePool : damagePool, applied);
  // A critical hit of 30 on an enemy with 100 of 100 health applies 60, leaving 40 and a bar at
  // 0.4.
  SetHealth(WrappingSub(currentHealth, applied));
  if (currentHealth <= 0) {
    Die();
  } else {
    PlaySoundCue(SoundCue::Hit);
  }
}

void Enemy::ShowDamageNumber(ObjectPool<engine::Text>& pool, int64_t amount) {
  engine::Text* label = pool.GetPooledComponent();
  if (!label) {
    return;
  }
  label->SetText(FormatAmount(amount));
  label->GetEntity().SetActive(true);
}

void Enemy::SetHealth(int32_t hp) {
  currentHealth = std::min(hp, health);
  if (engine::Slider* bar = hpSlider.Get()) {
    // A maximum of zero would divide by zero, so the bar is simply shown empty.
    bar->SetValue(health != 0 ? static_cast<float>(currentHealth) / static_cast<float>(health)
                              : 0.0f);
  }
}

void Enemy::Walk() {
  if (engine::Animator* a = animator.Get()) {
    a->SetBool("Walk", true);
  }
  if (engine::RigidBody* body = rb.Get()) {
    body->WakeUp();
  }
}

void Enemy::Run() {
  if (engine::Animator* a = animator.Get()) {
    a->SetBool("Run", true);
  }
  if (engine::RigidBody* body = rb.Get()) {
    body->WakeUp();
  }
}

void Enemy::Stop() {
  if (engine::Animator* a = animator.Get()) {
    a->SetBool("Walk", false);
    a->SetBool("Run", false);
  }
  isMoving = false;
  if (engine::RigidBody* body = rb.Get()) {
    body->Sleep();
  }
}

void Enemy::StopAttack() {
  CancelCalls(&Enemy::Attack);
}

void Enemy::Pull() {
  isPulling = true;
  // OnFrame skips both targeting and walking while `isPulling` is set. With the target gone, the
  // first frame after StopPull chooses the nearest turret from wherever the pull left the enemy.
  targetTurret.Reset();
  arrived = false;
  StopAttack();
}

void Enemy::StopPull() {
  isPulling = false;
}

void Enemy::Die() {
  // The object stays active while the death effect plays, so late hits still reach this method.
  // Without the check each of them would pay the drops and lower the battle's enemy count again.
  if (isDead) {
    return;
  }
  isDead = true;
  PlaySoundCue(SoundCue::Kill);
  StopAttack();
  if (engine::ParticleEffect* effect = deathParticle.Get()) {
    effect->GetEntity().SetActive(true);
  }
  SplashItems();
  HideEnemy();
  if (BattleManager* battle = BattleManager::instance.Get()) {
    // The battle counts the death at once, before the effect ends and the object becomes inactive.
    battle->currentEnemyCount -= 1;
    battle->kills += 1;
  }
}

void Enemy::ShowEnemy() {
  for (const auto& r : renderers) {
    if (r) {
      r->SetEnabled(true);
    }
  }
  if (col) {
    col->SetEnabled(true);
  }
  if (canvas) {
    canvas->SetActive(true);
  }
}

void Enemy::HideEnemy() {
  for (const auto& r : renderers) {
    if (r) {
      r->SetEnabled(false);
    }
  }
  if (col) {
    col->SetEnabled(false);
  }
  if (canvas) {
    canvas->SetActive(false);
  }
}

void Enemy::SetItems() {
  engine::Random& random = GetWorld().Random();
  const engine::Store& store = engine::Store::Current();
  const int32_t level = store.GetInt(Constant::PlayerLevelData);
  const int32_t stage = store.GetInt(Constant::NormalStageData);

  // A stored level near the 32-bit limit must not overflow the range's upper end.
  const int32_t levelTop = static_cast<int32_t>(
      std::min<int64_t>(int64_t{level} + 10, std::numeric_limits<int32_t>::max()));
  // The upper end is exclusive: level 5 gives 5 to 14 pickups.
  coinCount = random.Range(level, levelTop);
  const float factor = Turret::PercentMultiplier(GoldIncrementPercent() + AncientCoinPercent());
  const int32_t base = CoinBaseValue(stage);
  // At stage 446 the base is 3005 and the top 3606, so each coin is worth 3005 to 3605 before the
  // bonus factor. At stage 0 the range is just 10 or 11.
  const int32_t top = TruncToInt(static_cast<float>(base) * 1.2f);
  int64_t amount = coinAmount;
  for (int32_t i = 0; i < coinCount && amount < MAX_ITEM_COUNT; ++i) {
    const int32_t r = random.Range(base, top);
    amount += TruncToInt(static_cast<float>(r) * factor);
  }
  // Every credit stops at the ceiling, so a larger drop could never be paid out anyway.
  coinAmount = static_cast<int32_t>(std::clamp<int64_t>(amount, 0, MAX_ITEM_COUNT));

  const int32_t draw = random.Range(0, 100);
  const int32_t threshold = TruncToInt(TreasureChestValue()) + 20;
  // The draw is 0 to 99, so without the relic the threshold of 20 is met by 0 to 19. One or two
  // gems follow, each worth 1 to 3, for a total of 1 to 6.
  if (draw < threshold) {
    gemCount = random.Range(1, 3);
    for (int32_t i = 0; i < gemCount; ++i) {
      gemAmount += random.Range(1, 4);
    }
  }
}

void Enemy::SplashItems() {
  // The payment comes before the pickups and does not depend on them: with no manager, or with its
  // pools used up, the player still receives the full amounts.
  Credit(Currency::Coin, coinAmount);
  Credit(Currency::Gem, gemAmount);
  // Heard for what was won, not for the pickups thrown for show.
  if (coinAmount > 0) {
    PlaySoundCue(SoundCue::Coin);
  }
  if (gemAmount > 0) {
    PlaySoundCue(SoundCue::Gem);
  }
  if (MainScreen* ui = MainScreen::Current()) {
    ui->UpdateCoinText();
    ui->UpdateGemText();
  }
  EnemyManager* manager = EnemyManager::instance.Get();
  if (!manager) {
    return;
  }
  const glm::vec3 here = GetTransform().Position();
  auto throwFrom = [&here](ObjectPool<Item>& pool, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      Item* item = pool.GetPooledComponent();
      if (!item) {
        return;  // every pickup is flying: the rest are not shown
      }
      item->GetTransform().SetPosition(here);
      item->GetEntity().SetActive(true);
    }
  };
  throwFrom(manager->coinPool, coinCount);
  throwFrom(manager->gemPool, gemCount);
}

void Enemy::Reset() {
  // Ends this life's attack schedule: a pooled enemy keeps its timed calls, and one left
  // running would strike from the next life before that life has reached any turret.
  StopAttack();
  isDead = false;
  isMoving = false;
  arrived = false;
  isPulling = false;
  targetTurret.Reset();
  // SetItems adds to the amounts already stored, so they must be zero before the next activation
  // or this life's drops would be paid again.
  gemCount = 0;
  gemAmount = 0;
  coinCount = 0;
  coinAmount = 0;
  if (engine::Animator* a = animator.Get()) {
    a->SetBool("Walk", false);
    a->SetBool("Run", false);
  }
  // Undoes HideEnemy, which switched off the renderers, the collider and the canvas at death.
  ShowEnemy();
  if (engine::ParticleEffect* effect = deathParticle.Get()) {
    effect->GetEntity().SetActive(false);
  }
}

}  // namespace game
