/*
 * Drives Enemy through a stepped battle world and checks target choice, walking, turning, attack
 * timing, pooling, damage numbers and drops. The fixture builds one EnemyManager on the first
 * MakeEnemy call, and later spawns in the same test draw from its pool at index 0. Drops are
 * rolled when an enemy becomes active, from the stored player level and stage, so a test writes
 * those to the store before it spawns. Behaviour such as seeking, arriving and attacking needs
 * frames of 1/60 s, while damage, death, pulling and deactivation take effect inside the call.
 */
#include "game/enemy/enemy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_scene.h"
#include "engine/core/object/rotation.h"
#include "game/core/amount_text.h"
#include "game/progression/attribute_manager.h"
#include "game/progression/level_handler.h"
#include "game/progression/relic_manager.h"

namespace game::testing {
namespace {

// Starts each test at player level 1 and stage 1, where an enemy drops 1 to 10 coins worth 16 to
// 18 each. A test that needs other drops overwrites these keys before its spawn.
class EnemyTest : public BattleScene {
 protected:
  void SetUp() override {
    Store().SetInt(Constant::PlayerLevelData, 1);
    Store().SetInt(Constant::NormalStageData, 1);
  }

  // One kind, as the pools make it; `kind` sets the looks and movement.
  Enemy* MakeEnemy(const glm::vec3& position, EnemyKind kind = {}) {
    // Only the first call in a test uses `kind`; later ones spawn from the manager that already
    // exists. A second call with another health or speed would still give an enemy of the first
    // kind.
    if (!manager) {
      manager = AddEnemyManager({kind});
    }
    return Spawn(*manager, 0, position);
  }

  // Steps one frame at a time until `done` holds; the number of frames it took, or -1.
  template <class F>
  int StepUntil(F done, int maxFrames = 2000) {
    // The check comes after the step, so a condition that already holds still costs one frame and
    // gives 1, never 0.
    for (int i = 1; i <= maxFrames; ++i) {
      StepFrames(1);
      if (done()) {
        return i;
      }
    }
    return -1;
  }

  // A level handler whose Value is `value` at any level.
  template <class T = LevelHandler>
  T* FixedValue(float value) {
    engine::Entity* e = world.CreateEntity("Level");
    auto* level = e->AddComponent<T>();
    // Equal ends make the value flat, so the result does not depend on which level the store
    // holds.
    level->minValue = value;
    level->maxValue = value;
    level->maxLevel = 1;
    return level;
  }

