/*
 * Plays normal battles with the game's own wave numbers and checks the figures, the wave loop, the
 * ways a battle ends and the report it leaves. The figure tests use a disabled controller and
 * sample its random draws. The others build a field with MakeField, add turrets as needed, start
 * the battle through the game manager and move time on with StepFrames and StepSeconds, since a
 * battle reacts to deaths and broken turrets in later frames. The store carries stage and player
 * level between test and controller, so a test sets them after MakeField, which puts both back to
 * 1.
 */
#include "game/battle/battle_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/battle/battle_data.h"
#include "game/core/game_manager.h"
#include "game/core/screen_texts.h"
#include "game/enemy/battle_scene.h"
#include "game/ui/battle_end_panel_handler.h"
#include "game/ui/main_ui_manager.h"

namespace game::testing {
namespace {

// The pointers game and manager stay null until MakeField runs, so tests that use just
// IdleController must not touch them.
class BattleManagerTest : public BattleScene {
 protected:
  // MakeField calls this a second time, so it must stay harmless to repeat.
  void SetUp() override {
    Store().SetInt(Constant::PlayerLevelData, 1);
    Store().SetInt(Constant::NormalStageData, 1);
  }

  // A controller that only works out figures: no first run, so no battle starts.
  BattleManager* IdleController(int kinds) {
    engine::Entity* e = world.CreateEntity("Controller");
    auto* battle = e->AddComponent<BattleManager>();
    battle->SetEnabled(false);
    battle->waves = DataBattles().waves;
    // The entries stay blank: the index draw depends on how many kinds there are, not on their
    // contents.
    battle->enemies.resize(static_cast<size_t>(kinds));
    // Names the store key under which the tests write the stage; the draws themselves take no
    // stage argument.
    battle->stageKey = std::string(Constant::NormalStageData);
    return battle;
  }

  void AddSpawnPoints(int count) {
    for (int i = 0; i < count; ++i) {
      engine::Entity* p = world.CreateEntity("SpawnPoint" + std::to_string(i));
      p->SetTag("Respawn");
      // Points lie 2 units apart, so index 0 is at x = -7 and index 7 at x = 7, with z = 12
      // throughout. The distinct x values let a test see from positions whether two enemies share
      // a point.
      p->GetTransform().SetPosition({static_cast<float>(i) * 2.0f - 7.0f, 0.0f, 12.0f});
    }
  }

  // The main scene's pieces: game manager, enemy pools, spawn points; turrets by the test.
  void MakeField(int spawnPoints = 8, const std::vector<EnemyKind>& kinds = TenKinds()) {
    world.BeginDeferHooks();
    engine::Entity* gm = world.CreateEntity("GameManager");
    game = gm->AddComponent<GameManager>();
    world.EndDeferHooks();
    SetUp();  // the game manager wrote its first-run defaults
    manager = AddEnemyManager(kinds);
    AddSpawnPoints(spawnPoints);
    engine::Entity* templ = world.CreateTemplate("NormalBattleManager");
    auto* battle = templ->AddComponent<BattleManager>();
    battle->waves = DataBattles().waves;
    // Keeps the battle's kinds in the same number and order as the manager's, so an index drawn by
    // the battle fits both lists.
    for (const auto& kind : manager->enemies) {
      battle->enemies.push_back(kind);
    }
    game->normalBattleManagerPrefab = engine::TemplateRef{"NormalBattleManager", templ};
  }

  // The result is whatever controller is current after one frame. It is null when no battle is
  // current by then.
  BattleManager* StartBattle() {
    game->StartNormalBattle();
    StepFrames(1);  // the controller's first run brings the first wave
    return BattleManager::instance.Get();
  }

