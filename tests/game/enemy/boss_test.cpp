#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "battle_scene.h"
#include "engine/physics/physics_system.h"
#include "game/enemy/boss1.h"
#include "game/enemy/boss2.h"
#include "game/enemy/boss3.h"
#include "game/enemy/boss4.h"
#include "game/enemy/boss5.h"
#include "game/enemy/boss6.h"
#include "game/enemy/obstacle.h"

namespace game::testing {
namespace {

// Every hit a turret took, by the frame clock.
struct HitLog {
  struct Hit {
    const Turret* turret;
    float time;
  };
  std::vector<Hit> hits;

  std::vector<float> TimesOf(const Turret* turret) const {
    std::vector<float> out;
    for (const Hit& h : hits) {
      if (h.turret == turret) {
        out.push_back(h.time);
      }
    }
    return out;
  }
};

class BossTest : public BattleScene {
 protected:
  void SetUp() override {
    Store().SetInt(Constant::PlayerLevelData, 1);
    Store().SetInt(Constant::NormalStageData, 1);
  }

  // A boss of class B made from its own template at `position`, as a boss battle makes it.
  template <class B>
  B* MakeBoss(const glm::vec3& position, EnemyKind kind = {}) {
    kind.name = "Boss" + std::to_string(templates++);
    kind.health = 1000000;
    kind.damage = 1;
    const engine::Entity* templ = MakeEnemyTemplate<B>(kind);
    engine::Entity* e = world.Instantiate(*templ, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return e->GetComponent<B>();
  }

  // Steps `seconds`, logging every drop of a watched turret's health with its time.
  void StepWatching(float seconds, const std::vector<Turret*>& turrets, HitLog& log) {
    std::map<const Turret*, int32_t> health;
    for (Turret* t : turrets) {
      health[t] = t->CurrentHealth();
    }
    const int frames = static_cast<int>(seconds / FRAME + 0.5f);
    for (int i = 0; i < frames; ++i) {
      StepFrames(1);
      for (Turret* t : turrets) {
        if (t->CurrentHealth() < health[t]) {
          log.hits.push_back({t, world.Time().Now()});
        }
        health[t] = t->CurrentHealth();
      }
    }
  }

  static void Break(Turret* turret) {
    turret->TakeDamage(turret->CurrentHealth());
    ASSERT_TRUE(turret->IsBroke());
  }

  static constexpr float SLACK = 3.0f * FRAME;
  int templates = 0;
};

TEST_F(BossTest, BossesKeepLargerNumberPoolsAndBoss5AddsTenProjectiles) {
  engine::Entity* obstacle = world.CreateTemplate("Rock");
  obstacle->AddComponent<Obstacle>();
  const struct {
    Enemy* boss;
    size_t labels;
  } cases[] = {
      {MakeBoss<Boss1>({0, 0, 0}), 100}, {MakeBoss<Boss2>({0, 0, 0}), 100},
      {MakeBoss<Boss3>({0, 0, 0}), 100}, {MakeBoss<Boss4>({0, 0, 0}), 100},
      {MakeBoss<Boss6>({0, 0, 0}), 100},
  };
  Boss5* thrower = MakeBoss<Boss5>({0, 0, 0});
  thrower->obstaclePrefab = {"Rock", obstacle};
  StepFrames(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.boss->TypeName()));
    EXPECT_EQ(c.boss->damagePool.pooledObjects.size(), c.labels);
    EXPECT_EQ(c.boss->criticalDamagePool.pooledObjects.size(), c.labels);
  }
  EXPECT_EQ(thrower->damagePool.pooledObjects.size(), 50u);
  EXPECT_EQ(thrower->criticalDamagePool.pooledObjects.size(), 50u);
  EXPECT_EQ(thrower->obstaclePool.pooledComponents.size(), 10u);
}

TEST_F(BossTest, Boss2NeverHitsTheSameTurretTwiceInARowWhileAnotherStands) {
  Turret* a = AddTurret({-4, 0, 0});
  Turret* b = AddTurret({4, 0, 0});
  Turret* c = AddTurret({0, 0, 4});
  EnemyKind fast;
  fast.moveSpeed = 12.0f;
  Boss2* boss = MakeBoss<Boss2>({0, 0, -4}, fast);
  world.Random().Seed(5);
  HitLog log;
  StepWatching(12.0f, {a, b, c}, log);
  ASSERT_GE(log.hits.size(), 10u);
  std::map<const Turret*, int> count;
  for (size_t i = 0; i < log.hits.size(); ++i) {
    count[log.hits[i].turret] += 1;
    if (i > 0) {
      EXPECT_NE(log.hits[i].turret, log.hits[i - 1].turret) << "hit " << i;
    }
  }
  EXPECT_EQ(count.size(), 3u);  // every turret gets its turn
  EXPECT_FALSE(boss->isLastTurret);
}

TEST_F(BossTest, Boss2StaysAtTheLastTurretAndHitsItAtOnceAndEverySecond) {
  Turret* only = AddTurret({3, 0, 0});
  EnemyKind fast;
  fast.moveSpeed = 12.0f;
  fast.attackFrequency = 5.0f;  // not used for the last turret
  Boss2* boss = MakeBoss<Boss2>({-3, 0, 0}, fast);
  HitLog log;
  StepWatching(5.0f, {only}, log);
  // One hit on arrival (it becomes the last-hit turret), then it stays: a hit at once and one
  // every second.
  const std::vector<float> times = log.TimesOf(only);
  ASSERT_GE(times.size(), 5u);
  EXPECT_TRUE(boss->isLastTurret);
  EXPECT_LE(times[1] - times[0], 5.0f * FRAME);
  for (size_t i = 2; i < times.size(); ++i) {
    EXPECT_NEAR(times[i] - times[i - 1], 1.0f, 1.5f * FRAME) << "hit " << i;
  }
  const glm::vec3 gap = boss->GetTransform().Position() - only->GetTransform().Position();
  EXPECT_LE(glm::dot(gap, gap), Boss2::ARRIVAL_DISTANCE);
}

TEST_F(BossTest, Boss2AndBoss6WithEveryTurretBrokenKeepNoTargetAndWait) {
  Turret* a = AddTurret({3, 0, 0});
  Turret* b = AddTurret({-3, 0, 0});
  Break(a);
  Break(b);
  Boss2* hitter = MakeBoss<Boss2>({0, 0, -3});
  Boss6* picker = MakeBoss<Boss6>({0, 0, 3});
  StepSeconds(2.0f);
  for (Enemy* boss : std::vector<Enemy*>{hitter, picker}) {
    SCOPED_TRACE(std::string(boss->TypeName()));
    EXPECT_FALSE(boss->targetTurret);
    EXPECT_FALSE(boss->isMoving);
  }
  EXPECT_FALSE(hitter->isLastTurret);
  // A repaired turret is found again.
  a->UnBroke();
  StepFrames(1);
  EXPECT_EQ(hitter->targetTurret.Get(), a);
  EXPECT_EQ(picker->targetTurret.Get(), a);
}

TEST_F(BossTest, Boss3HitsEveryUnbrokenTurretAtOnceEveryTwoToThreeSeconds) {
  Turret* a = AddTurret({3, 0, 0}, 1000);
  Turret* b = AddTurret({-3, 0, 2}, 1000);
  Turret* broken = AddTurret({0, 0, 3});
  Break(broken);  // its health would still fall with any further hit
  world.Random().Seed(11);
  Boss3* boss = MakeBoss<Boss3>({0, 0, -2});
  const glm::vec3 start = boss->GetTransform().Position();
  HitLog log;
  StepWatching(30.0f, {a, b, broken}, log);

  const std::vector<float> timesA = log.TimesOf(a);
  EXPECT_EQ(timesA, log.TimesOf(b));  // both in the same frame
  EXPECT_TRUE(log.TimesOf(broken).empty());
  ASSERT_GE(timesA.size(), 10u);
  float shortest = 10.0f, longest = 0.0f;
  for (size_t i = 1; i < timesA.size(); ++i) {
    const float gap = timesA[i] - timesA[i - 1];
    EXPECT_GE(gap, 2.0f) << "attack " << i;
    EXPECT_LE(gap, 3.0f + SLACK) << "attack " << i;
    shortest = std::min(shortest, gap);
    longest = std::max(longest, gap);
  }
  EXPECT_GT(longest - shortest, 0.3f);  // each wait is drawn anew
  EXPECT_EQ(a->CurrentHealth(), 1000 - static_cast<int32_t>(timesA.size()));
  EXPECT_EQ(boss->GetTransform().Position(), start);  // it never steps
}

TEST_F(BossTest, Boss3WithNoTurretAtAllKeepsNoTargetAndWaits) {
  Boss3* boss = MakeBoss<Boss3>({0, 0, 0});
  StepSeconds(5.0f);
  EXPECT_FALSE(boss->targetTurret);
  EXPECT_FLOAT_EQ(boss->timer, 0.0f);
  Turret* late = AddTurret({2, 0, 0});
  StepFrames(1);
  EXPECT_EQ(boss->targetTurret.Get(), late);
  EXPECT_GE(boss->wait, Boss3::MIN_WAIT);
  EXPECT_LE(boss->wait, Boss3::MAX_WAIT);
}

class Boss4Test : public BossTest {
 protected:
  Boss4Test() {
    physics = world.AddSystem<engine::PhysicsSystem>();
    physics->SetGravity(glm::vec3(0.0f, -9.81f, 0.0f));
    engine::Entity* ground = world.CreateEntity("Ground");
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {40.0f, 1.0f, 40.0f};
  }

