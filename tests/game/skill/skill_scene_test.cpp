// The skills as the game's own data builds them: the main scene wires the skill manager to
// its four levels, buttons and templates, again after the scene is loaded anew, and each of
// the four templates dropped on the field falls from height 2 and acts where it lands.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/scene/scene_files.h"
#include "engine/core/scene/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/store/store.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/core/constant.h"
#include "game/core/game_manager.h"
#include "game/progression/level_handler.h"
#include "game/skill/skill.h"
#include "game/skill/skill_button_handler.h"
#include "game/skill/skill_manager.h"

namespace game {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

class SkillSceneTest : public ::testing::Test {
 protected:
  SkillSceneTest() {
    engine::Store::SetCurrent(store.get());
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    store->SetInt(Constant::TutorialFinished, 1);
    // One turret aside, so that the battle runs (with none it would be over at once).
    store->SetInt(Constant::TurretCountData, 1);
    store->SetInt(std::string(Constant::TurretNumberData) + "0", 0);
    store->SetFloat(std::string(Constant::TurretPosXData) + "0", 3.0f);
    engine::GetInput(world);
    auto* physics = world.AddSystem<engine::PhysicsSystem>();
    const engine::DataReport report = files.Open(world, SCRAPLINE_SKILL_DATA_DIR);
    EXPECT_TRUE(report.Ok()) << report.Message();
    files.Project().ApplyCollisions(*physics);
  }
  ~SkillSceneTest() override { engine::SetLogSink(nullptr); }

  void LoadMainScene() {
    ASSERT_TRUE(world.Scenes().LoadSceneNow("MainScene"));
    world.Step(FRAME);
  }
  void Tap(glm::vec2 at) {
    engine::Pointer& pointer = engine::GetInput(world).Events();
    pointer.Queue({engine::PointerEventKind::Move, at});
    pointer.Queue({engine::PointerEventKind::Down, at});
    pointer.Queue({engine::PointerEventKind::Up, at});
  }
  void ExpectWired(const SkillManager& manager) {
    for (int i = 0; i < SKILL_COUNT; ++i) {
      const auto type = static_cast<SkillType>(i);
      const LevelHandler* level = manager.SkillLevel(type);
      ASSERT_NE(level, nullptr) << i;
      EXPECT_EQ(level->dataKey, SkillLevelKey(type));
      ASSERT_NE(manager.SkillHandler(type), nullptr) << i;
      EXPECT_EQ(manager.SkillHandler(type)->type, type);
      EXPECT_GT(manager.SkillHandler(type)->coolTime, 0.0f);
    }
  }

  std::unique_ptr<engine::Store> store = engine::Store::InMemory();
  engine::World world;
  engine::SceneFiles files;
};

TEST_F(SkillSceneTest, EverySkillOfTheMainSceneFallsFromHeightTwoAndActsOnTheGround) {
  LoadMainScene();
  SkillManager* manager = SkillManager::instance.Get();
  ASSERT_NE(manager, nullptr);
  ExpectWired(*manager);

  // As after a trip to the metal screen: the main scene is made anew, the manager survives.
  const engine::Ref<LevelHandler> oldBomb(manager->SkillLevel(SkillType::Bomb));
  LoadMainScene();
  ASSERT_EQ(SkillManager::instance.Get(), manager);
  EXPECT_FALSE(oldBomb);
  ExpectWired(*manager);

  GameManager::instance->StartNormalBattle();
  world.Step(FRAME);
  for (int i = 0; i < SKILL_COUNT; ++i) {
    manager->HoldSkill(i);
    ASSERT_TRUE(manager->IsHolding()) << i;
    Tap({270.0f, 480.0f});  // the middle of the field
    world.Step(FRAME);
    std::vector<Skill*> dropped = world.FindComponents<Skill>();
    ASSERT_FALSE(dropped.empty()) << i;
    const engine::Ref<Skill> skill(dropped.back());
    EXPECT_FLOAT_EQ(skill->GetTransform().Position().y, SkillManager::DROP_HEIGHT) << i;
    for (int frame = 0; frame < 90 && skill && !skill->isActivated; ++frame) {
      world.Step(FRAME);
    }
    ASSERT_TRUE(skill) << i;
    EXPECT_TRUE(skill->isActivated) << i;
    EXPECT_FLOAT_EQ(skill->GetTransform().Position().y, 0.0f) << i;
  }
}

TEST_F(SkillSceneTest, TheButtonsOfTheMainSceneReadTheSceneRelicAndLevelsWhenABattleStarts) {
  store->SetInt(Constant::RelicHolyWaterData, 4);        // 20 %: 4 of 10 levels toward 50
  store->SetInt(SkillLevelKey(SkillType::Powerup), 10);  // 10 s: half way from 5 to 15
  LoadMainScene();
  SkillManager* manager = SkillManager::instance.Get();
  ASSERT_NE(manager, nullptr);
  GameManager::instance->StartNormalBattle();
  world.Step(FRAME);
  const SkillButtonHandler* bomb = manager->SkillHandler(SkillType::Bomb);
  const SkillButtonHandler* powerup = manager->SkillHandler(SkillType::Powerup);
  ASSERT_NE(bomb, nullptr);
  ASSERT_NE(powerup, nullptr);
  EXPECT_FLOAT_EQ(bomb->currentCoolTime, bomb->coolTime * 0.8f);
  EXPECT_FLOAT_EQ(powerup->currentCoolTime, (powerup->coolTime + 10.0f) * 0.8f)
      << "the power-up's duration is added before the relic";
}

// The tutorial's bomb stage points at an enemy kept inside the field area: a tap anywhere in
// that area, up to its corners, must meet the ground that skills are dropped on.
TEST_F(SkillSceneTest, TheTutorialFieldAreaLiesWhereATapDropsASkill) {
  LoadMainScene();
  const std::vector<engine::Entity*> found = world.FindAllByName("FieldArea");  // hidden too
  ASSERT_EQ(found.size(), 1u);
  const engine::Entity* area = found.front();
  // The screen a 540 x 960 window shows, as the pointer sees it.
  world.AddSystem<engine::UiSystem>()->RefreshScreen(world);
  const engine::Rect rect = area->GetComponent<engine::UiRect>()->ScreenRect();
  const engine::Camera* camera = engine::Camera::Primary(world);
  ASSERT_NE(camera, nullptr);
  auto* physics = world.GetSystem<engine::PhysicsSystem>();
  const glm::vec2 low = rect.Min();
  const glm::vec2 high = rect.Min() + rect.Size();
  for (const glm::vec2 corner : {low, glm::vec2(high.x, low.y), glm::vec2(low.x, high.y), high}) {
    EXPECT_TRUE(physics->Raycast(camera->RayThroughScreenPoint(corner), engine::INFINITE_DISTANCE,
                                 GameManager::instance->groundLayer))
        << corner.x << " " << corner.y;
  }
}

}  // namespace
}  // namespace game
