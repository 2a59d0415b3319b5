/*
 * Tests how the game manager claims its single instance, fills in stored defaults, starts and
 * stops battles from templates, scales and pauses game time, and runs the timed metal speed-up.
 * The fixture builds the manager object, the battle templates and scenes with metal creators; the
 * tests then drive these and step the world by hand. Results show up in the store, the static
 * instance references and the world's time scale, so the checks read those as well as the manager.
 * Destruction and requested scene changes take effect at the end of a frame, so some checks stand
 * on both sides of a step.
 */
#include "game/core/game_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"
#include "game/battle/battle_manager.h"
#include "game/core/battle_speed.h"
#include "game/core/constant.h"
#include "game/core/own_keys.h"
#include "game/core/scene_loader.h"
#include "game/metal/metal_manager.h"
#include "game/metal/turret_metal_creator.h"
#include "game_fixture.h"

namespace game {
namespace {

// What a battle runs on: a repeating call, a sequence waiting seconds, and a falling body.
class BattleClockProbe : public engine::Component {
  SCRAPLINE_COMPONENT(BattleClockProbe)
 public:
  int shots = 0;
  int waves = 0;
  void Shoot() { ++shots; }
  // The count goes up before the wait, so the first wave falls at the start and the second 1.5
  // game seconds later. The loop has no end, but each co_await suspends it until its wait is over.
  engine::Sequence Waves() {
    for (;;) {
      ++waves;
      co_await engine::WaitSeconds{1.5f};
    }
  }

 protected:
  void OnFirstRun() override {
    // The first shot comes after 0.25 game seconds and the others 0.25 apart, so a stretch of 1.5
    // seconds holds six.
    CallRepeating(&BattleClockProbe::Shoot, 0.25f, 0.25f);
    StartSequence(Waves());
  }
};

class GameManagerTest : public GameFixture {
 protected:
  // The game-manager object as a scene makes it: complete before any of its hooks run.
  GameManager* MakeGameManager(const std::string& name = "GameManager") {
    world.BeginDeferHooks();
    engine::Entity* e = world.CreateEntity(name);
    auto* manager = e->AddComponent<GameManager>();
    // The amount has to be set before EndDeferHooks, so that the metal manager's hooks already see
    // 400.
    e->AddComponent<MetalManager>()->amountPerMetal = 400;
    world.EndDeferHooks();
    return manager;
  }

  // The template carries a bare BattleManager, enough for a battle to start and claim its
  // instance. Its name is what the tests later read back to tell which template was used.
  engine::TemplateRef MakeControllerTemplate(const std::string& name) {
    engine::Entity* templ = world.CreateTemplate(name);
    templ->AddComponent<BattleManager>();
    return engine::TemplateRef{name, templ};
  }

  // A scene holding `creators` metal creators at 400 units per metal.
  void EnterSceneWithCreators(const std::string& scene, int creators) {
    // The count is captured by value because the registered builder stays with the world after
    // this call returns.
    world.Scenes().Register(scene, [creators](engine::World& w, std::string&) {
      for (int i = 0; i < creators; ++i) {
        engine::Entity* e = w.CreateEntity("Creator");
        e->SetTag("Creator");
        e->AddComponent<TurretMetalCreator>()->amountPerMetal = 400;
      }
      return true;
    });
    // A failed ASSERT leaves only this helper, not the test that called it, and it needs a
    // function returning void.
    ASSERT_TRUE(world.Scenes().LoadSceneNow(scene));
  }

  // The tests expect equal amounts from all creators in a scene, so the order in which the tag
  // search finds them doesn't matter.
  std::vector<int32_t> CreatorAmounts() {
    std::vector<int32_t> out;
    for (engine::Entity* e : world.FindWithTag("Creator")) {
      out.push_back(e->GetComponent<TurretMetalCreator>()->amountPerMetal);
    }
    return out;
  }