  // The force acts in the physics step of the next frame, seen one frame later again.
  static constexpr float JUMP_SLACK = 4.0f * FRAME;

  // The times at which the boss's upward speed went up by a jump.
  std::vector<float> JumpTimes(Boss4* boss, float seconds) {
    std::vector<float> out;
    float before = boss->rb->Velocity().y;
    for (int i = 0; i < static_cast<int>(seconds / FRAME + 0.5f); ++i) {
      StepFrames(1);
      const float now = boss->rb->Velocity().y;
      // Upward from standing or falling; a landing only brings the speed back to 0.
      if (now > 1.0f && before <= 0.5f) {
        out.push_back(world.Time().Now());
      }
      before = now;
    }
    return out;
  }

  engine::PhysicsSystem* physics = nullptr;
};

TEST_F(Boss4Test, JumpsEveryTwoSecondsWhileWalkingAndAttackingButNotWhilePulled) {
  AddTurret({0, 0, 4}, 100000);
  engine::Entity* templ = MakeEnemyTemplate<Boss4>({.name = "Jumper", .moveSpeed = 1.0f});
  templ->GetComponent<Boss4>()->accuracy = 1.0f;
  // One jump: 400 N over one 0.02 s step on 4 kg is 2 m/s upward.
  templ->AddComponent<engine::RigidBody>()->mass = 4.0f;
  templ->AddComponent<engine::SphereCollider>()->radius = 0.5f;
  Boss4* boss = world.Instantiate(*templ->GetComponent<Boss4>(), {0, 0, 0},
                                  glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

  const std::vector<float> jumps = JumpTimes(boss, 9.0f);
  // Three seconds of walking to the turret, then attacking it.
  EXPECT_TRUE(boss->IsAttacking());
  ASSERT_EQ(jumps.size(), 4u);
  for (size_t i = 1; i < jumps.size(); ++i) {
    EXPECT_NEAR(jumps[i] - jumps[i - 1], 2.0f, JUMP_SLACK) << "jump " << i;
  }
  EXPECT_NEAR(jumps[0], 2.0f, JUMP_SLACK);  // while walking
  EXPECT_GT(jumps[1], 3.5f);                // the others while attacking

  boss->Pull();
  EXPECT_TRUE(JumpTimes(boss, 5.0f).empty());
  boss->StopPull();
  EXPECT_FALSE(JumpTimes(boss, 2.5f).empty());
}

TEST_F(BossTest, Boss6PicksEitherOfTwoTurretsWithEqualChanceNotTheNearer) {
  Turret* near = AddTurret({1, 0, 0});
  Turret* far = AddTurret({-9, 0, 0});
  Boss6* boss = MakeBoss<Boss6>({0, 0, 0});
  StepFrames(1);
  boss->SetEnabled(false);  // each search below is made by hand
  world.Random().Seed(2024);
  std::map<const Turret*, int> picks;
  constexpr int TRIALS = 2000;
  for (int i = 0; i < TRIALS; ++i) {
    boss->targetTurret.Reset();
    boss->FindTurret();
    picks[boss->targetTurret.Get()] += 1;
  }
  EXPECT_EQ(picks[near] + picks[far], TRIALS);
  // Binomial(2000, 0.5): 900..1100 is more than four standard deviations wide.
  EXPECT_NEAR(picks[near], TRIALS / 2, 100);
}

class Boss5Test : public BossTest {
 protected:
  Boss5Test() {
    physics = world.AddSystem<engine::PhysicsSystem>();
    physics->SetGravity(glm::vec3(0.0f, -9.81f, 0.0f));
  }

  // A boss at the origin facing +Z with a projectile of 1 second that flies at 6 units a
  // second from 1 unit up.
  Boss5* MakeThrower(int32_t damage) {
    engine::Entity* rock = world.CreateTemplate("Rock");
    auto* obstacle = rock->AddComponent<Obstacle>();
    obstacle->liveTime = 1.0f;
    auto* body = rock->AddComponent<engine::RigidBody>();
    body->hasGravity = false;
    rock->AddComponent<engine::SphereCollider>()->radius = 0.2f;
    engine::Entity* spark = world.CreateTemplate("Hit", rock);
    obstacle->particle = spark->AddComponent<engine::ParticleEffect>();
    obstacle->particle->playOnActivate = false;
    obstacle->particle->duration = 0.3f;
    obstacle->particle->lifetime = 0.3f;

    engine::Entity* templ = MakeEnemyTemplate<Boss5>({.name = "Thrower", .damage = damage});
    engine::Entity* muzzle = world.CreateTemplate("ShootPoint", templ);
    muzzle->GetTransform().SetLocalPosition({0, 1, 0.5f});
    auto* boss = templ->GetComponent<Boss5>();
    boss->shootPoint = muzzle;
    boss->obstacleSpeed = 6.0f;
    boss->obstacleSize = 2.0f;
    boss->obstaclePrefab = {"Rock", rock};
    return world.Instantiate(*boss, {0, 0, 0}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }

  // A turret with a solid body at `position`.
  Turret* SolidTurret(const glm::vec3& position) {
    Turret* turret = AddTurret(position, 1000);
    turret->GetEntity().AddComponent<engine::BoxCollider>()->size = {1.0f, 3.0f, 1.0f};
    return turret;
  }

  engine::PhysicsSystem* physics = nullptr;
};

TEST_F(Boss5Test, AProjectileThatTouchesTheGroundFliesOnAndStillHitsATurret) {
  Boss5* boss = MakeThrower(25);
  boss->SetEnabled(false);  // only the throw is under test
  Turret* turret = SolidTurret({0, 0, 4});
  engine::Entity* ground = world.CreateEntity("Ground");
  ground->GetTransform().SetPosition({0, -0.5f, 2});
  ground->AddComponent<engine::BoxCollider>()->size = {20.0f, 1.0f, 20.0f};
  StepFrames(1);
  boss->Pool();

  Obstacle* rock = boss->obstaclePool.GetPooledComponent();
  ASSERT_NE(rock, nullptr);
  boss->ShootObstacle();
  EXPECT_FLOAT_EQ(rock->rb->mass, 2.0f);  // the template's mass times the size
  StepFrames(3);
  engine::Contact touch;
  touch.other = ground;
  engine::DispatchContactBegin(*rock, touch);  // the ground: ignored
  EXPECT_FALSE(rock->DidHit());
  EXPECT_TRUE(rock->GetEntity().IsActive());

  for (int i = 0; i < 50 && !rock->DidHit(); ++i) {
    StepFrames(1);
  }
  EXPECT_TRUE(rock->DidHit());
  EXPECT_EQ(turret->CurrentHealth(), 1000 - 25);
  // A second touch of the same throw changes nothing.
  engine::Contact again;
  again.other = &turret->GetEntity();
  engine::DispatchContactBegin(*rock, again);
  EXPECT_EQ(turret->CurrentHealth(), 1000 - 25);
}

TEST_F(Boss5Test, WalksToTheTurretAndThrowsEveryAttackPeriodAndSkipsWhenAllTenFly) {
  Boss5* boss = MakeThrower(7);
  boss->attackFrequency = 0.5f;
  boss->moveSpeed = 5.0f;
  boss->accuracy = 4.0f;
  Turret* turret = SolidTurret({0, 0, 6});
  StepSeconds(4.0f);
  EXPECT_TRUE(boss->arrived);
  // Throws start half a second after arriving, every half second, each hitting.
  const int32_t lost = 1000 - turret->CurrentHealth();
  EXPECT_GE(lost, 7 * 4);
  EXPECT_EQ(lost % 7, 0);

  boss->SetEnabled(false);
  StepSeconds(2.0f);  // every projectile back in the pool
  for (int i = 0; i < Boss5::OBSTACLE_POOL_SIZE; ++i) {
    boss->ShootObstacle();
  }
  EXPECT_EQ(boss->obstaclePool.GetPooledComponent(), nullptr);
  boss->ShootObstacle();  // skipped, nothing breaks
}

}  // namespace
}  // namespace game::testing
