/*
 * Checks a turret by itself: how levels and bonuses become damage, range and health, how it breaks
 * and is repaired, and how it picks, follows and fires at enemies. Stats are recomputed when the
 * manager's UpdateTurretInfo runs, so a test changes the levels first and then calls it. Targeting
 * and firing are decided in the frame update, which is why those tests step frames between a
 * change and its effect. TurretFixture supplies the world and the makers for managers, enemies and
 * sounds.
 */
#include <cmath>
#include <set>

#include "engine/core/object/rotation.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/slider.h"
#include "turret_fixture.h"

namespace game {
namespace {

TEST(PercentMultiplierTest, TurnsPercentIntoFactor) {
  // The factor is 1 + percent / 100, so 12.5 gives 1.125.
  struct Case {
    float percent, factor;
  } cases[] = {{0.0f, 1.0f}, {50.0f, 1.5f}, {250.0f, 3.5f}, {100.0f, 2.0f}, {12.5f, 1.125f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Turret::PercentMultiplier(c.percent), c.factor) << c.percent;
  }
  // Compared exactly: even a tiny error here could push a whole damage value just below its
  // number, and the later cut to an integer would lose a point.
  EXPECT_EQ(Turret::PercentMultiplier(0.0f), 1.0f);  // exactly 1 without a bonus
}

class TurretStatsTest : public TurretFixture {};

TEST_F(TurretStatsTest, DamageRangeAndHealthFromLevelsAndBonuses) {
  MakeBonusManagers();
  TurretManager* manager = MakeManager(1, 12.9f, 30.0f);
  Turret* turret = MakeTurret(glm::vec3(0.0f), 200);
  TurretWeapon* plain = AddWeapon(&turret->GetEntity());
  TurretWeapon* strong = AddWeapon(&turret->GetEntity());
  strong->damageMultiplier = 1.5f;
  // Weapons are added after the turret was made, so it has to collect them before the first frame
  // hands out damage.
  TakeWeapons(turret);
  StepFrames(1);
  // No bonus: trunc(12.9) = 12, the 1.5 weapon gets 18; range 30 gives 3 world units.
  EXPECT_EQ(plain->damage, 12);
  EXPECT_EQ(strong->damage, 18);
  EXPECT_FLOAT_EQ(turret->rangeRadius, 3.0f);
  EXPECT_EQ(turret->CurrentHealth(), 200);
  EXPECT_TRUE(LogHas("DAMAGE SET: 12"));

  // Attack 150 % + GiantHammer 100 % = 250 %: factor 3.5. Range +50 %: 4.5 units.
  SetValue(attributes->turretAttackLevel.Get(), 150.0f);
  SetValue(RelicLevel(Relic::GiantHammer), 100.0f);
  SetValue(attributes->turretRangeLevel.Get(), 25.0f);
  SetValue(RelicLevel(Relic::DragonEye), 25.0f);
  // Changed levels have no effect on existing turrets until this call.
  manager->UpdateTurretInfo();
  // The base is cut to 12 before the bonus is applied. Using 12.9 would give trunc(45.15) = 45
  // instead of 42.
  EXPECT_EQ(plain->damage, 42);   // trunc(3.5 × 12)
  EXPECT_EQ(strong->damage, 63);  // trunc(1.5 × 42)
  EXPECT_FLOAT_EQ(turret->rangeRadius, 4.5f);
}

TEST_F(TurretStatsTest, HealthUpgradesRaiseTheMaximum) {
  MakeBonusManagers();
  TurretManager* manager = MakeManager();
  Turret* turret = MakeTurret(glm::vec3(0.0f), 200);
  engine::Entity* bar = world.CreateEntity("Bar", &turret->GetEntity());
  turret->hpSlider = bar->AddComponent<engine::Slider>();
  StepFrames(1);
  EXPECT_EQ(turret->MaxHealth(), 200);

  // Health attribute 30 % + LegendaryPotion 20 %: the maximum is trunc(1.5 × 200) = 300.
  SetValue(attributes->turretHealthLevel.Get(), 30.0f);
  SetValue(RelicLevel(Relic::LegendaryPotion), 20.0f);
  manager->UpdateTurretInfo();
  EXPECT_EQ(turret->MaxHealth(), 300);
  // The turret was at full health and stays full, as the current value rises along with the
  // maximum.
  EXPECT_EQ(turret->CurrentHealth(), 300);
  EXPECT_EQ(turret->health, 200);  // the template's base health is unchanged
  EXPECT_TRUE(LogHas("HEALTH SET: 300"));

  turret->TakeDamage(150);
  // The slider must divide by the raised maximum. Against the base health of 200 it would show
  // 0.75.
  EXPECT_FLOAT_EQ(turret->hpSlider->Value(), 0.5f);  // 150 of 300
  turret->SetHealth(1000);                           // a heal caps at the raised maximum
  EXPECT_EQ(turret->CurrentHealth(), 300);

  // Broken and repaired: back at the raised maximum.
  turret->TakeDamage(300);
  ASSERT_TRUE(turret->IsBroke());
  turret->UnBroke();
  EXPECT_FALSE(turret->IsBroke());
  EXPECT_EQ(turret->CurrentHealth(), 300);
}

TEST_F(TurretStatsTest, SetHealthCapsAndOnlyDamageBreaks) {
  Turret* turret = MakeTurret(glm::vec3(0.0f), 100);
  engine::Entity* smoke = world.CreateEntity("Smoke", &turret->GetEntity());
  smoke->SetActive(false);
  turret->smoke = smoke;
  engine::Entity* canvas = world.CreateEntity("Canvas", &turret->GetEntity());
  turret->canvas = canvas;
  StepFrames(1);

  turret->SetHealth(500);
  EXPECT_EQ(turret->CurrentHealth(), 100);
  // Setting health to 0 does not break the turret, since only TakeDamage checks for that.
  turret->SetHealth(0);
  EXPECT_EQ(turret->CurrentHealth(), 0);
  EXPECT_FALSE(turret->IsBroke());

  turret->SetHealth(30);
  // Starts from 30, so the hit lands on exactly 0 and shows that the limit itself counts as
  // broken.
  turret->TakeDamage(30);  // exactly 0 breaks
  EXPECT_TRUE(turret->IsBroke());
  EXPECT_TRUE(smoke->IsSwitchedOn());
  EXPECT_FALSE(canvas->IsSwitchedOn());

  turret->TakeDamage(25);  // a broken turret keeps falling below 0
  EXPECT_EQ(turret->CurrentHealth(), -25);
  EXPECT_TRUE(turret->IsBroke());
}

TEST_F(TurretStatsTest, BreakingSwapsTheLookAndRepairRestoresIt) {
  auto material = [&](const char* name) {
    return world.CreateEntity(name)->AddComponent<engine::Material>();
  };
  engine::Material* body = material("Body");
  engine::Material* barrel = material("Barrel");
  engine::Material* dead = material("Dead");
  engine::Material* intact = material("Intact");
  // Hooks wait until both renderers have their materials, so the turret can collect them and
  // remember each one's look when it starts.
  world.BeginDeferHooks();
  Turret* turret = MakeTurret(glm::vec3(0.0f));
  auto* bodyMesh = turret->GetEntity().AddComponent<engine::MeshRenderer>();
  bodyMesh->SetMaterial(body);
  auto* barrelMesh = turret->gunModel->AddComponent<engine::MeshRenderer>();
  barrelMesh->SetMaterial(barrel);
  turret->deathMaterial = dead;
  world.EndDeferHooks();
  StepFrames(1);
  // One renderer on the turret and one on the gun model. The size is asserted because a part
  // missing from this list would keep its look when the turret breaks.
  ASSERT_EQ(turret->renderers.size(), 2u);

  turret->TakeDamage(1000);
  EXPECT_EQ(bodyMesh->GetMaterial(), dead);
  EXPECT_EQ(barrelMesh->GetMaterial(), dead);
  turret->UnBroke();  // no initMaterial: every part gets its own look back
  EXPECT_EQ(bodyMesh->GetMaterial(), body);
  EXPECT_EQ(barrelMesh->GetMaterial(), barrel);

  // Once initMaterial is set it takes priority: repair gives it to all parts in place of their
  // remembered materials.
  turret->initMaterial = intact;
  turret->TakeDamage(1000);
  turret->UnBroke();
  EXPECT_EQ(bodyMesh->GetMaterial(), intact);
  EXPECT_EQ(barrelMesh->GetMaterial(), intact);
}

TEST_F(TurretStatsTest, EveryHitOnABrokenTurretRepeatsTheBreakSound) {
  engine::SilentAudioBackend* sound = MakeSoundManager({"Break"});
  Turret* turret = MakeTurret(glm::vec3(0.0f), 100);
  turret->brokeSoundEffect = "Break";
  StepFrames(1);
  turret->TakeDamage(60);
  EXPECT_TRUE(sound->History().empty());
  // Health goes 100, 40, -20, -21. The first hit is silent, the second breaks the turret, and the
  // third finds it already broken and plays the clip again.
  turret->TakeDamage(60);
  turret->TakeDamage(1);
  EXPECT_EQ(PlayedClips(*sound), (std::vector<std::string>{"Break", "Break"}));
}

class TurretTargetTest : public TurretFixture {
 protected:
  void SetUp() override {
    // The range is 3 units, so the tests below place enemies inside or outside that distance from
    // the origin.
    turret = MakeTurret(glm::vec3(0.0f), 100, 3.0f);
    weapon = AddWeapon(&turret->GetEntity(), 1.0f);
    TakeWeapons(turret);
  }
  Turret* turret = nullptr;
  TurretWeapon* weapon = nullptr;
};

TEST_F(TurretTargetTest, IgnoresEnemiesOutsideBattle) {
  // Well within range, so the only thing keeping the turret from taking it is that no battle has
  // started.
  MakeEnemy(glm::vec3(0.0f, 0.0f, 2.0f));
  StepFrames(5);
  EXPECT_FALSE(turret->enemy);
  EXPECT_FALSE(turret->isAttacking);
}

TEST_F(TurretTargetTest, PicksAnEnemyInRangeAtRandomAndKeepsIt) {
  StandingEnemy* near = MakeEnemy(glm::vec3(0.0f, 0.0f, 1.5f));
  StandingEnemy* far = MakeEnemy(glm::vec3(2.5f, 0.0f, 0.0f));
  MakeEnemy(glm::vec3(0.0f, 0.0f, 6.0f));  // out of range
  StartBattle();
  std::set<const engine::Entity*> chosen;
  for (uint64_t seed = 1; seed <= 16; ++seed) {
    // Drops the target so that the next frame has to choose again. With fixed seeds the 16 choices
    // are the same on every run.
    turret->LoseEnemy();
    world.Random().Seed(seed);
    StepFrames(1);
    ASSERT_TRUE(turret->enemy);
    chosen.insert(turret->enemy.Get());
  }
  // Either enemy in range may be taken (not always the nearest), never the one outside.
  EXPECT_EQ(chosen, (std::set<const engine::Entity*>{&near->GetEntity(), &far->GetEntity()}));
  EXPECT_TRUE(turret->isAttacking);
  EXPECT_TRUE(weapon->IsFiring());

  // The target stays while in range, even with the other one closer.
  turret->enemy = &far->GetEntity();
  // Ten frames with a closer enemy at 1.5 while the target stands at 2.5: a turret that searched
  // every frame could switch.
  StepFrames(10);
  EXPECT_EQ(turret->enemy.Get(), &far->GetEntity());

  // Leaving the range drops it and stops the weapons; the next frame finds the other.
  far->GetTransform().SetPosition(glm::vec3(5.0f, 0.0f, 0.0f));
  // Dropping a target and finding the next take separate frames, so for one frame the turret has
  // no enemy and its weapons are silent.
  StepFrames(1);
  EXPECT_FALSE(turret->enemy);
  EXPECT_FALSE(turret->isAttacking);
  EXPECT_FALSE(weapon->IsFiring());
  StepFrames(1);
  EXPECT_EQ(turret->enemy.Get(), &near->GetEntity());
}

TEST_F(TurretTargetTest, DeactivatedTargetIsDropped) {
  StandingEnemy* enemy = MakeEnemy(glm::vec3(0.0f, 0.0f, 2.0f));
  StartBattle();
  StepFrames(1);
  ASSERT_EQ(turret->enemy.Get(), &enemy->GetEntity());
  // The entity still exists and is still in range, so the turret has to check that its target is
  // active as well as near.
  enemy->GetEntity().SetActive(false);
  StepFrames(1);
  EXPECT_FALSE(turret->enemy);
  EXPECT_FALSE(weapon->IsFiring());
}

TEST_F(TurretTargetTest, GunTurnsByRotateSpeedAndKeepsOnlyHeading) {
  turret->rotateSpeed = 90.0f;
  // To the right and a little above: the gun only yaws toward +X, a bounded step a frame.
  MakeEnemy(glm::vec3(2.0f, 0.5f, 0.0f));
  StartBattle();
  StepFrames(1);
  const glm::vec3 e = engine::ToEulerDegrees(turret->gunModel->GetTransform().Rotation());
  EXPECT_GT(e.y, 0.0f);
  // At 90 degrees per second one frame may turn the gun by at most 90 × FRAME; the 0.01 absorbs
  // rounding.
  EXPECT_LE(e.y, 90.0f * FRAME + 0.01f);
  // Euler angles may come back just under 360. remainder folds 359.9999 to -0.0001, so it still
  // counts as level.
  EXPECT_NEAR(std::remainder(e.x, 360.0f), 0.0f, 1e-3f);
  EXPECT_NEAR(std::remainder(e.z, 360.0f), 0.0f, 1e-3f);
  // The pitch left over keeps each step a fraction of the whole turn: the heading converges.
  StepSeconds(3.0f);
  EXPECT_NEAR(engine::ToEulerDegrees(turret->gunModel->GetTransform().Rotation()).y, 90.0f, 0.05f);
}

TEST_F(TurretTargetTest, RestingTurretTracksButDoesNotFire) {
  // Rest holds back attacking but not the search for a target, so after UnRest a single frame is
  // enough to fire.
  turret->Rest();
  MakeEnemy(glm::vec3(0.0f, 0.0f, 2.0f));
  StartBattle();
  StepFrames(3);
  EXPECT_TRUE(turret->enemy);
  EXPECT_FALSE(turret->isAttacking);
  EXPECT_FALSE(weapon->IsFiring());
  turret->UnRest();
  StepFrames(1);
  EXPECT_TRUE(turret->isAttacking);
  EXPECT_TRUE(weapon->IsFiring());
}

TEST_F(TurretTargetTest, BrokenTurretStopsItsWeaponsNextFrame) {
  MakeEnemy(glm::vec3(0.0f, 0.0f, 2.0f));
  StartBattle();
  StepFrames(1);
  ASSERT_TRUE(weapon->IsFiring());
  // TakeDamage only marks the turret as broken. The frame update then stops the weapons, so code
  // that reads IsFiring right after a break still sees true.
  turret->TakeDamage(1000);
  EXPECT_TRUE(weapon->IsFiring());  // the break itself does not stop them
  StepFrames(1);
  EXPECT_FALSE(weapon->IsFiring());
  EXPECT_FALSE(turret->isAttacking);
}

}  // namespace
}  // namespace game