  // Steps game time in quarter seconds (a long speed-up without 18000 frames).
  void StepGameSeconds(float seconds) {
    // Each step is a quarter second of unscaled time: 299.5 seconds make 1198 steps. The time
    // scale is applied on top, so in a battle at x3 the game clock moves three times as far.
    for (int i = 0; i < static_cast<int>(seconds * 4.0f); ++i) {
      world.Step(0.25f);
    }
  }
};

TEST_F(GameManagerTest, CreationClaimsInstanceSurvivesLoadsAndWritesTheDefaults) {
  // A frame rate of 30 and a gem balance of -1 are put in place first, so that the checks below
  // can see creation change them to 60 and to the ceiling.
  world.Time().SetTargetFrameRate(30);
  Store().SetInt(Constant::PlayerGemData, -1);
  GameManager* manager = MakeGameManager();
  EXPECT_EQ(GameManager::instance.Get(), manager);
  EXPECT_EQ(world.Time().TargetFrameRate(), 60);
  EXPECT_EQ(Store().GetInt(Constant::NormalStageData), 1);
  EXPECT_EQ(Store().GetString(Constant::TimeRecordData), "0");
  EXPECT_EQ(Store().GetInt(Constant::PlayerGemData), GameManager::MAX_ITEM_COUNT);

  EnterScene("MainScene");
  StepFrames(1);
  EXPECT_EQ(GameManager::instance.Get(), manager) << "the game manager survives scene loads";
  EXPECT_EQ(SceneLoader::CurretScene(), "MainScene");
}

TEST_F(GameManagerTest, DuplicateDestroysItsOwnObject) {
  GameManager* first = MakeGameManager();
  MetalManager* firstMetal = MetalManager::instance.Get();
  GameManager* second = MakeGameManager("GameManager (reloaded)");
  // Taken before the step, since the duplicate is destroyed at the end of the frame. The reference
  // then reads as empty, whereas the raw pointer `second` must not be used any more.
  engine::Ref<engine::Entity> secondEntity(&second->GetEntity());
  StepFrames(1);
  EXPECT_FALSE(secondEntity) << "the duplicate is gone after the frame";
  EXPECT_EQ(GameManager::instance.Get(), first);
  EXPECT_EQ(MetalManager::instance.Get(), firstMetal);
}

// Checks both sides of the price. With 999 gems neither balance nor stage changes; with exactly
// 1000 the skip goes through, leaves 0 gems and moves the stage from 10 to 446.
TEST_F(GameManagerTest, SkipNeedsAThousandGems) {
  GameManager* manager = MakeGameManager();
  Store().SetInt(Constant::NormalStageData, 10);
  Store().SetInt(Constant::PlayerGemData, 999);
  manager->SkipNormalBattle();
  EXPECT_EQ(Store().GetInt(Constant::PlayerGemData), 999);
  EXPECT_EQ(Store().GetInt(Constant::NormalStageData), 10);

  Store().SetInt(Constant::PlayerGemData, 1000);
  manager->SkipNormalBattle();
  EXPECT_EQ(Store().GetInt(Constant::PlayerGemData), 0);
  EXPECT_EQ(Store().GetInt(Constant::NormalStageData), 446);
  EXPECT_EQ(Store().GetInt(Constant::PlayerLevelData), 1) << "the player level is kept";
}

TEST_F(GameManagerTest, FreeGemsGrantTenEachPressUpToTheCeiling) {
  GameManager* manager = MakeGameManager();
  manager->GetFreeGem();
  manager->GetFreeGem();
  EXPECT_EQ(Store().GetInt(Constant::PlayerGemData), 20);
  // 1999999995 plus 10 would be 2000000005, which still fits 32 bits but lies above the ceiling,
  // so the balance stops at 1999999999.
  Store().SetInt(Constant::PlayerGemData, 1999999995);
  manager->GetFreeGem();
  EXPECT_EQ(Store().GetInt(Constant::PlayerGemData), 1999999999);
}

TEST_F(GameManagerTest, BattlesStartFromTheirTemplatesAndStop) {
  GameManager* manager = MakeGameManager();
  manager->normalBattleManagerPrefab = MakeControllerTemplate("NormalBattleManager");
  manager->timeBattleManagerPrefab = MakeControllerTemplate("TimeBattleManager");
  for (int i = 0; i < 6; ++i) {
    // The index is part of the name, so the name of the running controller proves which entry
    // StartBossBattle picked.
    manager->bossBattleManagerPrefabs.push_back(
        MakeControllerTemplate("BossBattleManager" + std::to_string(i)));
  }

  manager->StartBossBattle(2);
  ASSERT_TRUE(manager->IsOnBattle());
  ASSERT_TRUE(manager->currentBattleManager);
  EXPECT_EQ(manager->currentBattleManager->Name(), "BossBattleManager2");
  EXPECT_EQ(&BattleManager::instance->GetEntity(), manager->currentBattleManager.Get())
      << "the controller claims its reference while it is made";

  manager->StartNormalBattle();  // refused while a battle runs
  EXPECT_EQ(manager->currentBattleManager->Name(), "BossBattleManager2");

  // A separate reference is kept so that the controller's end can be checked whatever StopBattle
  // does to the manager's own reference.
  engine::Ref<engine::Entity> controller = manager->currentBattleManager;
  manager->StopBattle();
  EXPECT_FALSE(manager->IsOnBattle());
  // The instance reference is empty at once, although the object itself lives until the end of the
  // frame. A new battle can therefore start without waiting for the old controller to go.
  EXPECT_FALSE(BattleManager::instance);
  StepFrames(1);
  EXPECT_FALSE(controller) << "destroyed at the end of the frame";

  manager->StartTimeBattle();
  EXPECT_EQ(manager->currentBattleManager->Name(), "TimeBattleManager");
  manager->StopBattle();
  manager->StartNormalBattle();
  EXPECT_EQ(manager->currentBattleManager->Name(), "NormalBattleManager");
  manager->StopBattle();
  manager->StopBattle();  // stopping twice is harmless
  EXPECT_FALSE(manager->IsOnBattle());
}

TEST_F(GameManagerTest, BattleSpeedScalesGameTimeDuringBattlesOnlyAndIsKept) {
  GameManager* manager = MakeGameManager();
  manager->normalBattleManagerPrefab = MakeControllerTemplate("NormalBattleManager");
  manager->timeBattleManagerPrefab = MakeControllerTemplate("TimeBattleManager");
  EXPECT_EQ(manager->BattleSpeed(), 1);
  manager->StartNormalBattle();
  EXPECT_EQ(world.Time().TimeScale(), 1.0f);
  // A missing key reads as speed 1. Starting a battle must not write that default into the store.
  EXPECT_FALSE(Store().HasKey(OwnKey::BattleSpeedData)) << "absent until the player chooses";

  manager->SetBattleSpeed(NextBattleSpeed(manager->BattleSpeed()));
  EXPECT_EQ(world.Time().TimeScale(), 2.0f) << "applied at once";
  manager->StopBattle();
  EXPECT_EQ(world.Time().TimeScale(), 1.0f) << "outside battles game time runs at 1";

  // Outside a battle the choice is stored but not applied: the scale stays 1 until StartTimeBattle
  // reads the 3 back.
  manager->SetBattleSpeed(3);
  EXPECT_EQ(world.Time().TimeScale(), 1.0f);
  EXPECT_EQ(Store().GetInt(OwnKey::BattleSpeedData), 3);
  manager->StartTimeBattle();
  EXPECT_EQ(world.Time().TimeScale(), 3.0f) << "every battle starts at the kept speed";
  manager->StopBattle();

  EXPECT_EQ(NextBattleSpeed(3), 1);
  // The speeds run from 1 to 3, and 3 wraps round to 1. A stored value outside that range, such as
  // 0 or 4, is read as 1 and never reaches the time scale.
  for (const int32_t damaged : {0, 4, -2}) {
    Store().SetInt(OwnKey::BattleSpeedData, damaged);
    EXPECT_EQ(manager->BattleSpeed(), 1) << damaged;
  }
}

// The battle template holds the probe and a falling body instead of a BattleManager, so one battle
// shows timers, sequences and physics under the same time scale.
TEST_F(GameManagerTest, PauseHoldsTimersSequencesAndPhysicsAndResumesExactly) {
  world.AddSystem<engine::PhysicsSystem>();
  GameManager* manager = MakeGameManager();
  engine::Entity* templ = world.CreateTemplate("NormalBattleManager");
  templ->AddComponent<BattleClockProbe>();
  templ->AddComponent<engine::SphereCollider>();
  templ->AddComponent<engine::RigidBody>();
  manager->normalBattleManagerPrefab = engine::TemplateRef{"NormalBattleManager", templ};

  manager->PauseBattle();
  EXPECT_FALSE(manager->IsBattlePaused()) << "no pause outside a battle";
  manager->SetBattleSpeed(2);
  manager->StartNormalBattle();
  engine::Entity* battle = manager->currentBattleManager.Get();
  auto* probe = battle->GetComponent<BattleClockProbe>();
  StepFrames(45);  // 1.5 game seconds at x2
  // The counts are kept for comparison, since what matters is that they stand still during the
  // pause and then go on from the same point.
  const int shots = probe->shots;
  const int waves = probe->waves;
  const glm::vec3 fallen = battle->GetTransform().Position();
  EXPECT_EQ(waves, 1);
  EXPECT_LT(fallen.y, -1.0f) << "the body falls during the battle";

  manager->PauseBattle();
  EXPECT_TRUE(manager->IsBattlePaused());
  EXPECT_EQ(world.Time().TimeScale(), 0.0f);
  // Five seconds of frames still run here. With a time scale of 0 none of them adds game time, so
  // even the position can be compared exactly.
  StepSeconds(5.0f);
  EXPECT_EQ(probe->shots, shots);
  EXPECT_EQ(probe->waves, waves);
  EXPECT_EQ(battle->GetTransform().Position(), fallen);

  manager->SetBattleSpeed(1);  // changing the speed while paused keeps the pause
  EXPECT_EQ(world.Time().TimeScale(), 0.0f);
  manager->ResumeBattle();
  // Resuming takes up the speed chosen during the pause, 1, and not the 2 that was running before
  // it.
  EXPECT_EQ(world.Time().TimeScale(), 1.0f);
  StepFrames(90);  // 1.5 more game seconds: the second wave and six more shots, as unpaused
  EXPECT_EQ(probe->waves, waves + 1);
  // 90 frames at x1 are 1.5 game seconds, and 1.5 / 0.25 gives six shots. A timer that lost or
  // gained time over the pause would miss this count.
  EXPECT_EQ(probe->shots, shots + 6);
  EXPECT_LT(battle->GetTransform().Position().y, fallen.y);

  manager->PauseBattle();
  manager->StopBattle();
  EXPECT_FALSE(manager->IsBattlePaused()) << "a battle ended while paused leaves no pause";
  EXPECT_EQ(world.Time().TimeScale(), 1.0f);
}

// The speed-up has to count unscaled time. On game time at x3 it would end after about 100 real
// seconds, and during the pause it would never end. Here it is still on after 299 seconds and over
// by 300.5, the last 1.5 of them paused.
TEST_F(GameManagerTest, TheMetalSpeedUpLastsItsSecondsWhateverTheBattleSpeed) {
  GameManager* manager = MakeGameManager();
  manager->normalBattleManagerPrefab = MakeControllerTemplate("NormalBattleManager");
  EnterScene("MainScene");
  manager->SetBattleSpeed(3);
  manager->StartNormalBattle();
  manager->SpeedUpMetalCreate();
  StepGameSeconds(299.0f);  // real seconds: 897 of game time at x3
  EXPECT_TRUE(manager->IsOnMetalSpeedUp());
  manager->PauseBattle();
  StepGameSeconds(1.5f);
  EXPECT_FALSE(manager->IsOnMetalSpeedUp()) << "it counts on while the battle is paused";
}

TEST_F(GameManagerTest, BattleWithoutItsTemplateDoesNotStart) {
  GameManager* manager = MakeGameManager();
  manager->StartNormalBattle();
  // No boss templates were added, so 7 and -1 both fall outside the list, one past its end and one
  // before its start. The manager must refuse them without starting a battle.
  manager->StartBossBattle(7);
  manager->StartBossBattle(-1);
  EXPECT_FALSE(manager->IsOnBattle());
  EXPECT_FALSE(manager->currentBattleManager);
}

TEST_F(GameManagerTest, SpeedDownOnTheMetalScreenRestoresEveryCreator) {
  GameManager* manager = MakeGameManager();
  StepFrames(1);  // the metal manager sets up before the speed-up
  EnterSceneWithCreators("MetalCreateScene", 2);
  manager->SpeedUpMetalCreate();
  EXPECT_TRUE(manager->IsOnMetalSpeedUp());
  // The speed-up halves the units needed per metal, 400 to 200, and its end doubles them again.
  // The end falls between 299.5 and 300.5 seconds.
  EXPECT_EQ(CreatorAmounts(), (std::vector<int32_t>{200, 200}));
  StepGameSeconds(299.5f);
  EXPECT_TRUE(manager->IsOnMetalSpeedUp());
  StepGameSeconds(1.0f);
  EXPECT_FALSE(manager->IsOnMetalSpeedUp());
  EXPECT_EQ(CreatorAmounts(), (std::vector<int32_t>{400, 400}));
  EXPECT_EQ(MetalManager::instance->amountPerMetal, 400);
}

TEST_F(GameManagerTest, SpeedDownOnTheMainScreenDoublesTheManagersAmountOnly) {
  GameManager* manager = MakeGameManager();
  StepFrames(1);
  EnterSceneWithCreators("MetalCreateScene", 1);
  manager->SpeedUpMetalCreate();
  // Back on the main screen the manager set up its production at the halved speed.
  EnterSceneWithCreators("MainScene", 1);
  // The halved amount is written by hand to put the manager in the state it would have on this
  // screen. The speed-down then doubles 200 to 400.
  MetalManager::instance->amountPerMetal = 200;
  StepGameSeconds(300.5f);
  EXPECT_FALSE(manager->IsOnMetalSpeedUp());
  EXPECT_EQ(MetalManager::instance->amountPerMetal, 400);
  // The creator set itself up at the halved speed when it first ran; the speed-down on the
  // main screen leaves it alone.
  EXPECT_EQ(CreatorAmounts(), (std::vector<int32_t>{200})) << "no creator is touched";
}

// Away from the metal and main screens nothing is doubled back: the creator keeps its halved 200,
// and the metal manager still has the 400 it was made with.
TEST_F(GameManagerTest, SpeedDownInAnotherSceneOnlyClearsTheFlag) {
  GameManager* manager = MakeGameManager();
  StepFrames(1);
  EnterSceneWithCreators("OtherScene", 1);
  manager->SpeedUpMetalCreate();
  StepGameSeconds(300.5f);
  EXPECT_FALSE(manager->IsOnMetalSpeedUp());
  EXPECT_EQ(CreatorAmounts(), (std::vector<int32_t>{200}));
  EXPECT_EQ(MetalManager::instance->amountPerMetal, 400);
}

TEST_F(GameManagerTest, SceneLoaderReplacesTheSceneAtTheEndOfTheFrame) {
  MakeGameManager();
  EnterScene("MainScene");
  world.Scenes().Register("MetalCreateScene", [](engine::World&, std::string&) { return true; });
  engine::Entity* buttons = world.CreateEntity("Buttons");
  auto* loader = buttons->AddComponent<SceneLoader>();
  loader->LoadMetalCreateScene();
  // The load is only requested at this point, so the old scene is still the current one until the
  // frame ends.
  EXPECT_EQ(SceneLoader::CurretScene(), "MainScene");
  StepFrames(1);
  EXPECT_EQ(SceneLoader::CurretScene(), "MetalCreateScene");
  // The first loader belonged to the scene that was just replaced, so a new object is needed to
  // ask for the next load.
  world.CreateEntity("Buttons")->AddComponent<SceneLoader>()->LoadMainScene();
  StepFrames(1);
  EXPECT_EQ(SceneLoader::CurretScene(), "MainScene");
}

}  // namespace
}  // namespace game
