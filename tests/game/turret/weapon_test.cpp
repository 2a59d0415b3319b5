/*
 * Drives turret weapons frame by frame and checks when they fire, how power changes alter the
 * period, how the barrel recoils, and what the laser hits and shows. A change of prevAttackTime
 * between two frames marks a shot, so no bullet is needed to count one. Shots land on frames, so
 * upper time limits allow one FRAME of lateness plus a small float margin. Tests that call
 * ShootBullet or Attack themselves step a frame first, so that the weapon has had its first run.
 */
#include <vector>

#include "turret_fixture.h"

namespace game {
namespace {

class WeaponTest : public TurretFixture {
 protected:
  void SetUp() override {
    holder = world.CreateEntity("Holder");
    weapon = AddWeapon(holder, 1.0f);
    StepFrames(1);  // first run: the base period is taken
  }

  // Steps `seconds` and returns the game times of the shots fired meanwhile.
  std::vector<float> ShotsDuring(float seconds) {
    std::vector<float> shots;
    // Starting from the current value keeps a shot fired before the call out of the result.
    float last = weapon->prevAttackTime;
    // Adding 0.5 rounds to the nearest frame count; a bare cast would drop a frame whenever the
    // division ends just below a whole number.
    const int frames = static_cast<int>(seconds / FRAME + 0.5f);
    for (int i = 0; i < frames; ++i) {
      StepFrames(1);
      // Sampling once per frame means that two shots in the same frame would count as one.
      if (weapon->prevAttackTime != last) {
        last = weapon->prevAttackTime;
        shots.push_back(last);
      }
    }
    return shots;
  }