  // Dead enemies keep their tag until they go back to the pool a little later, so the tag search
  // alone would count them. The list is a copy, which lets callers kill its members while walking
  // it.
  std::vector<Enemy*> ActiveEnemies() {
    std::vector<Enemy*> out;
    for (engine::Entity* e : world.FindWithTag("Enemy")) {
      if (Enemy* enemy = e->GetComponent<Enemy>(); enemy && !enemy->IsDead()) {
        out.push_back(enemy);
      }
    }
    return out;
  }

  // The damage is far above the highest health the figure test expects, 109873 at stage 891 and
  // level 5, so one hit kills at any stage used here.
  void KillAll() {
    for (Enemy* enemy : ActiveEnemies()) {
      enemy->TakeDamage(100000000, false);
    }
  }

  // Reads the store and not the controller, so it still works once the battle has ended and its
  // controller is gone.
  int32_t Stage() { return Store().GetInt(Constant::NormalStageData); }

  GameManager* game = nullptr;
  EnemyManager* manager = nullptr;
};

struct Span {
  int low, high;  // both included
  friend bool operator==(const Span&, const Span&) = default;
};
// GoogleTest prints a span through this when a comparison fails; without it the message would show
// raw bytes.
std::ostream& operator<<(std::ostream& os, const Span& s) {
  return os << s.low << ".." << s.high;
}

// A DrawRange leaves its high end out, so a range of 77 to 94 becomes the span 77..93.
Span Inclusive(BattleManager::DrawRange r) {
  return {r.low, r.high - 1};
}

// Finds the lowest and highest value among many draws. Comparing the result for equality makes
// sense just for narrow ranges: with four equally likely values, 500 draws miss one end with a
// chance of about 0.75 to the power of 500, but a range of thousands would rarely show both ends.
template <class Draw>
Span Observe(Draw draw, int times = 3000) {
  // Starts inverted so that the first draw sets both ends; with no draws at all it would stay that
  // way.
  Span s{1 << 30, -(1 << 30)};
  for (int i = 0; i < times; ++i) {
    const int v = draw();
    s.low = std::min(s.low, v);
    s.high = std::max(s.high, v);
  }
  return s;
}

TEST_F(BattleManagerTest, EnemyFiguresFollowTheStageAndThePlayerLevel) {
  struct Case {
    int32_t stage, level;
    Span health, damage, kind, count;
  };
  // Between rows one thing changes at a time where possible: damage stays 9..10 from stage 1 to
  // 891, while level 5 about doubles both health (44948 to 89897) and damage (9 to 18).
  const Case cases[] = {
      {1, 1, {77, 93}, {9, 10}, {0, 1}, {1, 2}},
      {891, 1, {44948, 54936}, {9, 10}, {7, 8}, {5, 8}},
      {1, 2, {96, 116}, {10, 12}, {0, 1}, {1, 2}},
      {891, 5, {89897, 109873}, {18, 21}, {7, 8}, {5, 8}},
  };
  BattleManager* battle = IdleController(10);
  for (const Case& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stage) + ", level " + std::to_string(c.level));
    Store().SetInt(Constant::NormalStageData, c.stage);
    Store().SetInt(Constant::PlayerLevelData, c.level);
    EXPECT_EQ(Inclusive(battle->waves.HealthRange(c.stage, c.level)), c.health);
    // Health is held to its bounds and not to equality: at stage 891 and level 1 the range has
    // 54936 - 44948 + 1 = 9989 values, more than the 3000 draws can cover.
    const Span health = Observe([&] { return battle->GetRandomHealth(); });
    EXPECT_GE(health.low, c.health.low);
    EXPECT_LE(health.high, c.health.high);
    EXPECT_EQ(Inclusive(battle->waves.DamageRange(c.level)), c.damage);
    EXPECT_EQ(Observe([&] { return battle->GetRandomDamage(); }), c.damage);
    EXPECT_EQ(Observe([&] { return battle->GetRandomEnemyIndex(); }), c.kind);
    EXPECT_EQ(Observe([&] { return battle->GetRandomEnemyCount(); }), c.count);
  }
}

