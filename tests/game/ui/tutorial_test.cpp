#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object/entity.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/core/constant.h"
#include "game/core/game_manager.h"
#include "game/core/scene_loader.h"
#include "game/core/screen_texts.h"
#include "game/skill/skill_manager.h"
#include "game/ui/main_ui_manager.h"
#include "game/ui/tutorial/main_tutorial_manager.h"
#include "game/ui/tutorial/metal_create_tutorial_manager.h"
#include "game/ui/tutorial/tutorial_manager.h"
#include "game_fixture.h"

namespace game {
namespace {

// Two scenes as the game lays them out for the tutorial: the main screen with its turret and
// battle menus, and the metal screen; each with its "UICanvas", a tutorial label and a
// pointer target per stage. The game manager and the skill manager survive both.
class TutorialTest : public GameFixture {
 protected:
  void SetUp() override {
    GameManager::TutorialStage = 0;
    world.BeginDeferHooks();
    engine::Entity* keeper = world.CreateEntity("GameManager");
    gameManager = keeper->AddComponent<GameManager>();
    skills = keeper->AddComponent<SkillManager>();
    engine::Entity* battle = world.CreateTemplate("Battle");
    gameManager->normalBattleManagerPrefab = engine::TemplateRef{"Battle", battle};
    world.EndDeferHooks();

    engine::Entity* pointerTemplate = world.CreateTemplate("Pointer");
    auto* rect = pointerTemplate->AddComponent<engine::UiRect>();
    rect->pivot = {0.5f, 1.0f};
    rect->sizeDelta = {80.0f, 80.0f};
    pointerPrefab = engine::TemplateRef{"Pointer", pointerTemplate};

    world.Scenes().Register("MainScene", [this](engine::World& w, std::string&) {
      BuildMainScene(w);
      return true;
    });
    world.Scenes().Register("MetalCreateScene", [this](engine::World& w, std::string&) {
      BuildMetalScene(w);
      return true;
    });
  }
  void TearDown() override { GameManager::TutorialStage = 0; }

  engine::Entity* Element(engine::World& w, const std::string& name, engine::Entity* parent,
                          glm::vec2 position) {
    engine::Entity* e = w.CreateEntity(name, parent);
    auto* rect = e->AddComponent<engine::UiRect>();
    rect->anchoredPosition = position;
    return e;
  }

  // Fills the fields every tutorial manager shares: one text and one target per stage.
  void FillShared(TutorialBase& manager, engine::World& w, engine::Entity* canvas,
                  const std::string& prefix) {
    manager.pointerPrefab = pointerPrefab;
    manager.text = Element(w, "Label", canvas, {0, 600})->AddComponent<engine::Text>();
    for (int stage = 0; stage < GameManager::TOTAL_TUTORIAL_STAGE; ++stage) {
      manager.tutorials.push_back(prefix + std::to_string(stage));
      // Stage 10 points at nothing, as the game's own data does.
      manager.pointTransforms.emplace_back(
          stage == 10 ? nullptr
                      : Element(w, "Target" + std::to_string(stage), canvas,
                                {stage * 20.0f - 100.0f, stage * -30.0f}));
    }
  }

  void BuildMainScene(engine::World& w) {
    w.BeginDeferHooks();
    engine::Entity* canvas = Element(w, "UICanvas", nullptr, {0, 0});
    canvas->AddComponent<engine::Canvas>();
    screen = canvas->AddComponent<MainUIManager>();
    UseGameTexts(*screen);
    screen->turretMenu = Element(w, "TurretMenu", canvas, {0, 0});
    screen->turretMenu->SetActive(false);
    screen->battleMenu = Element(w, "BattleMenu", canvas, {0, 0});
    screen->battleMenu->SetActive(false);
    engine::Entity* holder = Element(w, "Tutorial", canvas, {0, 0});
    if (!tutorialFinished) {
      mainTutorial = holder->AddComponent<MainTutorialManager>();
      FillShared(*mainTutorial, w, canvas, "main ");
    }
    w.EndDeferHooks();
  }

  void BuildMetalScene(engine::World& w) {
    w.BeginDeferHooks();
    engine::Entity* canvas = Element(w, "UICanvas", nullptr, {0, 0});
    canvas->AddComponent<engine::Canvas>();
    engine::Entity* holder = Element(w, "Tutorial", canvas, {0, 0});
    // The metal screen shows its tutorial only while the shared stage is above 0.
    holder->SetActive(GameManager::TutorialStage > 0);
    metalTutorial = holder->AddComponent<MetalCreateTutorialManager>();
    FillShared(*metalTutorial, w, canvas, "metal ");
    w.EndDeferHooks();
  }

  void Load(const std::string& scene) {
    ASSERT_TRUE(world.Scenes().LoadSceneNow(scene));
    StepFrames(1);
  }

  std::string MainText() { return mainTutorial->text->GetText(); }
  std::string MetalText() { return metalTutorial->text->GetText(); }

