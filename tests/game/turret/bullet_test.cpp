/*
 * Follows bullets from the shot to their return to the pool, and their damage and lasting effects
 * on the enemies they hit. Tests of flight, mass and life time fire through a weapon and let
 * physics run. Tests of damage, criticals and effects hand a loose bullet its contact directly, so
 * the hit happens at a known moment. Enemies record each hit with its damage, time and critical
 * flag, and most checks read that list. Time moves in whole frames, so timed checks leave some
 * slack around frame edges.
 */
#include <vector>

#include "engine/platform/random.h"
#include "turret_fixture.h"

namespace game {
namespace {

class BulletTest : public TurretFixture {
 protected:
  // A weapon at the origin firing along +Z with its own pool of `bulletTemplate`.
  TurretWeapon* MakeGun(engine::Entity* bulletTemplate, float bulletSize = 1.0f) {
    TurretWeapon* gun = AddWeapon(world.CreateEntity("Holder"), 1.0f, bulletTemplate);
    gun->bulletSize = bulletSize;
    gun->bulletSpeed = 20.0f;
    gun->damage = 7;
    return gun;
  }

  // Hits `enemy` with `bullet` as a contact would.
  static void Touch(Bullet* bullet, Enemy* enemy) {
    // Only the other entity is filled in, and only the bullet is told of the contact. The damage
    // is dealt during this call, with no physics step.
    engine::Contact contact;
    contact.other = &enemy->GetEntity();
    engine::DispatchContactBegin(*bullet, contact);
  }