TEST_F(BattleManagerTest, WaveSizeFollowsTheStepWithinTheChapter) {
  // Indexed by the stage's place in a chapter of nine, (stage - 1) % 9. Stage 9 gives index 8 and
  // so 5 to 8 enemies.
  const Span table[9] = {{1, 2}, {1, 3}, {1, 4}, {3, 4}, {3, 5}, {3, 6}, {5, 6}, {5, 7}, {5, 8}};
  BattleManager* battle = IdleController(10);
  // First, second and last chapter: 883 = 98 * 9 + 1, and its last step is stage 891.
  for (int32_t chapterStart : {1, 10, 883}) {
    for (int step = 0; step < 9; ++step) {
      SCOPED_TRACE("stage " + std::to_string(chapterStart + step));
      Store().SetInt(Constant::NormalStageData, chapterStart + step);
      EXPECT_EQ(Observe([&] { return battle->GetRandomEnemyCount(); }, 500), table[step]);
    }
  }
}

TEST_F(BattleManagerTest, WithOneKindTheKindIsAlwaysTheFirst) {
  for (int32_t stage : {1, 446, 891}) {
    Store().SetInt(Constant::NormalStageData, stage);
    BattleManager* battle = IdleController(1);
    EXPECT_EQ(Observe([&] { return battle->GetRandomEnemyIndex(); }, 200), (Span{0, 0}));
  }
  // With an empty list the draw still has to return, although 0 is then no usable index.
  EXPECT_EQ(IdleController(0)->GetRandomEnemyIndex(), 0) << "no kinds at all";
}

TEST_F(BattleManagerTest, ClearingAStageStoresTheNextAndTheLastWrapsWithALevelUp) {
  BattleManager* battle = IdleController(10);
  Store().SetInt(Constant::NormalStageData, 5);
  battle->MoveNextStage();
  EXPECT_EQ(Stage(), 6);
  EXPECT_EQ(Store().GetInt(Constant::PlayerLevelData), 1);

  // Stage 891 is the last, so the next one is 1 again and the level rises from 1 to 2.
  Store().SetInt(Constant::NormalStageData, 891);
  battle->MoveNextStage();
  EXPECT_EQ(Stage(), 1);
  EXPECT_EQ(Store().GetInt(Constant::PlayerLevelData), 2);

  battle->isGameOver = true;
  battle->MoveNextStage();
  EXPECT_EQ(Stage(), 1) << "a lost wave never advances";
}

TEST_F(BattleManagerTest, WavesComeAtFreeSpawnPointsAndEachClearedWaveAdvances) {
  MakeField();
  Turret* turret = AddTurret({0, 0, 0});
  // Makes the later isResting check mean something: the turret must go from resting to attacking
  // through the battle.
  turret->Rest();
  BattleManager* battle = StartBattle();
  ASSERT_NE(battle, nullptr);
  EXPECT_FALSE(turret->isResting) << "the battle lets its turrets attack";
  ASSERT_EQ(battle->enemySpawnPoints.size(), 8u);

  std::vector<Enemy*> wave = ActiveEnemies();
  ASSERT_GE(wave.size(), 1u);
  ASSERT_LE(wave.size(), 2u);
  EXPECT_EQ(battle->currentEnemyCount, static_cast<int32_t>(wave.size()));
  std::set<std::pair<float, float>> places;
  for (Enemy* enemy : wave) {
    EXPECT_GE(enemy->currentHealth, 77);
    EXPECT_LE(enemy->currentHealth, 93);
    EXPECT_GE(enemy->damage, 9);
    EXPECT_LE(enemy->damage, 10);
    const glm::vec3 p = enemy->GetTransform().Position();
    places.insert({p.x, p.z});
    EXPECT_NEAR(p.z, 12.0f, 0.5f) << "at a spawn point";
  }
  EXPECT_EQ(places.size(), wave.size()) << "no two enemies share a spawn point";

  KillAll();
  StepFrames(1);
  EXPECT_EQ(Stage(), 2);
  // 1.4 s falls just short of the pause and the further 0.2 s passes it. The stage stays at 2
  // throughout, since clearing a wave advances it and the arrival of the next does not.
  StepSeconds(1.4f);
  EXPECT_TRUE(ActiveEnemies().empty()) << "a pause of 1.5 s between waves";
  StepSeconds(0.2f);
  EXPECT_FALSE(ActiveEnemies().empty()) << "the next wave";
  EXPECT_EQ(Stage(), 2);
}

