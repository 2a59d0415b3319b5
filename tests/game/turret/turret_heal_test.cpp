/*
 * Tests two ways turrets regain health: TurretHeal, which heals turrets within reach at an
 * interval during a battle, and TurretHealer, which heals the turrets in its list each frame and
 * on a press. Tests that set a health by hand step one frame first, because a turret's first run
 * sets it to full. They then step the world at 1/60 s and compare exact health values, so the heal
 * amounts and start values are picked to show caps, double heals and missed heals.
 */
#include "game/turret/turret_heal.h"

#include <vector>

#include "engine/render/particle_effect.h"
#include "game/turret/turret_healer.h"
#include "turret_fixture.h"

namespace game {
namespace {

class TurretHealTest : public TurretFixture {
 protected:
  /// A healing turret at the origin with the given heal, reach 3, and a heal particle.
  TurretHeal* MakeHealer(float interval, int32_t amount) {
    Turret* turret = MakeTurret(glm::vec3(0.0f));
    auto* heal = turret->GetEntity().AddComponent<TurretHeal>();
    heal->interval = interval;
    heal->healAmount = amount;
    heal->rangeRadius = 3.0f;
    engine::Entity* glow = world.CreateEntity("Glow", &turret->GetEntity());
    auto* effect = glow->AddComponent<engine::ParticleEffect>();
    // Off at the start, so that an emitting particle later can only come from a heal.
    effect->playOnActivate = false;
    heal->particle = effect;
    return heal;
  }