  engine::Entity* holder = nullptr;
  TurretWeapon* weapon = nullptr;
};

TEST_F(WeaponTest, AttackStartsOneScheduleWithAJitteredFirstShot) {
  // Several seeds give the first-shot delay different random draws, so the bounds are not met by
  // one lucky value.
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    world.Random().Seed(seed);
    const float start = Now();
    weapon->Attack();
    weapon->Attack();  // does not double the rate
    const std::vector<float> shots = ShotsDuring(4.0f);
    ASSERT_FALSE(shots.empty());
    EXPECT_GE(shots[0] - start, 1.0f - 1e-4f);
    // The first shot waits one period plus up to 0.2 s of jitter, here 1.0 to 1.2 s. The jitter
    // does not scale with the period: the idle power-up test allows 0.5 to 0.7 s.
    EXPECT_LE(shots[0] - start, 1.2f + FRAME + 1e-4f);
    for (size_t i = 1; i < shots.size(); ++i) {
      EXPECT_NEAR(shots[i] - shots[i - 1], 1.0f, FRAME + 1e-4f);
    }
    // With the earliest first shot, shots fall at about 1, 2, 3 and 4 s, so four is the most one
    // schedule can give. A second schedule from the repeated Attack would give about twice as
    // many.
    EXPECT_LE(shots.size(), 4u);
    weapon->StopAttack();
    EXPECT_FALSE(weapon->IsFiring());
    // 1.5 s is longer than the longest first delay of 1.2 s, so a schedule that survived
    // StopAttack would show a shot here.
    EXPECT_TRUE(ShotsDuring(1.5f).empty());
  }
}

TEST_F(WeaponTest, PowerChangesDuringBattleRestartWithAnImmediateShot) {
  StartBattle();
  weapon->Attack();
  // After 0.3 s the first regular shot is still at least 0.7 s away, so a shot right after Powerup
  // can come from the restart alone.
  StepSeconds(0.3f);
  const float powered = Now();
  weapon->Powerup();
  EXPECT_FLOAT_EQ(weapon->attackFrequency, 0.5f);
  std::vector<float> shots = ShotsDuring(2.0f);
  // At 0.5 s apart from an immediate start, shots fall at about 0, 0.5, 1.0 and 1.5 s, which makes
  // four within the 2 s.
  ASSERT_GE(shots.size(), 4u);
  EXPECT_LE(shots[0] - powered, FRAME + 1e-4f);  // at once
  for (size_t i = 1; i < shots.size(); ++i) {
    EXPECT_NEAR(shots[i] - shots[i - 1], 0.5f, FRAME + 1e-4f);
  }

  weapon->Powerup();  // a second power-up still halves the base period
  EXPECT_FLOAT_EQ(weapon->attackFrequency, 0.5f);
  EXPECT_TRUE(LogHas("UP: 0.5"));

  const float down = Now();
  weapon->Powerdown();
  EXPECT_FLOAT_EQ(weapon->attackFrequency, 1.0f);
  shots = ShotsDuring(3.5f);
  // Shots at about 0, 1, 2 and 3 s fit into 3.5 s; asking for three leaves room at the end.
  ASSERT_GE(shots.size(), 3u);
  EXPECT_LE(shots[0] - down, FRAME + 1e-4f);
  for (size_t i = 1; i < shots.size(); ++i) {
    EXPECT_NEAR(shots[i] - shots[i - 1], 1.0f, FRAME + 1e-4f);
  }
  EXPECT_TRUE(LogHas("DOWN: 1"));
}

TEST_F(WeaponTest, PowerupWhileIdleOrOutsideBattleOnlyChangesThePeriod) {
  weapon->Powerup();
  EXPECT_FALSE(weapon->IsFiring());
  const float start = Now();
  weapon->Attack();
  std::vector<float> shots = ShotsDuring(2.0f);
  ASSERT_GE(shots.size(), 2u);
  EXPECT_GE(shots[0] - start, 0.5f - 1e-4f);
  EXPECT_LE(shots[0] - start, 0.7f + FRAME + 1e-4f);

  // Firing outside a battle: the running schedule keeps its period.
  weapon->Powerdown();
  shots = ShotsDuring(1.6f);
  // At 0.5 s apart, 1.6 s holds three shots, while the new 1.0 s period would allow no more than
  // two.
  ASSERT_GE(shots.size(), 3u);
  EXPECT_NEAR(shots[1] - shots[0], 0.5f, FRAME + 1e-4f);
}

TEST_F(WeaponTest, RecoilFollowsTheDefaultCurve) {
  // A new gun is used because the one from SetUp has already had its first run, and the model
  // should be in place before that.
  TurretWeapon* gun = AddWeapon(holder, 1.0f);
  engine::Entity* barrel = world.CreateEntity("Barrel", &gun->GetEntity());
  barrel->GetTransform().SetLocalPosition(glm::vec3(0.0f, 0.2f, 0.3f));
  gun->model = barrel;
  StepFrames(1);
  gun->ShootBullet();
  StepFrames(12);  // 0.2 s after the shot
  // The curve value is added to the resting z: at 0.2 s it is -0.2, so the barrel stands at 0.1.
  // The y value has to stay at rest.
  EXPECT_NEAR(barrel->GetTransform().LocalPosition().z, 0.3f - 0.2f, 0.02f);
  EXPECT_FLOAT_EQ(barrel->GetTransform().LocalPosition().y, 0.2f);
  StepFrames(12);  // 0.4 s: at rest
  EXPECT_NEAR(barrel->GetTransform().LocalPosition().z, 0.3f, 1e-4f);
  EXPECT_FLOAT_EQ(TurretWeapon::DefaultRecoilCurve().Evaluate(0.0f), -0.4f);
  EXPECT_FLOAT_EQ(TurretWeapon::DefaultRecoilCurve().Evaluate(0.2f), -0.2f);
}

TEST_F(WeaponTest, PoolRunsDryWithoutStoppingTheShots) {
  engine::Entity* bulletTemplate = MakeBulletTemplate(1.0f, Bullet::Effect::None, 10.0f);
  TurretWeapon* gun = AddWeapon(holder, 1.0f, bulletTemplate);
  StepFrames(1);
  // No frame is stepped between these shots, so no bullet gets the time to fly off and return to
  // the pool.
  for (int i = 0; i < TurretWeapon::BULLET_POOL_SIZE; ++i) {
    gun->ShootBullet();
  }
  EXPECT_EQ(gun->pool.GetPooledComponent(), nullptr);
  // Game time has to move on, or the next shot would carry the same time as the last one and the
  // comparison would fail.
  StepFrames(1);
  const float before = gun->prevAttackTime;
  gun->ShootBullet();  // no bullet left: the shot still counts for the recoil
  EXPECT_GT(gun->prevAttackTime, before);
}

TEST_F(WeaponTest, EveryShotPlaysTheWeaponsSoundEvenWithoutABullet) {
  engine::SilentAudioBackend* sound = MakeSoundManager({"Shot", "Laser"});
  weapon->soundEffect = "Shot";
  TurretWeaponLaser* laser = AddLaser(holder);
  laser->soundEffect = "Laser";
  StepFrames(1);
  weapon->ShootBullet();  // no bullet template: no bullet, the sound still plays
  laser->ShootBullet();
  // The list is compared whole, so an extra clip or a swapped order fails too.
  EXPECT_EQ(PlayedClips(*sound), (std::vector<std::string>{"Shot", "Laser"}));
}

class LaserTest : public TurretFixture {};

TEST_F(LaserTest, HitsEveryEnemyOnItsLine) {
  engine::Entity* holder = world.CreateEntity("Holder");
  TurretWeaponLaser* laser = AddLaser(holder, 1.0f);
  laser->damage = 9;
  // The beam reaches 50 units along z, so the enemy at 49 is hit and the one at 52 is not. The one
  // at x = 3 is within reach but off the line.
  StandingEnemy* first = MakeEnemy(glm::vec3(0.0f, 0.0f, 3.0f));
  StandingEnemy* behind = MakeEnemy(glm::vec3(0.0f, 0.0f, 10.0f));
  StandingEnemy* last = MakeEnemy(glm::vec3(0.0f, 0.0f, 49.0f));
  StandingEnemy* beyond = MakeEnemy(glm::vec3(0.0f, 0.0f, 52.0f));
  StandingEnemy* aside = MakeEnemy(glm::vec3(3.0f, 0.0f, 5.0f));
  StepFrames(1);
  laser->ShootBullet();
  for (StandingEnemy* hit : {first, behind, last}) {
    ASSERT_EQ(hit->hits.size(), 1u);
    EXPECT_EQ(hit->hits[0].damage, 9);
    EXPECT_FALSE(hit->hits[0].critical);
  }
  EXPECT_TRUE(beyond->hits.empty());
  EXPECT_TRUE(aside->hits.empty());
  EXPECT_FALSE(first->GetEntity().GetComponent<IceBulletEffect>()->IsEnabled());
}

TEST_F(LaserTest, BeamShowsWhileAttackingAndStaysThroughPowerChanges) {
  engine::Entity* holder = world.CreateEntity("Holder");
  TurretWeaponLaser* laser = AddLaser(holder, 1.0f);
  engine::Entity& beam = laser->laser->GetEntity();
  StepFrames(1);
  StartBattle();
  laser->Attack();
  EXPECT_TRUE(beam.IsSwitchedOn());
  // The first beam point is the far end, 50 units ahead.
  EXPECT_EQ(laser->laser->positions[0], glm::vec3(0.0f, 0.0f, 50.0f));

  // In a battle a power change restarts the schedule, and that restart must not leave the beam
  // hidden.
  laser->Powerup();
  EXPECT_TRUE(laser->IsFiring());
  EXPECT_TRUE(beam.IsSwitchedOn());  // firing goes on, so the beam stays
  laser->Powerdown();
  EXPECT_TRUE(beam.IsSwitchedOn());

  laser->StopAttack();
  EXPECT_FALSE(beam.IsSwitchedOn());
  EXPECT_FALSE(laser->IsFiring());
  laser->Powerup();  // not firing: the beam stays hidden
  EXPECT_FALSE(beam.IsSwitchedOn());
}

TEST_F(LaserTest, TurretFiresItsWeaponsAtATargetInRange) {
  Turret* turret = MakeTurret(glm::vec3(0.0f), 100, 5.0f);
  turret->rotateSpeed = 100000.0f;  // faces the target at once
  // The laser hangs on the gun model and so turns with it. The enemy stands along x while an
  // unturned beam runs along z, so hits also prove that the turret has turned.
  TurretWeaponLaser* laser = AddLaser(turret->gunModel.Get(), 0.5f);
  TakeWeapons(turret);
  StandingEnemy* enemy = MakeEnemy(glm::vec3(3.0f, 0.0f, 0.0f));
  StartBattle();
  StepSeconds(2.0f);
  // Shots from 0.5 to 0.7 s after the target was found, then every 0.5 s.
  EXPECT_GE(enemy->hits.size(), 3u);
  // A first shot at 0.5 s gives hits at 0.5, 1.0, 1.5 and 2.0 s; one at 0.7 s gives 0.7, 1.2 and
  // 1.7 s. Hence three or four.
  EXPECT_LE(enemy->hits.size(), 4u);
  EXPECT_TRUE(laser->laser->GetEntity().IsSwitchedOn());
  EXPECT_EQ(turret->damageDealt, static_cast<int64_t>(enemy->hits.size()) * laser->damage)
      << "the turret is credited with its laser's hits";
}

}  // namespace
}  // namespace game