TEST_F(BattleManagerTest, AWaveCountsOnlyTheEnemiesThatCame) {
  // Two spawn points for a wave of 5 to 8, and a kind whose every copy is already out.
  MakeField(2, {EnemyKind{.name = "Only"}});
  AddTurret({0, 0, 0});
  // Must follow MakeField, which sets the stage back to 1. Stage 9 asks for at least five enemies,
  // more than the two spawn points can take, so counting the wanted number would leave the wave
  // uncleared after two deaths.
  Store().SetInt(Constant::NormalStageData, 9);
  BattleManager* battle = StartBattle();
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(ActiveEnemies().size(), 2u);
  EXPECT_EQ(battle->currentEnemyCount, 2);
  KillAll();
  StepFrames(1);
  EXPECT_EQ(Stage(), 10) << "the stage advances";

  // Every copy of the only kind is busy: the next wave brings nobody and still clears.
  StepSeconds(0.5f);  // the dead have gone back to the pool
  std::vector<Enemy*> busy;
  // GetEnemy returns null once no copy is free, which ends the loop. The copies are parked far
  // from the turret without speed, so they take no part in the battle.
  while (Enemy* e = manager->GetEnemy(0)) {
    e->GetTransform().SetPosition({50, 0, 50});
    e->moveSpeed = 0.0f;
    e->GetEntity().SetActive(true);
    busy.push_back(e);
  }
  ASSERT_EQ(busy.size(), 10u);
  // 0.5 + 1.2 = 1.7 s after the clear, one pause of 1.5 s is over but not a second, so exactly one
  // empty wave has cleared.
  StepSeconds(1.2f);
  EXPECT_EQ(Stage(), 11);
}

TEST_F(BattleManagerTest, BreakingEveryTurretEndsTheBattleAndRepairsThem) {
  MakeField();
  Turret* a = AddTurret({0, 0, 0}, 100);
  Turret* b = AddTurret({4, 0, 0}, 100);
  BattleManager* battle = StartBattle();
  // The Ref turns false when the controller is destroyed. The plain pointer may be read just until
  // then.
  engine::Ref<BattleManager> controller(battle);
  ASSERT_FALSE(ActiveEnemies().empty());

  a->TakeDamage(100);
  StepFrames(2);
  EXPECT_TRUE(controller) << "one turret still stands";
  // More damage than the 100 health left, to show that repair brings the turret back to exactly
  // 100.
  b->TakeDamage(150);
  StepFrames(1);  // the watch sees every turret broken
  EXPECT_TRUE(battle->isGameOver);
  StepFrames(1);  // and ends the battle in the next frame
  EXPECT_FALSE(controller);
  EXPECT_FALSE(game->IsOnBattle());
  EXPECT_TRUE(world.FindWithTag("Enemy").empty()) << "every enemy back in its pool";
  for (Turret* t : {a, b}) {
    EXPECT_FALSE(t->IsBroke());
    EXPECT_EQ(t->CurrentHealth(), 100);
    EXPECT_TRUE(t->isResting);
  }
  EXPECT_EQ(Stage(), 1) << "the lost wave is fought again next time";
}