  // Null until the first MakeEnemy; after that tests also use it to spawn more enemies and to look
  // into its pools.
  EnemyManager* manager = nullptr;
};

TEST_F(EnemyTest, TakesTheNearestUnbrokenTurretAndTheFirstOfEqualOnes) {
  // Squared distances from the origin are 100, 1, 9 and 9. The one at 1 is broken and must be
  // passed over, which leaves the tie at 9 to the order in which the turrets were added.
  Turret* far = AddTurret({0, 0, 10});
  Turret* brokenNear = AddTurret({0, 0, 1});
  Turret* tieFirst = AddTurret({3, 0, 0});
  Turret* tieSecond = AddTurret({-3, 0, 0});
  brokenNear->TakeDamage(1000);
  ASSERT_TRUE(brokenNear->IsBroke());

  // With no speed the enemy stays at the origin, so the distances above hold for the whole test.
  Enemy* enemy = MakeEnemy({0, 0, 0}, EnemyKind{.moveSpeed = 0.0f});
  StepFrames(1);
  EXPECT_EQ(enemy->targetTurret.Get(), tieFirst) << "equal squared distances: the earlier one";

  // Once its target breaks the enemy seeks again and skips every broken turret.
  tieFirst->TakeDamage(1000);
  // One frame is enough to drop a broken target; the second leaves room for the new search.
  StepFrames(2);
  EXPECT_EQ(enemy->targetTurret.Get(), tieSecond);
  tieSecond->TakeDamage(1000);
  StepFrames(2);
  EXPECT_EQ(enemy->targetTurret.Get(), far);
  far->TakeDamage(1000);
  StepFrames(2);
  EXPECT_FALSE(enemy->targetTurret) << "no unbroken turret: it keeps no target and stands";
  EXPECT_FALSE(enemy->isMoving);
}

TEST_F(EnemyTest, WalksToItsTurretAndHitsItEveryAttackFrequencyAfterArriving) {
  Turret* turret = AddTurret({0, 0, 0}, 100);
  Enemy* enemy = MakeEnemy(
      {0, 0, 6},
      EnemyKind{.damage = 7, .attackFrequency = 0.5f, .moveSpeed = 3.0f, .accuracy = 0.04f});
  StepFrames(1);
  EXPECT_TRUE(enemy->isMoving);
  EXPECT_LT(enemy->GetTransform().Position().z, 6.0f) << "it stepped toward the turret";

  // The frame stepped above belongs to the walk too, hence the + 1 below: 5.8 / 0.05 = 116 frames,
  // with 1.5 to spare either way.
  const int framesToArrive = StepUntil([&] { return enemy->arrived; });
  ASSERT_GT(framesToArrive, 0);
  // 0.05 units a frame until it is within sqrt(0.04) = 0.2 of the turret.
  EXPECT_NEAR(framesToArrive + 1, (6.0f - 0.2f) / 0.05f, 1.5f);
  EXPECT_EQ(turret->CurrentHealth(), 100) << "arriving is not hitting";

  StepFrames(1);  // the next frame finds it there and starts the repeating attack
  ASSERT_TRUE(enemy->IsAttacking());
  EXPECT_FALSE(enemy->isMoving);
  // An attackFrequency of 0.5 s is 30 frames. 28 frames stop short of the first hit, 3 more pass
  // it, and another 30 pass the second: 100, 93, 86.
  StepFrames(28);
  EXPECT_EQ(turret->CurrentHealth(), 100) << "the first hit waits a full attackFrequency";
  StepFrames(3);
  EXPECT_EQ(turret->CurrentHealth(), 93);
  StepFrames(30);
  EXPECT_EQ(turret->CurrentHealth(), 86);

  // Broken by the hits, the turret is dropped and the attack stops.
  turret->TakeDamage(86);
  StepFrames(1);
  EXPECT_FALSE(enemy->targetTurret);
  EXPECT_FALSE(enemy->IsAttacking());
  // Sixty frames span two attack periods, so a schedule that outlived its target would have fired
  // here.
  StepFrames(60);
  EXPECT_EQ(turret->CurrentHealth(), 0);
}

// Degrees in (-180, 180].
float Signed(float degrees) {
  // Meant for angles from 0 up to 360. A tiny turn to the negative side can read as 359.5, which
  // becomes -0.5, so a check near 0 works on both sides of the wrap.
  return degrees > 180.0f ? degrees - 360.0f : degrees;
}

TEST_F(EnemyTest, TurnsAtMostRotateSpeedPerFrameAndKeepsOnlyTheHeading) {
  AddTurret({10, 0, 0});
  // Neither enemy moves, so the wanted heading stays fixed: a turret on +x means a yaw of 90,
  // starting from 0.
  const EnemyKind slowTurner{.moveSpeed = 0.0f, .rotateSpeed = 60.0f};
  Enemy* level = MakeEnemy({0, 0, 0}, slowTurner);
  Enemy* raised = Spawn(*manager, 0, {0, 3, 0});  // looks down at the turret
  StepFrames(1);
  EXPECT_NEAR(engine::ToEulerDegrees(level->GetTransform().Rotation()).y, 1.0f, 1e-3f)
      << "60 degrees per second for 1/60 s";
  // 1 + 89 frames at 1 degree each reach exactly 90.
  StepFrames(89);
  EXPECT_NEAR(engine::ToEulerDegrees(level->GetTransform().Rotation()).y, 90.0f, 1e-2f);

  // The line from the raised enemy dips 3 over a run of 10, which would show up as pitch if it
  // were kept. 390 frames in total are far more than a turn of 90 degrees needs at this speed.
  StepFrames(300);
  const glm::vec3 e = engine::ToEulerDegrees(raised->GetTransform().Rotation());
  EXPECT_NEAR(Signed(e.y), 90.0f, 1e-2f);
  EXPECT_NEAR(Signed(e.x), 0.0f, 1e-4f) << "no pitch";
  EXPECT_NEAR(Signed(e.z), 0.0f, 1e-4f) << "no roll";
}

TEST_F(EnemyTest, BackInItsPoolItCarriesNoAttackIntoItsNextLife) {
  Turret* turret = AddTurret({0, 0, 0}, 100);
  // It starts 0.1 away, a squared distance of 0.01 against an accuracy of 0.04, so it arrives
  // without walking. The first frame marks the arrival and the second starts the attack.
  Enemy* enemy = MakeEnemy(
      {0, 0, 0.1f},
      EnemyKind{.damage = 5, .attackFrequency = 0.5f, .moveSpeed = 0.0f, .accuracy = 0.04f});
  StepFrames(2);
  ASSERT_TRUE(enemy->arrived);
  ASSERT_TRUE(enemy->IsAttacking());

  // The battle ends with the attack scheduled; the next battle sends it far away, slowly.
  enemy->GetEntity().SetActive(false);
  EXPECT_FALSE(enemy->IsAttacking());
  enemy->TakeDamage(1000, false);  // a late hit on the pooled enemy
  EXPECT_FALSE(enemy->IsDead()) << "out of play, it cannot die";
  turret->UnBroke();
  // At 0.5 units a second it covers 1.5 of the 20 units in the 3 seconds below and cannot arrive.
  // Any health the turret lost would have to come from the old schedule, which had six periods to
  // fire.
  enemy->moveSpeed = 0.5f;
  Enemy* again = Spawn(*manager, 0, {0, 0, 20});
  // Getting the same object back is what gives this test its meaning: a fresh enemy could not
  // carry anything over.
  ASSERT_EQ(again, enemy) << "the same pooled enemy comes back";
  StepSeconds(3.0f);
  EXPECT_FALSE(enemy->arrived);
  EXPECT_EQ(enemy->targetTurret.Get(), turret);
  EXPECT_FALSE(enemy->IsAttacking());
  EXPECT_EQ(turret->CurrentHealth(), 100) << "no hit from the previous life's schedule";
}

TEST_F(EnemyTest, CriticalHitsShowAndTakeTwiceTheDamage) {
  Enemy* enemy = MakeEnemy({0, 0, 0}, EnemyKind{.health = 21, .moveSpeed = 0.0f});
  StepFrames(1);  // its first run fills the label pools
  // The labels are made in the first frame rather than at the spawn, so tests that look at labels
  // step once before the first hit.
  ASSERT_EQ(enemy->damagePool.pooledObjects.size(), 50u);
  ASSERT_EQ(enemy->criticalDamagePool.pooledObjects.size(), 50u);

  enemy->TakeDamage(7, false);
  EXPECT_EQ(enemy->currentHealth, 14);
  ASSERT_EQ(ActiveLabels(enemy->damagePool).size(), 1u);
  EXPECT_EQ(ActiveLabels(enemy->damagePool)[0]->GetText(), "7");

  // A critical hit doubles 7 to 14, and 21 - 7 - 14 leaves exactly 0. It draws on its own label
  // pool, so the plain "7" is still showing beside it.
  enemy->TakeDamage(7, true);
  EXPECT_EQ(enemy->currentHealth, 0);
  ASSERT_EQ(ActiveLabels(enemy->criticalDamagePool).size(), 1u);
  EXPECT_EQ(ActiveLabels(enemy->criticalDamagePool)[0]->GetText(), "14");
  EXPECT_TRUE(enemy->IsDead()) << "health that reaches exactly 0 kills";

  StepSeconds(1.1f);
  EXPECT_TRUE(ActiveLabels(enemy->damagePool).empty()) << "the labels hide themselves";
}

TEST_F(EnemyTest, DamageNumbersFollowTheNumberStyleSwitch) {
  // The units and the style switch are shared by the whole program, not held by the world, so both
  // are put back at the end; otherwise later tests would see them.
  SetAmountUnits({"", "만", "억"});
  Enemy* enemy = MakeEnemy({0, 0, 0}, EnemyKind{.health = 2000000000, .moveSpeed = 0.0f});
  StepFrames(1);
  enemy->TakeDamage(4200000, false);
  ASSERT_EQ(ActiveLabels(enemy->damagePool).size(), 1u);
  EXPECT_EQ(ActiveLabels(enemy->damagePool)[0]->GetText(), "4200000") << "plain by default";
  SetUsesKoreanUnits(true);
  // Doubled to 8400000, which is 840 times 10000. The style is looked up at the hit, so the switch
  // works on an enemy already in play, and two billion health keeps it alive through both hits.
  enemy->TakeDamage(4200000, true);
  ASSERT_EQ(ActiveLabels(enemy->criticalDamagePool).size(), 1u);
  EXPECT_EQ(ActiveLabels(enemy->criticalDamagePool)[0]->GetText(), "840만");
  SetUsesKoreanUnits(false);
  SetAmountUnits({});
}

TEST_F(EnemyTest, HitsApplyWhenEveryLabelIsShowing) {
  Enemy* enemy = MakeEnemy({0, 0, 0}, EnemyKind{.health = 1000, .moveSpeed = 0.0f});
  StepFrames(1);
  // One hit more than the 50 labels, all within a single frame so that none can hide and free its
  // place. The last hit finds no label and must still take its 1 health.
  for (int i = 0; i < 51; ++i) {
    enemy->TakeDamage(1, false);
  }
  EXPECT_EQ(ActiveLabels(enemy->damagePool).size(), 50u);
  EXPECT_EQ(enemy->currentHealth, 1000 - 51);
}

TEST_F(EnemyTest, HealthIsCappedAtItsMaximumButNotBelowZero) {
  Enemy* enemy = MakeEnemy({0, 0, 0}, EnemyKind{.health = 50, .moveSpeed = 0.0f});
  enemy->SetHealth(80);
  EXPECT_EQ(enemy->currentHealth, 50);
  // Only the upper end is clamped, so currentHealth can hold a negative number after a heavy hit.
  enemy->SetHealth(-20);
  EXPECT_EQ(enemy->currentHealth, -20);
}

TEST_F(EnemyTest, PulledWhileAttackingItStopsAndSeeksAgainAfterThePull) {
  Turret* turret = AddTurret({0, 0, 0});
  Enemy* enemy = MakeEnemy({0, 0, 0.1f}, EnemyKind{.moveSpeed = 0.0f, .accuracy = 0.04f});
  StepFrames(2);
  ASSERT_TRUE(enemy->IsAttacking());
  // The pull cancels the attack and drops the target at once; the checks below run without a step
  // in between.
  enemy->Pull();
  EXPECT_FALSE(enemy->IsAttacking());
  EXPECT_FALSE(enemy->targetTurret);
  // The turret stays within reach all this time, so an enemy that still sought or hit on its own
  // would show it here.
  StepSeconds(2.0f);
  EXPECT_EQ(turret->CurrentHealth(), 100);
  EXPECT_FALSE(enemy->targetTurret) << "no own behaviour while pulled";
  enemy->StopPull();
  StepFrames(1);
  EXPECT_EQ(enemy->targetTurret.Get(), turret);
}

TEST_F(EnemyTest, DeathCreditsItsDropsOnceAndLowersTheWave) {
  // A balance above 0 shows that the drop is added to it and does not replace it.
  Store().SetInt(Constant::PlayerCoinData, 5);
  Enemy* enemy = MakeEnemy({2, 0, 2}, EnemyKind{.health = 10, .moveSpeed = 0.0f});
  StepFrames(1);
  // Read before the death, because the return to the pool sets coinAmount back to 0.
  const int32_t coins = enemy->coinAmount;
  const int32_t gems = enemy->gemAmount;
  const int32_t shown = enemy->coinCount;
  ASSERT_GE(shown, 1);

  // The first hit uses up all 10 health. The second hit and the direct Die reach an enemy that is
  // already dying and must not credit again.
  enemy->TakeDamage(10, false);
  enemy->TakeDamage(10, false);
  enemy->Die();
  EXPECT_EQ(Store().GetInt(Constant::PlayerCoinData), 5 + coins) << "credited once";
  EXPECT_EQ(Store().GetInt(Constant::PlayerGemData), gems);
  EXPECT_EQ(ActiveCount(manager->coinPool), shown);
  EXPECT_TRUE(enemy->deathParticle->GetEntity().IsSwitchedOn());

  // Once the death effect has played the enemy is back in its pool, reset.
  StepSeconds(1.0f);
  EXPECT_FALSE(enemy->GetEntity().IsSwitchedOn());
  EXPECT_FALSE(enemy->IsDead());
  EXPECT_EQ(enemy->coinAmount, 0);
  EXPECT_FALSE(enemy->deathParticle->GetEntity().IsSwitchedOn());
  EXPECT_EQ(manager->GetEnemy(0), enemy);
}

TEST_F(EnemyTest, CoinsAreWorthTheStageAndTheGoldBonus) {
  struct Case {
    int32_t stage;
    float goldBonus;
    float ancientCoin;  // the relic's percent, added to the gold bonus
    int32_t low, high;  // worth of one coin, both included
  };
  // A bonus of 25 turns 16 to 18 into 20 to 22, as 18 * 1.25 = 22.5 ends as 22. 15 and 10 are
  // summed to the same 25 rather than multiplied, and 100 doubles the worth to 32 to 36.
  const Case cases[] = {{1, 0.0f, 0.0f, 16, 18},
                        {891, 0.0f, 0.0f, 5993, 7190},
                        {1, 25.0f, 0.0f, 20, 22},
                        {1, 15.0f, 10.0f, 20, 22},
                        {1, 0.0f, 100.0f, 32, 36}};
  for (const Case& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stage) + ", bonus " + std::to_string(c.goldBonus) +
                 ", relic " + std::to_string(c.ancientCoin));
    Store().SetInt(Constant::NormalStageData, c.stage);
    engine::Entity* e = world.CreateEntity("Attributes");
    auto* attributes = e->AddComponent<AttributeManager>();
    attributes->goldIncrementLevel = FixedValue(c.goldBonus);
    auto* relics = e->AddComponent<RelicManager>();
    // One slot for each relic; the ones not filled below stay unset.
    relics->relicLevels.resize(static_cast<size_t>(Relic::Count));
    relics->relicLevels[static_cast<size_t>(Relic::AncientCoin)] =
        FixedValue<RelicLevelHandler>(c.ancientCoin);
    Enemy* enemy = MakeEnemy({0, 0, 0}, EnemyKind{.moveSpeed = 0.0f});
    int lowest = 1 << 30, highest = 0;
    for (int life = 0; life < 200; ++life) {
      // Switching off and on is one life: the activation alone rolls a new drop, so no frame is
      // stepped.
      enemy->GetEntity().SetActive(false);
      enemy->GetEntity().SetActive(true);
      ASSERT_GE(enemy->coinCount, 1);
      ASSERT_LE(enemy->coinCount, 10) << "player level 1: 1 to 10 coins";
      lowest = std::min(lowest, enemy->coinAmount);
      highest = std::max(highest, enemy->coinAmount);
      EXPECT_GE(enemy->coinAmount, c.low * enemy->coinCount);
      EXPECT_LE(enemy->coinAmount, c.high * enemy->coinCount);
    }
    // With three worths a single coin at the lowest one comes up among 200 lives.
    if (c.high - c.low == 2) {
      // If counts and worths are evenly spread, a life has a 1 in 30 chance of one coin at the
      // lowest worth, and 200 lives miss it about once in 900 runs.
      EXPECT_EQ(lowest, c.low);
    }
    EXPECT_LE(highest, 10 * c.high);
    // Left in place, these managers would stand beside the ones the next case adds.
    world.Destroy(e);
    StepFrames(1);
  }
}

