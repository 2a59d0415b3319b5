/*
 * Drives an EnemyManager inside a battle scene and checks what its fixed pools hand out and take
 * back. Enemies are requested by kind until a kind runs dry, then one is switched off to make it
 * available again. A pickup is switched on by hand and followed through its launch and its return
 * to the pool, and a death is forced to show that credits do not depend on how many pickups can
 * appear.
 */
#include "game/enemy/enemy_manager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "battle_scene.h"
#include "engine/physics/physics_system.h"

namespace game::testing {
namespace {

class EnemyManagerTest : public BattleScene {
 protected:
  void SetUp() override {
    Store().SetInt(Constant::PlayerLevelData, 1);
    Store().SetInt(Constant::NormalStageData, 1);
  }
};

TEST_F(EnemyManagerTest, EachKindHasTenEnemiesAndTheEleventhRequestGetsNone) {
  EnemyManager* manager = AddEnemyManager(TenKinds());
  ASSERT_EQ(EnemyManager::instance.Get(), manager);
  ASSERT_EQ(manager->enemyPool.size(), 10u);
  EXPECT_EQ(manager->coinPool.pooledObjects.size(), 70u);
  EXPECT_EQ(manager->gemPool.pooledObjects.size(), 70u);
  for (int i = 0; i < 10; ++i) {
    Enemy* enemy = Spawn(*manager, 3, {static_cast<float>(i), 0, 0});
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->GetEntity().Name(), "Enemy3");
  }
  EXPECT_EQ(manager->GetEnemy(3), nullptr);
  EXPECT_NE(manager->GetEnemy(4), nullptr) << "other kinds are untouched";
  EXPECT_EQ(manager->GetEnemy(10), nullptr) << "no such kind";
  EXPECT_EQ(manager->GetEnemy(-1), nullptr);

  // Back in the pool by deactivation, it can be had again.
  world.FindWithTag("Enemy").front()->SetActive(false);
  EXPECT_NE(manager->GetEnemy(3), nullptr);
}

TEST_F(EnemyManagerTest, APickupJumpsOutFallsAndIsParkedFourSecondsLater) {
  world.AddSystem<engine::PhysicsSystem>();
  EnemyManager* manager = AddEnemyManager({EnemyKind{}});
  Item* coin = manager->GetCoin();
  ASSERT_NE(coin, nullptr);
  coin->GetTransform().SetPosition({3, 0, 5});
  coin->GetEntity().SetActive(true);

  // Three frames last 0.05 s, so fixed steps of 0.02 s have run by now. The sideways checks take
  // absolute values because the push may go either way along x and z: 0.5 to 0.98 units per
  // second.
  StepFrames(3);  // at least one fixed step
  const glm::vec3 v = coin->rb->Velocity();
  // One step of the continuous force: velocity change = force × 0.02 s ÷ 1 kg.
  EXPECT_GE(std::abs(v.x), 25 * 0.02f - 1e-4f);
  EXPECT_LE(std::abs(v.x), 49 * 0.02f + 1e-4f);
  EXPECT_GE(std::abs(v.z), 25 * 0.02f - 1e-4f);
  EXPECT_LE(std::abs(v.z), 49 * 0.02f + 1e-4f);
  // The lower bound takes three fixed steps of gravity off the weakest push: 5 - 0.59, about 4.41.
  EXPECT_GT(v.y, 250 * 0.02f - 9.81f * 0.06f) << "pushed up against gravity";
  EXPECT_LT(v.y, 299 * 0.02f);
  EXPECT_GT(coin->GetTransform().Position().y, 0.0f);

  StepSeconds(4.0f);
  EXPECT_FALSE(coin->GetEntity().IsSwitchedOn());
  EXPECT_EQ(coin->GetTransform().Position(), glm::vec3(-1000.0f));
  EXPECT_EQ(manager->GetCoin(), coin) << "free again";
}

TEST_F(EnemyManagerTest, ADeathShowsOnlyThePickupsThatAreFree) {
  EnemyManager* manager = AddEnemyManager({EnemyKind{}});
  Enemy* enemy = Spawn(*manager, 0, {0, 0, 0});
  // These values replace whatever the spawn rolled. 80 coins exceed the 70 pooled pickups, while 2
  // gems fit easily.
  enemy->coinCount = 80;
  enemy->coinAmount = 80;
  enemy->gemCount = 2;
  enemy->gemAmount = 4;
  enemy->Die();
  EXPECT_EQ(ActiveCount(manager->coinPool), 70);
  EXPECT_EQ(ActiveCount(manager->gemPool), 2);
  EXPECT_EQ(Store().GetInt(Constant::PlayerCoinData), 80) << "credited in full";
  EXPECT_EQ(Store().GetInt(Constant::PlayerGemData), 4);
}

}  // namespace
}  // namespace game::testing