TEST_F(BattleManagerTest, TurretsBrokenDuringThePauseEndTheBattleBeforeTheNextWave) {
  MakeField();
  Turret* turret = AddTurret({0, 0, 0});
  BattleManager* battle = StartBattle();
  engine::Ref<BattleManager> controller(battle);
  KillAll();
  StepFrames(1);
  ASSERT_EQ(Stage(), 2);
  StepSeconds(0.5f);
  turret->TakeDamage(1000);
  StepFrames(2);
  EXPECT_FALSE(controller);
  // About 1 s of the pause was left when the turret broke, so 2 s would be enough for a wrongly
  // started wave to show.
  StepSeconds(2.0f);
  EXPECT_TRUE(ActiveEnemies().empty()) << "no further wave";
  EXPECT_EQ(Stage(), 2);
}

TEST_F(BattleManagerTest, QuittingMidWaveEndsAtOnceWithoutAdvancing) {
  MakeField();
  Turret* turret = AddTurret({0, 0, 0});
  BattleManager* battle = StartBattle();
  engine::Ref<BattleManager> controller(battle);
  StepSeconds(0.5f);
  turret->TakeDamage(30);
  ASSERT_FALSE(ActiveEnemies().empty());

  // Enemies and turrets are checked before the next frame, because quitting must clear the field
  // within the call itself; the controller may last one frame longer.
  battle->GameOver();  // the quit button
  EXPECT_TRUE(world.FindWithTag("Enemy").empty());
  EXPECT_EQ(turret->CurrentHealth(), 100);
  EXPECT_TRUE(turret->isResting);
  // Has to come before the next frame, while the pointer is still valid.
  battle->GameOver();  // pressed twice: nothing more happens
  StepFrames(1);
  EXPECT_FALSE(controller);
  StepSeconds(3.0f);
  EXPECT_EQ(Stage(), 1);
  EXPECT_TRUE(world.FindWithTag("Enemy").empty());
}

TEST_F(BattleManagerTest, WithoutTurretsTheBattleEndsBeforeAnyWave) {
  MakeField();
  engine::Ref<BattleManager> controller(StartBattle());
  EXPECT_TRUE(world.FindWithTag("Enemy").empty());
  StepFrames(1);
  EXPECT_FALSE(controller);
  EXPECT_EQ(Stage(), 1);
}

// The report counts what the store gained over the battle, the stage advances, the enemies
// that died and the game time fought; a paid skip is not a loss of the battle.
TEST_F(BattleManagerTest, TheReportMatchesWhatTheStoreGainedDuringTheBattle) {
  MakeField();
  Turret* turret = AddTurret({0, 0, 0}, 1000000);
  turret->damageDealt = 99;  // from an earlier battle
  Store().SetInt(Constant::PlayerCoinData, 500);
  // The skip takes 1000 of these gems. The report is therefore compared with a base of 500, so
  // that it holds the gems earned without the price subtracted.
  Store().SetInt(Constant::PlayerGemData, 1500);
  Store().SetInt(Constant::PlayerLevelData, 2);
  BattleManager* battle = StartBattle();
  // Read after the battle's first frame; the report's own clock must start at the same moment to
  // agree within 1 ms.
  const double start = world.Time().NowPrecise();
  EXPECT_EQ(turret->damageDealt, 0) << "each battle counts afresh";
  int killed = 0;
  for (int wave = 0; wave < 2; ++wave) {
    // Counted before the kill, as ActiveEnemies leaves out the dead.
    killed += static_cast<int>(ActiveEnemies().size());
    KillAll();
    // Longer than the pause, so after the second round a third wave stands on the field. It is
    // alive at the quit and must count neither as kills nor as a cleared stage.
    StepSeconds(1.7f);
  }
  game->SkipNormalBattle();
  // Set after the battle zeroed the counter, so the report has to read it at the end.
  turret->damageDealt = 1234;
  StepSeconds(0.5f);
  const double fought = world.Time().NowPrecise() - start;
  battle->GameOver();  // the quit button

  const BattleReport& report = BattleManager::lastReport;
  EXPECT_EQ(report.end, BattleEnd::Quit);
  EXPECT_EQ(report.stagesCleared, 2);
  EXPECT_EQ(report.kills, killed);
  EXPECT_GT(report.coins, 0);
  EXPECT_EQ(report.coins, Store().GetInt(Constant::PlayerCoinData) - 500);
  EXPECT_EQ(report.gems, Store().GetInt(Constant::PlayerGemData) - 500);
  EXPECT_NEAR(report.seconds, fought, 1e-3);
  ASSERT_EQ(report.turrets.size(), 1u);
  EXPECT_EQ(report.turrets[0].damage, 1234);
}

