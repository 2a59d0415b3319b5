/*
 * Tests what each skill does once it has landed, skipping the fall: a copy of a template is
 * placed, reads its level value and is activated by hand. The level value means something
 * different for each skill: damage for the bomb, tenths of a unit of radius for heal and pull,
 * seconds for the powerup. Tests set values and template fields before landing a copy, then step
 * time to watch the effect end. The battle started in SetUp is part of the state they share.
 */
#include <cmath>

#include "game/battle/battle_manager.h"
#include "skill_fixture.h"

namespace game {
namespace {

class SkillEffectTest : public SkillFixture {
 protected:
  void SetUp() override {
    StartSkillBattle();
    StepFrames(1);
  }
  /// A copy of `templ` landed and activated at `at` on the ground.
  template <class T>
  T* Land(const T& templ, const glm::vec3& at) {
    T* copy = world.Instantiate(templ, at, glm::quat(1, 0, 0, 0));
    // Must come before Activate, which works with the damage, radius or duration taken from the
    // level here.
    copy->UpdateValue();
    copy->Activate();
    return copy;
  }
  Turret* HurtTurret(const glm::vec3& at, int32_t health, int32_t left) {
    Turret* turret = MakeTurret(at, health);
    turret->SetHealth();
    turret->SetHealth(left);
    return turret;
  }
};

TEST_F(SkillEffectTest, TheBombHitsEveryEnemyInItsBlastWithItsTruncatedLevelValue) {
  SetValue(levels[0], 99.9f);
  StandingEnemy* near = MakeEnemy(glm::vec3(1.0f, 0.0f, 0.0f));
  StandingEnemy* edge = MakeEnemy(glm::vec3(0.0f, 0.0f, -2.2f));  // its box reaches into 2.0
  StandingEnemy* far = MakeEnemy(glm::vec3(3.0f, 0.0f, 0.0f));
  SkillBomb* blast = Land(*bomb, glm::vec3(0.0f));
  // 99.9 is cut to 99, not rounded to 100.
  EXPECT_EQ(blast->damage, 99);
  ASSERT_EQ(near->hits.size(), 1u);
  EXPECT_EQ(near->hits[0].damage, 99);
  EXPECT_FALSE(near->hits[0].critical);
  EXPECT_EQ(edge->hits.size(), 1u);
  EXPECT_TRUE(far->hits.empty());
  EXPECT_EQ(near->CurrentHealth(), 1000 - 99);
  // Removed once the blast has played.
  const engine::Ref<SkillBomb> ref(blast);
  EXPECT_TRUE(blast->explosion->GetEntity().IsSwitchedOn());
  // Longer than the 0.5 second explosion and its 0.1 second particles together.
  StepSeconds(1.0f);
  EXPECT_FALSE(ref);
}

TEST_F(SkillEffectTest, TheHealGivesBackHalfTheMaximumWithinItsRadius) {
  SetValue(levels[1], 35.0f);
  Turret* low = HurtTurret(glm::vec3(1.0f, 0.0f, 0.0f), 101, 10);
  Turret* high = HurtTurret(glm::vec3(-2.9f, 0.0f, 0.0f), 100, 90);
  Turret* outside = HurtTurret(glm::vec3(0.0f, 0.0f, 4.1f), 100, 10);  // its sphere ends at 3.6
  SkillHeal* glow = Land(*heal, glm::vec3(0.0f));
  // The level value counts tenths: 35 gives a radius of 3.5.
  EXPECT_FLOAT_EQ(glow->rangeRadius, 3.5f);
  // Half of 101 is cut to 50, so 10 becomes 60.
  EXPECT_EQ(low->CurrentHealth(), 60);
  // 90 + 50 would be 140; the health stops at the maximum of 100.
  EXPECT_EQ(high->CurrentHealth(), 100);
  EXPECT_EQ(outside->CurrentHealth(), 10);
}

TEST_F(SkillEffectTest, APullWithoutScatterPutsEveryCaughtEnemyOnTheLandingPoint) {
  SetValue(levels[2], 30.0f);  // radius 3
  pull->accuracy = 0.0f;
  pull->speed = 100.0f;  // 100 × 1/60 > 1: the whole way in one frame
  StandingEnemy* a = MakeEnemy(glm::vec3(2.0f, 0.0f, 1.0f));
  StandingEnemy* b = MakeEnemy(glm::vec3(-1.3f, 0.0f, -0.7f));
  StandingEnemy* stubborn = MakeEnemy(glm::vec3(0.0f, 0.0f, 1.5f));
  // An enemy that refuses pulling stays where it is, even well inside the radius.
  stubborn->canPull = false;
  const glm::vec3 landing(0.5f, 0.0f, -0.25f);
  SkillPull* swirl = Land(*pull, landing);
  EXPECT_FLOAT_EQ(swirl->pullRadius, 3.0f);
  EXPECT_TRUE(a->isPulling);
  EXPECT_FALSE(stubborn->isPulling);
  // The sequence's first step moved them already.
  for (StandingEnemy* e : {a, b}) {
    const glm::vec3 p = e->GetTransform().Position();
    EXPECT_NEAR(p.x, landing.x, 1e-5f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    EXPECT_NEAR(p.z, landing.z, 1e-5f);
  }
  EXPECT_EQ(stubborn->GetTransform().Position(), glm::vec3(0.0f, 0.0f, 1.5f));
  // Just past the pull's `time` of 1 second set by the fixture.
  StepSeconds(1.1f);
  EXPECT_FALSE(a->isPulling) << "free again after `time` seconds";
  EXPECT_FALSE(b->isPulling);
}

TEST_F(SkillEffectTest, APullApproachesByItsSpeedAndScattersWithinItsAccuracy) {
  SetValue(levels[2], 50.0f);
  pull->accuracy = 0.5f;
  pull->speed = 3.0f;  // 5 % of the way left per frame
  StandingEnemy* e = MakeEnemy(glm::vec3(4.0f, 0.0f, 0.0f));
  Land(*pull, glm::vec3(0.0f));
  // The first step goes from 4 to 3.8 if the target is the landing point itself. Scatter moves the
  // target by up to 0.5, of which one step covers 5 %, hence the 0.025 of slack.
  EXPECT_NEAR(e->GetTransform().Position().x, 4.0f - 0.05f * (4.0f - 0.0f), 0.05f * 0.5f + 1e-4f);
  StepSeconds(1.0f);
  const glm::vec3 p = e->GetTransform().Position();
  EXPECT_GE(p.x, -1e-3f);
  // After 60 more steps about 0.95^60 = 4.6 % of the way is left, roughly 0.18 of the 4 units, on
  // top of the largest scatter.
  EXPECT_LE(p.x, 0.5f + 4.0f * std::pow(0.95f, 60.0f) + 1e-3f);
  // The enemy starts at z 0 and the scatter only adds, between 0 and 0.5, so z cannot turn
  // negative.
  EXPECT_GE(p.z, 0.0f);
  EXPECT_LE(p.z, 0.5f);
}

TEST_F(SkillEffectTest, OverlappingPowerupsEndWithWhicheverEndsFirst) {
  SetValue(levels[3], 3.0f);
  Turret* turret = MakeTurret(glm::vec3(1.0f, 0.0f, 0.0f));
  TurretWeapon* weapon = AddWeapon(&turret->GetEntity(), 1.0f);
  TakeWeapons(turret);
  StepFrames(1);
  SkillPowerup* first = Land(*powerup, glm::vec3(0.0f));
  EXPECT_FLOAT_EQ(first->powerupDuration, 3.0f);
  // The powerup halves the time value from 1.0 to 0.5.
  EXPECT_FLOAT_EQ(weapon->attackFrequency, 0.5f);
  StepSeconds(1.0f);
  SkillPowerup* second = Land(*powerup, glm::vec3(0.5f, 0.0f, 0.0f));
  ASSERT_EQ(second->powerupTurrets.size(), 1u);
  const engine::Ref<SkillPowerup> firstRef(first);
  // 3.1 seconds after the first landing and 2.1 after the second: only the first has run out.
  StepSeconds(2.1f);
  EXPECT_FLOAT_EQ(weapon->attackFrequency, 1.0f) << "the first one's end powers it down";
  EXPECT_FALSE(firstRef);
  EXPECT_TRUE(second->powerup->IsSwitchedOn());
  StepSeconds(1.0f);
  // Now the second has ended too. The weapon was already back at 1.0 and must not be raised a
  // second time to 2.0.
  EXPECT_FLOAT_EQ(weapon->attackFrequency, 1.0f);
}

TEST_F(SkillEffectTest, TheEndOfABattlePowersDownEveryTurretAndRemovesTheSkills) {
  // A real battle controller this time: its end handling powers the turrets down.
  engine::Entity* controller = world.CreateTemplate("RealBattle");
  controller->AddComponent<BattleManager>();
  gameManager->normalBattleManagerPrefab = {"RealBattle", controller};
  // SetUp has already started a battle with the fixture's controller; it must end before the
  // replaced prefab can be used.
  EndBattle();
  StepFrames(1);
  Turret* turret = MakeTurret(glm::vec3(0.0f));
  TurretWeapon* weapon = AddWeapon(&turret->GetEntity(), 1.0f);
  TakeWeapons(turret);
  StartSkillBattle();
  StepFrames(2);
  SkillPowerup* aura = Land(*powerup, glm::vec3(0.0f));
  const engine::Ref<SkillPowerup> ref(aura);
  // Makes sure the turret is powered up, or the check after the battle would prove nothing.
  ASSERT_FLOAT_EQ(weapon->attackFrequency, 0.5f);
  ASSERT_NE(BattleManager::instance.Get(), nullptr);
  BattleManager::instance->GameOver();
  // The aura would last 30 seconds by its level value, so after a single frame only the end of the
  // battle can have removed it.
  StepFrames(1);
  EXPECT_FLOAT_EQ(weapon->attackFrequency, 1.0f);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace game