  GameManager* gameManager = nullptr;
  SkillManager* skills = nullptr;
  MainUIManager* screen = nullptr;
  engine::Ref<MainTutorialManager> mainTutorial;
  engine::Ref<MetalCreateTutorialManager> metalTutorial;
  engine::TemplateRef pointerPrefab;
  bool tutorialFinished = false;
};

TEST_F(TutorialTest, WalksBothScreensFromTheFirstStartToTheEnd) {
  Load("MainScene");
  EXPECT_EQ(MainText(), "main 0");
  // Stage 0 hands over to the metal screen at once and keeps its text until the switch.
  EXPECT_EQ(GameManager::TutorialStage, 1);
  StepFrames(5);
  EXPECT_EQ(MainText(), "main 0");

  Load("MetalCreateScene");
  EXPECT_EQ(MetalText(), "metal 1");
  StepFrames(5);
  EXPECT_EQ(GameManager::TutorialStage, 1);
  Store().SetInt(Constant::MetalCreatorCountData, 1);
  StepFrames(3);
  EXPECT_EQ(GameManager::TutorialStage, 2);
  EXPECT_EQ(MetalText(), "metal 2");
  Store().SetInt(Constant::PlayerMetalData, 9);
  StepFrames(5);
  EXPECT_EQ(GameManager::TutorialStage, 2);
  Store().SetInt(Constant::PlayerMetalData, 10);
  StepFrames(6);
  // Stage 3 raises the stage as the player leaves.
  EXPECT_EQ(GameManager::TutorialStage, 4);

  Load("MainScene");
  EXPECT_EQ(MainText(), "main 4");
  StepFrames(3);
  EXPECT_EQ(GameManager::TutorialStage, 4);
  screen->turretMenu->SetActive(true);
  StepFrames(3);
  EXPECT_EQ(GameManager::TutorialStage, 5);
  Store().SetInt(Constant::TurretCountData, 1);
  StepFrames(3);
  EXPECT_EQ(GameManager::TutorialStage, 6);
  screen->battleMenu->SetActive(true);
  StepFrames(3);
  EXPECT_EQ(GameManager::TutorialStage, 7);
  gameManager->StartNormalBattle();
  StepFrames(3);
  EXPECT_EQ(GameManager::TutorialStage, 8);
  skills->isHolding = true;
  StepSeconds(0.2f);
  EXPECT_EQ(GameManager::TutorialStage, 9);
  StepSeconds(0.3f);
  EXPECT_EQ(GameManager::TutorialStage, 9);
  skills->isHolding = false;
  StepSeconds(0.2f);
  EXPECT_EQ(MainText(), "main 10");
  // Stage 10 raises the counter at once and keeps its text three seconds.
  EXPECT_EQ(GameManager::TutorialStage, 11);
  engine::Entity* pointer = mainTutorial->pointer.Get();
  ASSERT_NE(pointer, nullptr);
  EXPECT_FALSE(pointer->IsSwitchedOn());  // stage 10 points at nothing
  StepSeconds(2.8f);
  EXPECT_EQ(Store().GetInt(Constant::TutorialFinished), 0);
  StepSeconds(0.4f);
  EXPECT_EQ(Store().GetInt(Constant::TutorialFinished), 1);
  EXPECT_EQ(GameManager::TutorialStage, 0);
  EXPECT_FALSE(mainTutorial->GetEntity().IsSwitchedOn());
  EXPECT_FALSE(mainTutorial->pointer);
}

TEST_F(TutorialTest, APlayerWhoAlreadyHasACreatorAndMetalPassesStagesOneAndTwoAtOnce) {
  Store().SetInt(Constant::MetalCreatorCountData, 1);
  Store().SetInt(Constant::PlayerMetalData, 25);
  Load("MainScene");
  Load("MetalCreateScene");
  // One frame of each stage plus the frame the stage loop waits between them.
  StepFrames(6);
  EXPECT_EQ(GameManager::TutorialStage, 4);
}

TEST_F(TutorialTest, LeavingTheMetalScreenEarlyKeepsTheStageForTheReturn) {
  Load("MainScene");
  Load("MetalCreateScene");
  Store().SetInt(Constant::MetalCreatorCountData, 1);
  StepFrames(3);
  ASSERT_EQ(GameManager::TutorialStage, 2);

  Load("MainScene");
  StepFrames(10);
  // The main screen shows the metal screen's stage and waits for the player to go back.
  EXPECT_EQ(MainText(), "main 2");
  EXPECT_EQ(GameManager::TutorialStage, 2);

  Load("MetalCreateScene");
  EXPECT_EQ(MetalText(), "metal 2");
  Store().SetInt(Constant::PlayerMetalData, 10);
  StepFrames(6);
  EXPECT_EQ(GameManager::TutorialStage, 4);
}

TEST_F(TutorialTest, APlayerWhoFinishedSeesNoTutorialOnTheMainScreen) {
  Store().SetInt(Constant::TutorialFinished, 1);
  tutorialFinished = true;  // the main screen leaves its tutorial object hidden
  Load("MainScene");
  StepFrames(5);
  EXPECT_EQ(GameManager::TutorialStage, 0);
}

TEST_F(TutorialTest, ThePointerSitsOnEachStagesTargetAndHidesWithoutOne) {
  Load("MainScene");
  for (int stage : {0, 4, 5}) {
    GameManager::TutorialStage = stage;
    // Re-run the loop body for this stage by loading the scene afresh.
    Load("MainScene");
    engine::Entity* pointer = mainTutorial->pointer.Get();
    ASSERT_NE(pointer, nullptr);
    EXPECT_TRUE(pointer->IsSwitchedOn()) << stage;
    EXPECT_EQ(pointer->GetTransform().Parent()->Name(), "UICanvas");
    const engine::Rect target =
        mainTutorial->pointTransforms[stage]->GetComponent<engine::UiRect>()->CanvasRect();
    auto* rect = pointer->GetComponent<engine::UiRect>();
    const engine::Rect area = rect->CanvasRect();
    const glm::vec2 tip = area.Min() + rect->pivot * area.Size();
    EXPECT_NEAR(tip.x, target.Center().x, 1e-3f) << stage;
    EXPECT_NEAR(tip.y, target.Center().y - MainTutorialManager::POINTER_DROP, 1e-3f) << stage;
    EXPECT_TRUE(target.Contains(tip)) << stage;
    // Drawn right after the part of the screen holding its target, so what the draw order
    // puts over that part (menus, popups) covers the pointer too.
    engine::Entity* branch = mainTutorial->pointTransforms[stage].Get();
    while (branch->GetTransform().Parent() != pointer->GetTransform().Parent()) {
      branch = branch->GetTransform().Parent();
      ASSERT_NE(branch, nullptr) << stage << ": the target is not on the pointer's canvas";
    }
    EXPECT_EQ(pointer->GetTransform().SiblingIndex(), branch->GetTransform().SiblingIndex() + 1)
        << stage;
  }
}

// The one-scene walk keeps its own counter, takes its targets' own offsets and never touches
// the shared counter. Here it rides on an object that survives both scenes.
TEST_F(TutorialTest, TheSingleSceneWalkCountsOnItsOwn) {
  tutorialFinished = true;  // keep the two-scene tutorial out of the way
  world.BeginDeferHooks();
  // Its pointer goes under the first "UICanvas"; this one survives the scene loads.
  engine::Entity* keeper = Element(world, "UICanvas", nullptr, {0, 0});
  keeper->AddComponent<engine::Canvas>();
  world.KeepAcrossSceneLoads(keeper);
  auto* walk = Element(world, "Walk", keeper, {0, 0})->AddComponent<TutorialManager>();
  walk->pointerPrefab = pointerPrefab;
  walk->text = Element(world, "WalkLabel", keeper, {0, 0})->AddComponent<engine::Text>();
  for (int stage = 0; stage < 9; ++stage) {
    walk->tutorials.push_back("walk " + std::to_string(stage));
  }
  walk->pointTransforms.emplace_back(Element(world, "WalkTarget", keeper, {120, -40}));
  world.EndDeferHooks();
  StepFrames(2);
  EXPECT_EQ(walk->stage, 0);
  ASSERT_TRUE(walk->pointer);
  EXPECT_EQ(walk->pointer->GetComponent<engine::UiRect>()->anchoredPosition, glm::vec2(120, -40));
  EXPECT_EQ(walk->text->GetText(), "walk 0");

  const auto advancesTo = [&](int expected) {
    StepFrames(4);
    EXPECT_EQ(walk->stage, expected);
    EXPECT_EQ(walk->text->GetText(), "walk " + std::to_string(expected));
  };
  Load("MetalCreateScene");
  advancesTo(1);
  EXPECT_FALSE(walk->pointer->IsSwitchedOn());  // no target past the first stage
  Store().SetInt(Constant::MetalCreatorCountData, 1);
  advancesTo(2);
  Store().SetInt(Constant::PlayerMetalData, 9);
  advancesTo(2);
  Store().SetInt(Constant::PlayerMetalData, 10);
  advancesTo(3);
  Load("MainScene");
  advancesTo(4);
  Store().SetInt(Constant::TurretCountData, 1);
  advancesTo(5);
  gameManager->StartNormalBattle();
  advancesTo(6);
  skills->isHolding = true;
  advancesTo(7);
  skills->isHolding = false;
  advancesTo(8);
  StepSeconds(3.1f);
  EXPECT_EQ(walk->stage, 9);
  EXPECT_EQ(GameManager::TutorialStage, 0);
  EXPECT_EQ(Store().GetInt(Constant::TutorialFinished), 0);
}

}  // namespace
}  // namespace game