TEST_F(BattleManagerTest, TheReportSaysHowTheBattleEnded) {
  MakeField();
  // The same call counts as Quit when a turret stands; with none on the field the report gives
  // NoTurret.
  StartBattle()->GameOver();
  EXPECT_EQ(BattleManager::lastReport.end, BattleEnd::NoTurret);
  // Lets the first controller go before the next battle starts.
  StepFrames(1);

  Turret* turret = AddTurret({0, 0, 0}, 100);
  StartBattle();
  turret->TakeDamage(1000);
  StepFrames(2);
  EXPECT_FALSE(game->IsOnBattle());
  EXPECT_EQ(BattleManager::lastReport.end, BattleEnd::Lost);
}

// The end panel says why a battle without a turret ended, and says the usual after one with.
class BattleEndMessageTest : public BattleManagerTest,
                             public ::testing::WithParamInterface<bool> {};

TEST_P(BattleEndMessageTest, TheEndPanelTellsAPlayerWithoutTurretsWhereToBuyOne) {
  const bool withTurret = GetParam();
  MakeField();
  // Holds the hooks back until the screen, panel and texts are linked to one another.
  world.BeginDeferHooks();
  engine::Entity* canvas = world.CreateEntity("UICanvas");
  auto* screen = canvas->AddComponent<MainUIManager>();
  UseGameTexts(*screen);
  engine::Entity* panel = world.CreateEntity("BattleEndPanel", canvas);
  // Starts switched off, so finding it on afterwards shows that the battle's end opened it.
  panel->SetActive(false);
  screen->battleEndPanel = panel;
  auto* message = panel->AddComponent<BattleEndPanelHandler>();
  message->messageText = world.CreateEntity("Message", panel)->AddComponent<engine::Text>();
  message->endMessage = "repaired";
  message->noTurretMessage = "buy a turret";
  world.EndDeferHooks();
  StepFrames(1);
  if (withTurret) {
    AddTurret({0, 0, 0});
  }
  StartBattle()->GameOver();
  EXPECT_TRUE(panel->IsSwitchedOn());
  EXPECT_EQ(message->messageText->GetText(), withTurret ? "repaired" : "buy a turret");
}

// Bool() yields false and true, so the test runs once without and once with a turret.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutTurret, BattleEndMessageTest, ::testing::Bool());

TEST_F(BattleManagerTest, EnemiesOfAWaveWalkToTheTurretAndTheWaveEndsWithTheirDeaths) {
  MakeField();
  Turret* turret = AddTurret({0, 0, 0}, 1000000);
  BattleManager* battle = StartBattle();
  const std::vector<Enemy*> wave = ActiveEnemies();
  // The spawn points lie roughly 12 to 14 units from the turret, and 8 s must be enough to walk
  // that far and start attacking.
  StepSeconds(8.0f);
  for (Enemy* enemy : wave) {
    EXPECT_TRUE(enemy->arrived);
    EXPECT_TRUE(enemy->IsAttacking());
  }
  EXPECT_LT(turret->CurrentHealth(), 1000000);
  for (Enemy* enemy : wave) {
    // Damage equal to the health left must already kill. The count drops within the call, while
    // the stage waits for the next frame.
    enemy->TakeDamage(enemy->currentHealth, false);
  }
  EXPECT_EQ(battle->currentEnemyCount, 0);
  StepFrames(1);
  EXPECT_EQ(Stage(), 2);
}

}  // namespace
}  // namespace game::testing
