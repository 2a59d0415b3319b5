/*
 * Covers the enemy that runs for a finish and ignores turrets. Damage only adds to a total, so
 * hits never lower its health or kill it, while the labels still show each hit. Movement depends
 * on an entity tagged as the finish, which may appear after the runner does; from then on the
 * runner heads straight for it, subject to slowing and pulling, and stops on arrival. Runners are
 * instantiated directly from a template, with no manager or pool involved.
 */
#include "game/enemy/non_target_enemy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "battle_scene.h"

namespace game::testing {
namespace {

class NonTargetEnemyTest : public BattleScene {
 protected:
  // A runner made the way the time battle makes it: straight from its template, active.
  NonTargetEnemy* MakeRunner(const glm::vec3& position, float speed = 6.0f) {
    // The second argument of the helper becomes the speed; 0 gives a runner that stays put for the
    // damage tests. The quaternion lists w first, so 1, 0, 0, 0 means no rotation.
    const engine::Entity* templ = MakeEnemyTemplate<NonTargetEnemy>(
        EnemyKind{.name = "Runner", .moveSpeed = speed, .runs = true});
    engine::Entity* made = world.Instantiate(*templ, position, glm::quat(1, 0, 0, 0));
    return made->GetComponent<NonTargetEnemy>();
  }

  engine::Entity* MakeFinish(const glm::vec3& position) {
    engine::Entity* finish = world.CreateEntity("Finish");
    finish->SetTag("Finish");
    finish->GetTransform().SetPosition(position);
    return finish;
  }
};

TEST_F(NonTargetEnemyTest, EveryHitAddsUpCriticalsDoubledAndTheHealthNeverFalls) {
  AddTurret({0, 0, 1});  // a turret next to it is no target: the runner never attacks
  NonTargetEnemy* runner = MakeRunner({0, 0, 0}, 0.0f);
  // The label pools are filled in the runner's first frame, so it must run before they are counted
  // or hit.
  StepFrames(1);
  EXPECT_EQ(runner->damagePool.pooledComponents.size(), 100u);
  EXPECT_EQ(runner->criticalDamagePool.pooledComponents.size(), 100u);

  for (int i = 0; i < 3; ++i) {
    runner->TakeDamage(100, false);
  }
  runner->TakeDamage(100, true);
  EXPECT_EQ(runner->TotalDamage(), 500);
  EXPECT_EQ(runner->CurrentHealth(), 100) << "the health bar stays full";
  EXPECT_FALSE(runner->IsDead());
  EXPECT_EQ(ActiveLabels(runner->damagePool).size(), 3u);
  ASSERT_EQ(ActiveLabels(runner->criticalDamagePool).size(), 1u);
  EXPECT_EQ(ActiveLabels(runner->criticalDamagePool)[0]->GetText(), "200");

  // A huge hit followed by two seconds gives a death or an attack ample time to show, if either
  // could happen.
  runner->TakeDamage(1000000000, false);
  StepSeconds(2.0f);
  EXPECT_FALSE(runner->IsDead());
  EXPECT_TRUE(runner->GetEntity().IsSwitchedOn());
  EXPECT_FALSE(runner->targetTurret);
  EXPECT_FALSE(runner->IsAttacking());
}

TEST_F(NonTargetEnemyTest, ATotalBeyondThirtyTwoBitsIsHeldExactly) {
  NonTargetEnemy* runner = MakeRunner({0, 0, 0}, 0.0f);
  StepFrames(1);
  constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
  runner->TakeDamage(MAX, false);
  // This hit alone counts 4294967294, more than 32 bits signed can hold, so the doubling has to be
  // done in 64 bits. The total comes to 6442450942.
  runner->TakeDamage(MAX, true);  // doubled without wrapping
  runner->TakeDamage(1, false);
  EXPECT_EQ(runner->TotalDamage(), int64_t{MAX} * 3 + 1);
}

TEST_F(NonTargetEnemyTest, WaitsWithoutAFinishThenRunsStraightToItAndStands) {
  NonTargetEnemy* runner = MakeRunner({0, 0, 0});
  StepFrames(30);
  EXPECT_EQ(runner->GetTransform().Position(), glm::vec3(0, 0, 0)) << "no finish yet: it waits";
  EXPECT_FALSE(runner->isMoving);

  // The finish is 5 units away, in a 3-4-5 triangle. One frame at speed 6 covers 0.1 of it, and -3
  // / -4 gives the ratio 0.75 checked below.
  MakeFinish({-3, 0, -4});
  StepFrames(1);
  EXPECT_TRUE(runner->isMoving) << "it starts in the first frame the finish can be found";
  const glm::vec3 p = runner->GetTransform().Position();
  EXPECT_NEAR(glm::length(p), 0.1f, 1e-4f);
  EXPECT_NEAR(p.x / p.z, 0.75f, 1e-3f) << "straight toward the finish";

  // About 49 steps of 0.1 remain, so 60 frames leave some to spare after the arrival.
  StepFrames(60);
  EXPECT_TRUE(runner->arrived);
  EXPECT_LE(glm::distance(runner->GetTransform().Position(), glm::vec3(-3, 0, -4)), 0.1f);
  const glm::vec3 stand = runner->GetTransform().Position();
  StepFrames(10);
  EXPECT_EQ(runner->GetTransform().Position(), stand) << "arrived: it stands still";
}

TEST_F(NonTargetEnemyTest, ASlowedRunnerTakesLongerAndAPulledOneDoesNotRun) {
  NonTargetEnemy* runner = MakeRunner({0, 0, 0});
  MakeFinish({0, 0, 6});
  StepFrames(1);
  // Half of 6 is 3 units per second, or 0.05 a frame. After one full step of 0.1, thirty slowed
  // ones bring the runner to 1.6.
  runner->SetSpeed(runner->MoveSpeed() * 0.5f);
  StepFrames(30);
  EXPECT_NEAR(runner->GetTransform().Position().z, 0.1f + 29 * 0.05f + 0.05f, 1e-3f);

  // The pull itself moves nothing here; it only suspends the run, which resumes in the first frame
  // after it ends.
  runner->Pull();
  const glm::vec3 held = runner->GetTransform().Position();
  StepFrames(10);
  EXPECT_EQ(runner->GetTransform().Position(), held);
  runner->StopPull();
  StepFrames(1);
  EXPECT_GT(runner->GetTransform().Position().z, held.z);
}

}  // namespace
}  // namespace game::testing
