/*
 * Plays whole rounds of holding and dropping skills against the running game world: a button press
 * holds a skill, a tap on the ground makes a falling copy of it, and the copy acts where it lands.
 * The fixture's `manager`, `buttons`, `levels` and templates are shared state that each test
 * changes in place. A battle must be running before a skill can be dropped, so it is started ahead
 * of each test. Presses are checked at once, while the outcome of a tap is read after at least one
 * stepped frame.
 */
#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/core/scene_loader.h"
#include "game/turret/turret_pointer.h"
#include "skill_fixture.h"

namespace game {
namespace {

class SkillManagerTest : public SkillFixture {
 protected:
  void SetUp() override {
    StartSkillBattle();
    StepFrames(1);
  }
  // Indexes `buttons` by the enum value, so that array has to stay in SkillType order. The
  // reference follows the live color, so each call sees the latest change.
  const engine::Color& Face(SkillType type) { return buttons[static_cast<int>(type)]->main->color; }
  static constexpr engine::Color FACE{0.8f, 0.2f, 0.2f, 1.0f};
  // FACE with red, green and blue halved (0.8 to 0.4, 0.2 to 0.1) and alpha kept: the look of a
  // held button.
  static constexpr engine::Color GREY_FACE{0.4f, 0.1f, 0.1f, 1.0f};
};

TEST_F(SkillManagerTest, SecondTapOfTheHeldButtonReleasesAndAnotherButtonSwaps) {
  manager->HoldSkill(SkillType::Bomb);
  EXPECT_TRUE(manager->IsHolding());
  EXPECT_EQ(manager->currentSkill, bomb);
  EXPECT_EQ(Face(SkillType::Bomb), GREY_FACE);

  manager->HoldSkill(SkillType::Bomb);
  EXPECT_FALSE(manager->IsHolding());
  EXPECT_EQ(manager->currentSkill, nullptr);
  EXPECT_EQ(Face(SkillType::Bomb), FACE);

  manager->HoldSkill(SkillType::Bomb);
  // No release comes first: holding Heal has to give Bomb its normal face back by itself, or two
  // buttons would look held.
  manager->HoldSkill(SkillType::Heal);
  EXPECT_TRUE(manager->IsHolding());
  EXPECT_EQ(manager->currentSkillType, SkillType::Heal);
  EXPECT_EQ(manager->currentSkill, heal);
  EXPECT_EQ(Face(SkillType::Heal), GREY_FACE);
  EXPECT_EQ(Face(SkillType::Bomb), FACE);

  // The buttons are bound by index; an index outside the four is ignored.
  manager->HoldSkill(7);
  // The ignored index neither releases nor replaces Heal, unlike the refusal of a cooling button.
  EXPECT_EQ(manager->currentSkill, heal);
}

TEST_F(SkillManagerTest, ACoolingButtonIsRefusedAndReleasesTheHeldSkill) {
  // Puts the bomb's button into its cool time without a drop, so the press below meets a button
  // that is not ready.
  buttons[0]->Refresh();
  manager->HoldSkill(SkillType::Heal);
  // The refused press still lets go of Heal, so afterwards nothing is held at all.
  manager->HoldSkill(SkillType::Bomb);
  EXPECT_FALSE(manager->IsHolding());
  EXPECT_EQ(manager->currentSkill, nullptr);
  EXPECT_EQ(Face(SkillType::Heal), FACE);
}

TEST_F(SkillManagerTest, AGroundTapDropsACopyAtDropHeightAndHoldingEndsAFrameLater) {
  manager->HoldSkill(SkillType::Bomb);
  TapGround(glm::vec3(1.0f, 0.0f, -2.0f));
  StepFrames(1);
  std::vector<SkillBomb*> made = Dropped<SkillBomb>();
  ASSERT_EQ(made.size(), 1u);
  const glm::vec3 at = made[0]->GetTransform().Position();
  EXPECT_NEAR(at.x, 1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(at.y, SkillManager::DROP_HEIGHT);
  EXPECT_NEAR(at.z, -2.0f, 1e-3f);
  // The held skill is cleared in the frame of the drop, while IsHolding lags one frame behind.
  // Other users of the same tap can therefore still see that it belonged to a skill.
  EXPECT_EQ(manager->currentSkill, nullptr);
  EXPECT_TRUE(manager->IsHolding()) << "true for the frame after the drop";
  EXPECT_FALSE(buttons[0]->IsReady());
  EXPECT_EQ(Face(SkillType::Bomb), FACE);

  StepFrames(1);
  EXPECT_FALSE(manager->IsHolding());
  // It falls, lands and acts at height 0 with its model hidden and its fall stopped.
  for (int i = 0; i < 120 && !made[0]->isActivated; ++i) {
    StepFrames(1);
  }
  // The loop also ends after 120 frames without a landing, so activation has to be asserted before
  // the landed state is read.
  ASSERT_TRUE(made[0]->isActivated);
  EXPECT_FLOAT_EQ(made[0]->GetTransform().Position().y, 0.0f);
  EXPECT_FALSE(made[0]->models[0]->GetEntity().IsSwitchedOn());
  EXPECT_FALSE(made[0]->rb->hasGravity);
}

TEST_F(SkillManagerTest, TheDropHeightIgnoresTheHeightOfTheHitPoint) {
  // A small raised slab, a tenth of the usual size in x and z, lies around the origin so that the
  // tap meets ground at height 0.4.
  MakeGround(0.4f)->GetTransform().SetLocalScale(glm::vec3(0.1f, 1.0f, 0.1f));
  manager->HoldSkill(SkillType::Heal);
  TapGround(glm::vec3(0.0f, 0.4f, 0.0f));
  StepFrames(1);
  std::vector<SkillHeal*> made = Dropped<SkillHeal>();
  ASSERT_EQ(made.size(), 1u);
  // The height is absolute: 2.0, and not 0.4 + 2.0 = 2.4.
  EXPECT_FLOAT_EQ(made[0]->GetTransform().Position().y, 2.0f);
}

class SkillTapRefusalTest : public SkillManagerTest {};

TEST_F(SkillTapRefusalTest, TapsOnUiOutsideTheMarginsOrOffTheGroundKeepTheSkillHeld) {
  auto* ui = world.AddSystem<engine::UiSystem>();
  ui->SetScreen({540.0f, 960.0f});
  engine::Entity* canvas = world.CreateEntity("Canvas");
  canvas->AddComponent<engine::UiRect>();
  canvas->AddComponent<engine::Canvas>();
  // A panel over the lower left quarter of the picture (canvas units are twice the pixels).
  engine::Entity* panel = world.CreateEntity("Panel", canvas);
  // 540 x 960 canvas units are 270 x 480 pixels here. The tap at (200, 300) lies on the panel, and
  // the other cases lie beside or above it, so each case has a single reason to be refused.
  panel->AddComponent<engine::UiRect>()->SetLayout(
      engine::RectLayout::FromOffsets({0, 0}, {0, 0}, {0, 0}, {540, 960}));
  panel->AddComponent<engine::Image>();

  // The margin cases sit one pixel beyond the limits: 59 against 60, 481 against 540 - 60 = 480,
  // 99 against 100, and 861 against 960 - 100 = 860.
  struct Case {
    const char* what;
    glm::vec2 at;
    bool offGround;
  } cases[] = {
      {"on a UI element", {200.0f, 300.0f}, false},
      {"inside the side margin", {59.0f, 600.0f}, false},
      {"inside the right margin", {481.0f, 600.0f}, false},
      {"inside the bottom margin", {400.0f, 99.0f}, false},
      {"inside the top margin", {400.0f, 861.0f}, false},
      {"off the ground", {400.0f, 600.0f}, true},
  };
  const engine::LayerSet ground = gameManager->groundLayer;
  // One hold serves all the cases, because a refused tap must leave the skill held.
  manager->HoldSkill(SkillType::Bomb);
  for (const Case& c : cases) {
    // For the last case the ground is looked for on another layer, so the ray finds none. The
    // saved layer is put back afterwards for the accepted tap.
    gameManager->groundLayer = c.offGround ? engine::LayerBit(20) : ground;
    Tap(c.at);
    // Two frames, because IsHolding stays true for one frame after a drop and a single step could
    // not tell a drop from a refusal.
    StepFrames(2);
    EXPECT_TRUE(manager->IsHolding()) << c.what;
    EXPECT_EQ(manager->currentSkill, bomb) << c.what;
    EXPECT_TRUE(Dropped<SkillBomb>().empty()) << c.what;
  }
  // The margin edges themselves count as inside.
  gameManager->groundLayer = ground;
  Tap({400.0f, 860.0f});
  StepFrames(1);
  EXPECT_EQ(Dropped<SkillBomb>().size(), 1u);
}

TEST_F(SkillTapRefusalTest, TheSideMarginsStartAtThePillarboxBars) {
  // A picture 0.75 of the screen wide: bars of 67 pixels, then the 60-pixel margin.
  camera->viewport = {0.125f, 0.0f, 0.75f, 1.0f};
  manager->HoldSkill(SkillType::Pull);
  // 67 + 60 = 127 is the first accepted column, so 126 and 127 test both sides of the edge with
  // the same hold.
  Tap({126.0f, 480.0f});
  StepFrames(1);
  EXPECT_TRUE(Dropped<SkillPull>().empty());
  Tap({127.0f, 480.0f});
  StepFrames(1);
  EXPECT_EQ(Dropped<SkillPull>().size(), 1u);
}

// The turret pointer and the skill manager share taps: while a skill is held (up to the frame
// after its drop) a tap on a turret selects nothing.
TEST_F(SkillManagerTest, TheTurretPointerIgnoresTapsWhileASkillIsHeld) {
  auto* pointer = gameManager->GetEntity().AddComponent<TurretPointer>();
  Turret* turret = MakeTurret(glm::vec3(0.0f));
  StepFrames(1);
  manager->HoldSkill(SkillType::Bomb);
  TapGround(glm::vec3(0.0f, 0.5f, 0.0f));
  StepFrames(1);
  EXPECT_EQ(Dropped<SkillBomb>().size(), 1u) << "the tap dropped the bomb";
  EXPECT_EQ(pointer->PointedTurret(), nullptr);
  // Lets the extra frame of holding run out. Without it the next tap would be ignored as well.
  StepFrames(1);
  // The same point as before, so only the end of the hold can explain the different result.
  TapGround(glm::vec3(0.0f, 0.5f, 0.0f));
  StepFrames(1);
  EXPECT_EQ(pointer->PointedTurret(), turret) << "with nothing held the tap selects";
}

TEST_F(SkillManagerTest, EndingTheBattleReleasesTheHeldSkillAndRemovesDroppedOnes) {
  manager->HoldSkill(SkillType::Heal);
  TapGround(glm::vec3(0.0f));
  StepFrames(1);
  // A second skill is held after the first was dropped, so the end of the battle meets a held
  // skill and a dropped copy together.
  manager->HoldSkill(SkillType::Bomb);
  ASSERT_EQ(Dropped<SkillHeal>().size(), 1u);
  EndBattle();
  StepFrames(1);
  EXPECT_FALSE(manager->IsHolding());
  EXPECT_EQ(manager->currentSkill, nullptr);
  EXPECT_EQ(Face(SkillType::Bomb), FACE);
  EXPECT_TRUE(Dropped<SkillHeal>().empty());
  // A tap outside a battle drops nothing.
  TapGround(glm::vec3(0.0f));
  StepFrames(1);
  EXPECT_TRUE(Dropped<SkillBomb>().empty());
}

TEST_F(SkillManagerTest, ASkillMadeOutsideABattleIsRemovedInItsFirstFrame) {
  EndBattle();
  // Made directly from the template, past the manager, so the copy itself has to notice that no
  // battle is running.
  engine::Entity* copy =
      world.Instantiate(bomb->GetEntity(), glm::vec3(0, 2, 0), glm::quat(1, 0, 0, 0));
  // The reference turns false once the entity is destroyed, which a raw pointer could not show.
  const engine::Ref<engine::Entity> ref(copy);
  StepFrames(1);
  EXPECT_FALSE(ref);
}

// The levels and buttons belong to the main scene; after it is loaded again the surviving
// manager finds the new ones and skills work as before.
TEST_F(SkillManagerTest, AfterTheMainSceneIsLoadedAgainTheNewLevelsAndButtonsAreUsed) {
  // Kept for comparing addresses only. The objects go away with the old scene and must not be
  // dereferenced after the load.
  std::array<LevelHandler*, SKILL_COUNT> oldLevels = levels;
  world.Scenes().Register(
      std::string(SceneLoader::MAIN_SCENE), [this](engine::World&, std::string&) {
        MakeGround(0.0f);
        engine::Entity* eye = world.CreateEntity("Main Camera");
        eye->SetTag("PrimaryCamera");
        eye->GetTransform().SetPose(glm::vec3(0, 10, 0), engine::EulerDegrees({90, 0, 0}));
        camera = eye->AddComponent<engine::Camera>();
        // Built from last to first, so a manager that filled its slots in creation order would
        // fail the index checks below.
        for (int i = SKILL_COUNT - 1; i >= 0; --i) {
          const auto type = static_cast<SkillType>(i);
          levels[i] = MakeLevel(7.0f, std::string(SkillLevelKey(type)));
          buttons[i] = MakeButton(type, 10.0f);
        }
        return true;
      });
  ASSERT_TRUE(world.Scenes().LoadSceneNow(std::string(SceneLoader::MAIN_SCENE)));
  ASSERT_EQ(SkillManager::instance.Get(), manager);
  for (int i = 0; i < SKILL_COUNT; ++i) {
    EXPECT_EQ(manager->skillLevels[i].Get(), levels[i]) << i;
    EXPECT_NE(levels[i], oldLevels[i]);
    EXPECT_EQ(manager->skillHandlers[i].Get(), buttons[i]) << i;
  }
  for (SkillButtonHandler* b : buttons) {
    b->GetEntity().SetActive(true);
  }
  StepFrames(1);
  ASSERT_NE(DropAt<SkillBomb>(SkillType::Bomb, glm::vec3(0.0f)), nullptr);
  // The 7 comes from the level value given to the new handlers, so the dropped bomb reads the
  // reloaded level.
  EXPECT_EQ(Dropped<SkillBomb>()[0]->damage, 7);
}

}  // namespace
}  // namespace game