  /// Steps up to `seconds` and returns the health of `turret` after each change.
  std::vector<int32_t> HealthChanges(const Turret* turret, float seconds) {
    // Health is sampled once per frame, so several heals within one frame appear as a single entry
    // holding their sum.
    std::vector<int32_t> out;
    int32_t last = turret->CurrentHealth();
    for (int i = 0; i < static_cast<int>(seconds / FRAME + 0.5f); ++i) {
      StepFrames(1);
      if (turret->CurrentHealth() != last) {
        last = turret->CurrentHealth();
        out.push_back(last);
      }
    }
    return out;
  }
};

TEST_F(TurretHealTest, HealsANeighbourToFullInThreeHealsCarryingTheExcessOver) {
  TurretHeal* healer = MakeHealer(2.0f, 10);
  Turret* hurt = MakeTurret(glm::vec3(2.0f, 0.0f, 0.0f));
  Turret* far = MakeTurret(glm::vec3(6.0f, 0.0f, 0.0f));
  // The turrets' first run must be over before the health is lowered, or it would fill it up
  // again.
  StepFrames(1);
  hurt->SetHealth(75);
  far->SetHealth(75);
  StartBattle();

  const float start = Now();
  std::vector<float> heals;
  int32_t last = hurt->CurrentHealth();
  std::vector<int32_t> healths;
  // 7 s are enough for heals at about 2.03, 4.05 and 6.07 s.
  for (int i = 0; i < 7 * 60; ++i) {
    StepFrames(1);
    if (hurt->CurrentHealth() != last) {
      last = hurt->CurrentHealth();
      healths.push_back(last);
      heals.push_back(Now() - start);
      EXPECT_TRUE(healer->particle->IsEmitting()) << "each heal plays the particle";
    }
  }
  // 75 + 10 = 85, then 95; the third heal would give 105 and is cut to the turret's health of 100.
  EXPECT_EQ(healths, (std::vector<int32_t>{85, 95, 100}));
  ASSERT_EQ(heals.size(), 3u);
  // A heal comes one frame after 2 s have gathered, and the excess counts toward the next.
  EXPECT_NEAR(heals[0], 2.0f + 2 * FRAME, FRAME + 1e-3f);
  EXPECT_NEAR(heals[1] - heals[0], 2.0f + FRAME, FRAME + 1e-3f);
  EXPECT_NEAR(heals[2] - heals[1], 2.0f + FRAME, FRAME + 1e-3f);
  EXPECT_EQ(far->CurrentHealth(), 75) << "outside the reach";
  // The healer stands in its own reach, so it gets the three heals too.
  EXPECT_EQ(healer->turret->CurrentHealth(), 100) << "a full turret stays at its health";
}

TEST_F(TurretHealTest, BrokenHealerOrNoBattleHealsNothingAndRestartsTheCount) {
  TurretHeal* healer = MakeHealer(1.0f, 10);
  Turret* hurt = MakeTurret(glm::vec3(1.0f, 0.0f, 0.0f));
  StepFrames(1);
  hurt->SetHealth(50);
  EXPECT_TRUE(HealthChanges(hurt, 2.0f).empty()) << "no battle";
  EXPECT_EQ(healer->timer, 0.0f);

  StartBattle();
  StepSeconds(0.5f);
  // The count has to be clearly above zero here, or the reset checked below would prove nothing.
  // At 0.5 s of a 1 s interval no heal has come yet.
  EXPECT_GT(healer->timer, 0.4f);
  healer->turret->TakeDamage(1000);
  StepFrames(1);
  EXPECT_EQ(healer->timer, 0.0f);
  // 3 s would hold about three heals if the broken healer still counted.
  EXPECT_TRUE(HealthChanges(hurt, 3.0f).empty()) << "a broken healer does not heal";

  healer->turret->UnBroke();
  // Gathers half an interval again, so that the zero below comes from the end of the battle and
  // not from the earlier break.
  StepSeconds(0.5f);
  gameManager->StopBattle();
  StepFrames(1);
  EXPECT_EQ(healer->timer, 0.0f) << "the end of the battle restarts the count";
}

TEST_F(TurretHealTest, HealsBrokenTurretsAndOncePerColliderInReach) {
  MakeHealer(1.0f, 10);
  Turret* broken = MakeTurret(glm::vec3(1.0f, 0.0f, 0.0f));
  Turret* twoColliders = MakeTurret(glm::vec3(-1.0f, 0.0f, 0.0f));
  engine::Entity* part = world.CreateEntity("Part", &twoColliders->GetEntity());
  part->SetLayer(TURRET_LAYER);
  // A second collider on a child of the same turret and on the same layer, also well within the
  // reach of 3.
  part->AddComponent<engine::SphereCollider>()->radius = 0.3f;
  StepFrames(1);
  // Damage is not cut at zero: 100 - 150 = -50, and one heal of 10 gives the -40 expected below.
  broken->TakeDamage(150);
  twoColliders->SetHealth(50);
  StartBattle();
  // Long enough for the first heal at just over 1 s, too short for a second.
  StepSeconds(1.1f);
  EXPECT_EQ(broken->CurrentHealth(), -40);
  EXPECT_TRUE(broken->IsBroke()) << "healing does not mend";
  // One heal counted for both colliders: 50 + 2 * 10 = 70.
  EXPECT_EQ(twoColliders->CurrentHealth(), 70);
}

TEST_F(TurretHealTest, HealerHealsNothingUntilItListsTheTurrets) {
  Turret* a = MakeTurret(glm::vec3(0.0f));
  Turret* b = MakeTurret(glm::vec3(4.0f, 0.0f, 0.0f));
  auto* healer = world.CreateEntity("Healer")->AddComponent<TurretHealer>();
  healer->healAmount = 3;
  StepFrames(1);
  a->SetHealth(10);
  b->SetHealth(98);
  // Without a list, neither a press nor the frames after it may heal.
  healer->OnPointerDown({});
  StepFrames(5);
  EXPECT_EQ(a->CurrentHealth(), 10);
  EXPECT_FALSE(healer->turrets.has_value());

  EXPECT_TRUE(healer->OnUiAction("UpdateTurrets", {}));
  ASSERT_TRUE(healer->turrets.has_value());
  EXPECT_EQ(healer->turrets->size(), 2u);
  // Two frames at 3 each: a goes from 10 to 16, while b would reach 104 from 98 and is cut to 100.
  StepFrames(2);  // every frame, in or out of a battle
  EXPECT_EQ(a->CurrentHealth(), 16);
  EXPECT_EQ(b->CurrentHealth(), 100) << "up to the turret's health";
  healer->OnPointerDown({});
  // The press heals at once, with no frame stepped in between: 16 + 3 = 19.
  EXPECT_EQ(a->CurrentHealth(), 19);
}

TEST_F(TurretHealTest, HealerKeepsItsListWhenNoTurretIsFound) {
  Turret* a = MakeTurret(glm::vec3(0.0f));
  auto* healer = world.CreateEntity("Healer")->AddComponent<TurretHealer>();
  healer->UpdateTurrets();
  // Turrets are found by their tag, so the next search comes up empty while the turret itself
  // still lives.
  a->GetEntity().SetTag("NoTag");
  healer->UpdateTurrets();
  ASSERT_TRUE(healer->turrets.has_value());
  EXPECT_EQ(healer->turrets->size(), 1u);
  world.Destroy(&a->GetEntity());
  StepFrames(2);  // a destroyed turret in the list is skipped
  // Skipping does not shrink the list; the destroyed turret's entry stays in it.
  EXPECT_EQ(healer->turrets->size(), 1u);
}

}  // namespace
}  // namespace game
