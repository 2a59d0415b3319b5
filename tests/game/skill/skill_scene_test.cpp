// The skills as the game's own data builds them: the main scene wires the skill manager to
// its four levels, buttons and templates, again after the scene is loaded anew, and each of
// the four templates dropped on the field falls from height 2 and acts where it lands.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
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
#include "game/battle/battle_manager.h"
#include "game/core/constant.h"
#include "game/core/game_manager.h"
#include "game/enemy/enemy.h"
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

// The tutorial's bomb stage: its pointer follows an enemy a tap would hit, first the one
// standing on the field rather than the one at a spawn point off it, and a tap on the
// pointer's tip drops the bomb. A battle that ends while the bomb is held asks for it again in
// the next battle.
TEST_F(SkillSceneTest, TheTutorialsBombPointerTipIsWhereATapDropsTheBomb) {
  store->SetInt(Constant::TutorialFinished, 0);
  GameManager::TutorialStage = 8;
  LoadMainScene();
  world.AddSystem<engine::UiSystem>()->RefreshScreen(world);
  SkillManager* manager = SkillManager::instance.Get();
  ASSERT_NE(manager, nullptr);
  const auto pointerTip = [this]() -> std::optional<glm::vec2> {
    const std::vector<engine::Entity*> found = world.FindAllByName("TutorialPointer");
    if (found.size() != 1 || !found.front()->IsActive()) {
      return std::nullopt;
    }
    return found.front()->GetComponent<engine::UiRect>()->ScreenRect().Center();
  };

  for (int battle = 0; battle < 2; ++battle) {
    SCOPED_TRACE(battle == 0 ? "a battle that ends while the bomb is held" : "the next battle");
    GameManager::instance->StartNormalBattle();
    world.Step(FRAME);
    world.Step(FRAME);
    // Two enemies of the first wave: one stays at its spawn point off the field, the other
    // stands on the field away from the turret.
    std::vector<engine::Entity*> enemies = world.FindWithTag("Enemy");
    ASSERT_GE(enemies.size(), 1u);
    for (engine::Entity* enemy : enemies) {
      if (auto* walker = enemy->GetComponent<Enemy>()) {
        walker->moveSpeed = 0.0f;
      }
    }
    enemies.back()->GetTransform().SetPosition({-3.0f, 0.5f, -3.0f});
    manager->HoldSkill(SkillType::Bomb);
    // From the first frame the stage shows its pointer, the tip is where a tap drops the bomb.
    for (int frame = 0; frame < 20 && GameManager::TutorialStage != 9; ++frame) {
      world.Step(FRAME);
    }
    ASSERT_EQ(GameManager::TutorialStage, 9);
    // The stage shows itself within a few frames, well inside its first 0.1 s.
    for (int frame = 0; frame < 3; ++frame) {
      world.Step(FRAME);
    }
    const std::optional<glm::vec2> tip = pointerTip();
    ASSERT_TRUE(tip);
    EXPECT_TRUE(manager->CanDropAt(*tip)) << tip->x << " " << tip->y;
    if (battle == 0) {
      BattleManager::instance->GameOver();
      for (int frame = 0; frame < 5; ++frame) {
        world.Step(FRAME);
      }
      EXPECT_EQ(GameManager::TutorialStage, 8) << "the bomb is asked for again";
      continue;
    }
    Tap(*tip);
    world.Step(FRAME);

    EXPECT_FALSE(world.FindComponents<Skill>().empty()) << "the tap on the tip dropped the bomb";
    for (int frame = 0; frame < 10; ++frame) {
      world.Step(FRAME);
    }
    EXPECT_EQ(GameManager::TutorialStage, 11) << "on to the closing message";
  }
  GameManager::TutorialStage = 0;
}

}  // namespace
}  // namespace game