TEST_F(EnemyTest, GemsComeWithTheTreasureChestChance) {
  engine::Entity* e = world.CreateEntity("Relics");
  auto* relics = e->AddComponent<RelicManager>();
  relics->relicLevels.resize(static_cast<size_t>(Relic::Count));
  Enemy* enemy = MakeEnemy({0, 0, 0}, EnemyKind{.moveSpeed = 0.0f});

  // Counts the lives out of 1000 that carried gems. The relic is read at each activation, so
  // exchanging its handler before the loop is enough.
  auto gemLives = [&](float chestValue) {
    relics->relicLevels[static_cast<size_t>(Relic::TreasureChest)] =
        FixedValue<RelicLevelHandler>(chestValue);
    int withGems = 0;
    for (int life = 0; life < 1000; ++life) {
      enemy->GetEntity().SetActive(false);
      enemy->GetEntity().SetActive(true);
      if (enemy->gemCount > 0) {
        ++withGems;
        EXPECT_LE(enemy->gemCount, 2);
        // One gem is worth 1 to 3, so two gems give 2 to 6.
        EXPECT_GE(enemy->gemAmount, enemy->gemCount);
        EXPECT_LE(enemy->gemAmount, 3 * enemy->gemCount);
      }
    }
    return withGems;
  };
  EXPECT_EQ(gemLives(80.0f), 1000) << "20 + 80: always";
  EXPECT_EQ(gemLives(-20.0f), 0) << "20 - 20: never";
  // 1000 draws at 0.2 have a standard deviation of about 12.6, so 45 allows some 3.5 of them.
  EXPECT_NEAR(gemLives(0.0f), 200, 45) << "20 in 100 without the relic";
}