  // An active bullet carrying `damage` and `effect`, for contacts made by hand.
  Bullet* LooseBullet(Bullet::Effect effect, int32_t damage = 7) {
    // A life time of 100 s outlasts the tests, so such a bullet never times out in the middle of
    // one.
    engine::Entity* t = MakeBulletTemplate(1.0f, effect, 100.0f);
    // Starts 50 units up, far from the enemies near the origin, so physics adds no contact of its
    // own to the one made by hand.
    Bullet* bullet = world.Instantiate(*t->GetComponent<Bullet>(), glm::vec3(0.0f, 50.0f, 0.0f),
                                       glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    bullet->SetDamage(damage);
    return bullet;
  }

  // Hits `enemy` with a fresh bullet of that effect.
  void HitWith(Bullet::Effect effect, Enemy* enemy, int32_t damage = 7) {
    // Takes a new bullet each time, because a bullet counts only its first contact.
    Touch(LooseBullet(effect, damage), enemy);
  }

  // Picks ticks out by their damage alone, so the tick damage must differ from that of a direct
  // hit, as 3 does from 7.
  static std::vector<float> TickTimes(const StandingEnemy* enemy, int32_t tickDamage) {
    std::vector<float> times;
    for (const auto& hit : enemy->hits) {
      if (hit.damage == tickDamage) {
        times.push_back(hit.time);
      }
    }
    return times;
  }
};

TEST_F(BulletTest, RetiresAfterItsLifeTimePlusOneFrame) {
  TurretWeapon* gun = MakeGun(MakeBulletTemplate(1.0f, Bullet::Effect::None, 1.0f));
  StepFrames(1);
  // Looks at the bullet the next shot will use without taking it out of the pool.
  Bullet* bullet = gun->pool.GetPooledComponent();
  ASSERT_NE(bullet, nullptr);
  const float shot = Now();
  gun->ShootBullet();
  ASSERT_TRUE(bullet->GetEntity().IsActive());
  EXPECT_TRUE(bullet->trail->IsEnabled());
  EXPECT_EQ(bullet->Damage(), 7);
  // Stops at the last frame that ends before the life time is over. The 1e-4 absorbs rounding in
  // the summed frame times, which could otherwise add a frame.
  while (Now() + FRAME < shot + 1.0f - 1e-4f) {
    StepFrames(1);
  }
  EXPECT_TRUE(bullet->GetEntity().IsActive());
  EXPECT_TRUE(bullet->trail->IsEnabled());
  StepFrames(1);  // the time-out: trail off, still there
  EXPECT_TRUE(bullet->GetEntity().IsActive());
  EXPECT_FALSE(bullet->trail->IsEnabled());
  StepFrames(1);  // one frame later: back in the pool
  EXPECT_FALSE(bullet->GetEntity().IsActive());
  EXPECT_EQ(gun->pool.GetPooledComponent(), bullet);
  // Flew along +Z at 20 units a second until it retired.
  EXPECT_GT(bullet->GetTransform().Position().z, 15.0f);
}

TEST_F(BulletTest, MassComesFromTheTemplateAtEveryShot) {
  TurretWeapon* gun = MakeGun(MakeBulletTemplate(2.0f, Bullet::Effect::None, 0.1f), 1.5f);
  StepFrames(1);
  Bullet* bullet = gun->pool.GetPooledComponent();
  for (int use = 0; use < 3; ++use) {
    ASSERT_EQ(gun->pool.GetPooledComponent(), bullet);
    gun->ShootBullet();
    // Template mass 2.0 times size 1.5. Scaling the bullet's own mass instead would give 4.5 on
    // the second use and 6.75 on the third.
    EXPECT_FLOAT_EQ(bullet->rb->mass, 3.0f) << "use " << use;
    EXPECT_FLOAT_EQ(bullet->trail->widthMultiplier, 1.5f);
    // Longer than the 0.1 s life time plus its extra frame, so the same bullet is ready for the
    // next round.
    StepSeconds(0.2f);
    ASSERT_FALSE(bullet->GetEntity().IsActive());
  }
}

TEST_F(BulletTest, FlyingBulletHitsOnlyTheFirstEnemyAndRetiresAfterItsEffect) {
  // The life time of 5 s is longer than the test runs, so retiring here can only follow from the
  // hit.
  engine::Entity* t = MakeBulletTemplate(1.0f, Bullet::Effect::None, 5.0f);
  engine::Entity* spark = world.CreateTemplate("Spark", t);
  auto* sparkEffect = spark->AddComponent<engine::ParticleEffect>();
  // The effect must wait for the hit instead of starting when the bullet becomes active.
  sparkEffect->playOnActivate = false;
  sparkEffect->duration = 0.3f;
  sparkEffect->lifetime = 0.3f;
  t->GetComponent<Bullet>()->particle = sparkEffect;
  TurretWeapon* gun = MakeGun(t);
  StandingEnemy* first = MakeEnemy(glm::vec3(0.0f, 0.0f, 3.0f));
  // Stands 0.7 behind the first enemy on the same line, where a bullet that stayed solid after its
  // hit could reach it.
  StandingEnemy* second = MakeEnemy(glm::vec3(0.0f, 0.0f, 3.7f));
  StepFrames(1);
  Bullet* bullet = gun->pool.GetPooledComponent();
  gun->ShootBullet();
  for (int frame = 0; frame < 30 && first->hits.empty(); ++frame) {
    StepFrames(1);
  }
  ASSERT_EQ(first->hits.size(), 1u);
  EXPECT_TRUE(bullet->DidHit());
  EXPECT_FALSE(bullet->col->IsEnabled());
  EXPECT_EQ(first->hits[0].damage, 7);
  EXPECT_TRUE(second->hits.empty());
  Touch(bullet, second);  // a later contact while the hit effect plays is ignored
  EXPECT_TRUE(second->hits.empty());
  StepSeconds(1.0f);
  EXPECT_TRUE(second->hits.empty());
  EXPECT_FALSE(bullet->GetEntity().IsActive());
  // Back in the pool solid again, ready for the next shot.
  EXPECT_TRUE(bullet->col->IsEnabled());
  EXPECT_FALSE(bullet->DidHit());
}

TEST_F(BulletTest, CriticalChanceAddsTruncatedBonuses) {
  EXPECT_EQ(Bullet::CriticalChance(), 10);  // no attribute or relic manager
  MakeBonusManagers();
  EXPECT_EQ(Bullet::CriticalChance(), 10);
  SetValue(attributes->turretCriticalLevel.Get(), 5.9f);
  SetValue(RelicLevel(Relic::Knife), 2.5f);
  // Each bonus is truncated before adding: 10 + 5 + 2 = 17. Truncating the sum 10 + 5.9 + 2.5 =
  // 18.4 would give 18.
  EXPECT_EQ(Bullet::CriticalChance(), 17);
}

TEST_F(BulletTest, HitIsCriticalWhenTheDrawIsBelowTheChance) {
  MakeBonusManagers();
  SetValue(attributes->turretCriticalLevel.Get(), 5.9f);
  SetValue(RelicLevel(Relic::Knife), 2.5f);
  StandingEnemy* enemy = MakeEnemy(glm::vec3(0.0f, 0.0f, 3.0f), 1000000);
  StepFrames(1);
  constexpr uint64_t SEED = 77;
  // Both generators start from the same seed and must stay in step, so a hit may take exactly one
  // draw from the world's. One more draw anywhere in the hit would shift the later results.
  world.Random().Seed(SEED);
  engine::Random mirror(SEED);
  int criticals = 0;
  for (int i = 0; i < 300; ++i) {
    HitWith(Bullet::Effect::None, enemy, 1);
    const bool expected = mirror.Range(0, 100) < 17;
    // An assert rather than an expect, because after one mismatch the remaining comparisons would
    // tell little.
    ASSERT_EQ(enemy->hits.back().critical, expected) << "hit " << i;
    criticals += expected ? 1 : 0;
  }
  // At 17 percent about 51 of the 300 hits are critical. The wide bounds only rule out a run with
  // hardly any or far too many.
  EXPECT_GT(criticals, 20);
  EXPECT_LT(criticals, 90);
}

TEST_F(BulletTest, EveryHitIsCreditedToTheTurretThatFiredIt) {
  Turret* shooter = MakeTurret(glm::vec3(0.0f), 100, 5.0f);
  StandingEnemy* enemy = MakeEnemy(glm::vec3(0.0f, 0.0f, 3.0f), 1000000);
  StepFrames(1);
  for (int i = 0; i < 60; ++i) {
    Bullet* bullet = LooseBullet(Bullet::Effect::None, 5);
    bullet->SetShooter(shooter);
    Touch(bullet, enemy);
  }
  // Made last on purpose: the sum below leaves out the final entry of the hit list, which is this
  // one.
  HitWith(Bullet::Effect::None, enemy, 5);  // a bullet fired by no turret credits nobody
  int64_t dealt = 0;
  for (size_t i = 0; i + 1 < enemy->hits.size(); ++i) {
    dealt += enemy->hits[i].critical ? 10 : 5;
  }
  EXPECT_EQ(shooter->damageDealt, dealt) << "criticals count double";
}

TEST_F(BulletTest, IceSlowsOnceAndRefreshRestartsTheDuration) {
  StandingEnemy* enemy = MakeEnemy(glm::vec3(0.0f, 0.0f, 3.0f), 1000, 2.0f, 3.0f);
  auto* ice = enemy->GetEntity().GetComponent<IceBulletEffect>();
  StepFrames(1);
  HitWith(Bullet::Effect::Ice, enemy);
  EXPECT_TRUE(ice->IsEnabled());
  EXPECT_FLOAT_EQ(enemy->currentSpeed, 2.0f * 0.35f);
  StepSeconds(2.0f);
  HitWith(Bullet::Effect::Ice, enemy);
  EXPECT_FLOAT_EQ(enemy->currentSpeed, 2.0f * 0.35f);  // not 0.35 squared
  // Without the refresh the 3 s slow would have ended by now, so the speed shows that the second
  // hit restarted it.
  StepSeconds(2.5f);  // 4.5 s after the first hit, 2.5 s after the refresh
  EXPECT_TRUE(ice->IsEnabled());
  EXPECT_FLOAT_EQ(enemy->currentSpeed, 0.7f);
  // 2.5 + 0.6 = 3.1 s after the refresh, just past the duration of 3 s.
  StepSeconds(0.6f);
  EXPECT_FALSE(ice->IsEnabled());
  EXPECT_FLOAT_EQ(enemy->currentSpeed, 2.0f);
}

TEST_F(BulletTest, EffectsEndWhenTheEnemyDies) {
  StandingEnemy* enemy = MakeEnemy(glm::vec3(0.0f, 0.0f, 3.0f), 20, 2.0f, 3.0f);
  // A death effect keeps the dead enemy active for a while.
  engine::Entity* death = world.CreateEntity("Death", &enemy->GetEntity());
  auto* burst = death->AddComponent<engine::ParticleEffect>();
  burst->duration = 1.0f;
  burst->lifetime = 1.0f;
  // Switched off until the death, so that the burst plays then and not from the start.
  death->SetActive(false);
  enemy->deathParticle = burst;
  StepFrames(1);
  HitWith(Bullet::Effect::Ice, enemy, 5);
  HitWith(Bullet::Effect::Electric, enemy, 5);
  ASSERT_FLOAT_EQ(enemy->currentSpeed, 0.7f);
  HitWith(Bullet::Effect::None, enemy, 50);
  ASSERT_TRUE(enemy->IsDead());
  StepFrames(1);
  // The enemy is still active, so the effects must have ended because of the death and not because
  // the entity was switched off.
  ASSERT_TRUE(enemy->GetEntity().IsActive());
  EXPECT_FALSE(enemy->GetEntity().GetComponent<IceBulletEffect>()->IsEnabled());
  EXPECT_FALSE(enemy->GetEntity().GetComponent<ElectricBulletEffect>()->IsEnabled());
  EXPECT_FLOAT_EQ(enemy->currentSpeed, 2.0f);
  const size_t hits = enemy->hits.size();
  // Twice the 0.5 s between ticks, so a series that went on would show up in the hit count.
  StepSeconds(1.0f);
  EXPECT_EQ(enemy->hits.size(), hits);  // no electric tick after death
}

TEST_F(BulletTest, ElectricTicksHalfTheDamageInOneSeriesPerHit) {
  // A duration of 1.1 s leaves room for two ticks per hit, at 0.5 and 1.0 s.
  StandingEnemy* enemy = MakeEnemy(glm::vec3(0.0f, 0.0f, 3.0f), 100000, 2.0f, 1.1f);
  auto* electric = enemy->GetEntity().GetComponent<ElectricBulletEffect>();
  StepFrames(1);
  const float first = Now();
  HitWith(Bullet::Effect::Electric, enemy, 7);
  EXPECT_EQ(electric->damage, 3);  // trunc(7 × 0.5)
  StepSeconds(0.2f);
  const float second = Now();
  HitWith(Bullet::Effect::Electric, enemy, 7);
  StepSeconds(2.0f);
  EXPECT_FALSE(electric->IsEnabled());
  // Series of the first hit at +0.5 and +1.0, of the second at +0.5 and +1.0 after it; both
  // end 1.1 s after the refresh.
  const std::vector<float> ticks = TickTimes(enemy, 3);
  // With the second hit 0.2 s after the first, the ticks fall at about 0.5, 0.7, 1.0 and 1.2 s.
  // The effect ends at about 1.3 s, before the first series could tick again at 1.5 s.
  const std::vector<float> expected = {first + 0.5f, second + 0.5f, first + 1.0f, second + 1.0f};
  ASSERT_EQ(ticks.size(), expected.size());
  for (size_t i = 0; i < ticks.size(); ++i) {
    // Ticks can only land on frames, so each may be off by up to a frame and a half.
    EXPECT_NEAR(ticks[i], expected[i], 1.5f * FRAME) << i;
  }
  for (const auto& hit : enemy->hits) {
    // Ticks never roll for a critical; only direct hits can have the flag.
    EXPECT_FALSE(hit.critical && hit.damage == 3);
  }
}

TEST_F(BulletTest, EnemyBackInItsPoolCarriesNoEffect) {
  StandingEnemy* enemy = MakeEnemy(glm::vec3(0.0f, 0.0f, 3.0f), 1000, 2.0f, 3.0f);
  StepFrames(1);
  HitWith(Bullet::Effect::Ice, enemy);
  HitWith(Bullet::Effect::Electric, enemy);
  enemy->GetEntity().SetActive(false);  // a battle ends with the enemy alive
  // Far less than the 3 s duration, so the effects cannot simply have run out: switching the enemy
  // off has to end them.
  StepSeconds(0.5f);
  enemy->GetEntity().SetActive(true);
  StepFrames(1);
  EXPECT_FALSE(enemy->GetEntity().GetComponent<IceBulletEffect>()->IsEnabled());
  EXPECT_FALSE(enemy->GetEntity().GetComponent<ElectricBulletEffect>()->IsEnabled());
  // The full speed has to be restored too, or a reused enemy would walk slowly with no effect left
  // to undo it.
  EXPECT_FLOAT_EQ(enemy->currentSpeed, 2.0f);
  const size_t hits = enemy->hits.size();
  StepSeconds(1.0f);
  EXPECT_EQ(enemy->hits.size(), hits);
}

}  // namespace
}  // namespace game