TEST_F(EnemyTest, CreditsStopAtTheCeiling) {
  Store().SetInt(Constant::PlayerCoinData, 1999999990);
  Store().SetInt(Constant::PlayerGemData, 1999999999);
  Enemy* enemy = MakeEnemy({0, 0, 0}, EnemyKind{.moveSpeed = 0.0f});
  // Replaces the rolled drop. 1999999990 + 50 would pass the ceiling of 1999999999, and the gems
  // already stand on it.
  enemy->coinAmount = 50;
  enemy->gemAmount = 3;
  enemy->Die();
  EXPECT_EQ(Store().GetInt(Constant::PlayerCoinData), 1999999999);
  EXPECT_EQ(Store().GetInt(Constant::PlayerGemData), 1999999999);
}

TEST_F(EnemyTest, AHugeStoredLevelGivesABoundedDrop) {
  Store().SetInt(Constant::PlayerLevelData, 2147483647);
  Store().SetInt(Constant::NormalStageData, 891);
  // The drop is already capped when it is rolled, before any credit, so coinAmount itself stays
  // within int32_t.
  Enemy* enemy = MakeEnemy({0, 0, 0}, EnemyKind{.moveSpeed = 0.0f});
  EXPECT_EQ(enemy->coinAmount, 1999999999);
  Store().SetInt(Constant::PlayerCoinData, 0);
  enemy->Die();
  EXPECT_EQ(Store().GetInt(Constant::PlayerCoinData), 1999999999);
  // The credit does not depend on the pickups: the full amount arrives although the pool cannot
  // show a coin for each.
  EXPECT_EQ(ActiveCount(manager->coinPool), EnemyManager::ITEM_POOL_SIZE)
      << "as many pickups as the pool holds";
}

}  // namespace
}  // namespace game::testing
