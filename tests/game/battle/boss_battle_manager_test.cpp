/*
 * Fights boss battles built from templates made in code and checks rewards, stored progress, the
 * result popup, the unlocking of boss buttons and their cooldown. A typical test registers a
 * controller template with SetBoss, adds a turret, calls Start and Win, and then reads the popup
 * and the store. Start and Win each step one frame, because the controller brings its enemies and
 * notices their deaths as the world runs. The store is a real file: Saved shows what the running
 * game sees, InFile what has been committed.
 */
#include "game/battle/boss_battle_manager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/control.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/battle/battle_data.h"
#include "game/core/game_manager.h"
#include "game/core/screen_texts.h"
#include "game/enemy/battle_scene.h"
#include "game/enemy/boss1.h"
#include "game/metal/timer_button_handler.h"
#include "game/ui/boss_button_limit_handler.h"
#include "game/ui/main_ui_manager.h"

namespace game::testing {
namespace {

// The main scene's pieces a boss fight touches, on a store kept in a file so that a flush can
// be seen: game manager, the stage bar, the boss result popup, spawn points and six boss
// controller templates (boss i has the enemy templates the test gives it).
class BossBattleTest : public BattleScene {
 protected:
  // The order matters: the file store becomes current before the game manager and the screen are
  // made, so that their hooks work on the file and not on the base's store.
  BossBattleTest() {
    // Process id and test name keep tests that run at the same time from sharing a file.
    path = (std::filesystem::temp_directory_path() /
            ("boss_battle_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db"))
               .string();
    // A file left by an earlier run with the same name would bring its keys into the test.
    std::filesystem::remove(path);
    fileStore = engine::Store::Open(path).store;
    engine::Store::SetCurrent(fileStore.get());

    world.BeginDeferHooks();
    game = world.CreateEntity("GameManager")->AddComponent<GameManager>();
    BuildScreen();
    world.EndDeferHooks();
    for (int i = 0; i < 8; ++i) {
      engine::Entity* p = world.CreateEntity("SpawnPoint" + std::to_string(i));
      p->SetTag("Respawn");
      p->GetTransform().SetPosition({static_cast<float>(i) * 2.0f - 7.0f, 0.0f, 12.0f});
    }
    StepFrames(1);  // the screen's first run
  }
  // The world belongs to the base class and outlives this body, so the base's store has to be
  // current again before the file store is closed.
  ~BossBattleTest() override {
    // Hooks still read the store while the world tears down.
    engine::Store::SetCurrent(store.get());
    // Closes the file before it is deleted.
    fileStore.reset();
    std::filesystem::remove(path);
  }

  // The file store, which is also the current one while a test runs.
  engine::Store& Saved() { return *fileStore; }

  // Runs while hooks are deferred, so the screen's hooks find its texts, bar and popup already
  // linked.
  void BuildScreen() {
    engine::Entity* canvas = world.CreateEntity("Canvas");
    canvas->AddComponent<engine::UiRect>();
    canvas->AddComponent<engine::Canvas>();
    screen = world.CreateEntity("MainUI", canvas)->AddComponent<MainUIManager>();
    UseGameTexts(*screen);
    auto label = [&](const std::string& name, engine::Entity* parent) {
      engine::Entity* e = world.CreateEntity(name, parent);
      e->AddComponent<engine::UiRect>();
      return e->AddComponent<engine::Text>();
    };
    screen->playerCoinText = label("Coin", canvas);
    screen->playerGemText = label("Gem", canvas);
    screen->stageText = label("StageText", canvas);
    // Starts hidden, as does the popup below, so a test can tell that the battle switched it on.
    screen->stageText->GetEntity().SetActive(false);
    engine::Entity* bar = world.CreateEntity("StageBar", canvas);
    bar->AddComponent<engine::UiRect>();
    stageBar = bar->AddComponent<engine::ProgressBar>();
    screen->stageSlider = stageBar;
    engine::Entity* popup = world.CreateEntity("BossResultPopup", canvas);
    popup->AddComponent<engine::UiRect>();
    popup->SetActive(false);
    screen->bossResultPopup = popup;
    screen->bossResultText = label("BossResult", popup);
    screen->bossResultGemText = label("BossGem", popup);
    screen->bossResultCoinText = label("BossCoin", popup);
  }

  // Boss battle `index` fighting `kinds` (each an enemy template of a Boss1 with that health),
  // at their own positions or at free spawn points.
  void SetBoss(int index, const std::vector<EnemyKind>& kinds, bool defaultLocation = true,
               const std::vector<glm::vec3>& positions = {}) {
    // Makes room for all six on the first call; later calls keep the templates already registered.
    if (game->bossBattleManagerPrefabs.size() < 6) {
      game->bossBattleManagerPrefabs.resize(6);
    }
    engine::Entity* templ = world.CreateTemplate("BossBattleManager" + std::to_string(index));
    auto* battle = templ->AddComponent<BossBattleManager>();
    battle->bossIndex = index;
    battle->hasDefaultLocation = defaultLocation;
    // Rewards come from the game's data, so the amounts the tests expect are the real ones. An
    // index outside 0 to 5 throws here.
    battle->gemReward = DataBattles().gemRewards.at(static_cast<size_t>(index));
    battle->coinReward = DataBattles().coinRewards.at(static_cast<size_t>(index));
    for (size_t k = 0; k < kinds.size(); ++k) {
      EnemyKind kind = kinds[k];
      // Boss and position in the list make the name unique: the first enemy of boss 2 is Boss2_0.
      kind.name = "Boss" + std::to_string(index) + "_" + std::to_string(k);
      engine::Entity* enemy = MakeEnemyTemplate<Boss1>(kind);
      // Enemies beyond the end of the position list stand at (0, 0, 8). The position counts when
      // the battle uses default locations; otherwise a spawn point replaces it.
      enemy->GetTransform().SetPosition(k < positions.size() ? positions[k]
                                                             : glm::vec3(0.0f, 0.0f, 8.0f));
      battle->enemies.push_back({kind.name, enemy});
    }
    game->bossBattleManagerPrefabs[static_cast<size_t>(index)] = {templ->Name(), templ};
  }

  // Without speed the boss stays where it was placed, so tests can compare its position after the
  // first frame.
  static EnemyKind Standing(int32_t health = 50) {
    EnemyKind kind;
    kind.health = health;
    kind.moveSpeed = 0.0f;
    return kind;
  }

  // Gives null if the current battle is no boss battle or has already ended in its first frame, as
  // it does for a fight without enemies.
  BossBattleManager* Start(int index) {
    game->StartBossBattle(index);
    StepFrames(1);  // the controller's first run brings the boss
    return dynamic_cast<BossBattleManager*>(BattleManager::instance.Get());
  }

  // Leaves out enemies that have died but have not yet been removed from the world.
  std::vector<Enemy*> LivingEnemies() {
    std::vector<Enemy*> out;
    for (engine::Entity* e : world.FindWithTag("Enemy")) {
      if (Enemy* enemy = e->GetComponent<Enemy>(); enemy && !enemy->IsDead()) {
        out.push_back(enemy);
      }
    }
    return out;
  }

  // Kills every enemy of the fight and lets the battle see it.
  void Win() {
    for (Enemy* enemy : LivingEnemies()) {
      // Far above the health of 30 to 60 the tests give their bosses, so one hit is enough.
      enemy->TakeDamage(1000000, false);
    }
    StepFrames(1);
  }

  bool PopupShown() const { return screen->bossResultPopup->IsSwitchedOn(); }
  std::string PopupText() const { return screen->bossResultText->GetText(); }
  std::string PopupGems() const { return screen->bossResultGemText->GetText(); }
  std::string PopupCoins() const { return screen->bossResultCoinText->GetText(); }

  // Copies each key and value, so comparing two snapshots reveals added, removed and changed keys
  // alike.
  std::map<std::string, engine::StoreValue> Snapshot() {
    std::map<std::string, engine::StoreValue> out;
    for (const engine::StoreEntry& entry : Saved().Keys()) {
      out[entry.key] = entry.value;
    }
    return out;
  }

  // What a reader of the file sees, as after a crash.
  int32_t InFile(const std::string& key) {
    // Opens the file a second time, so uncommitted changes of the running store stay unseen. A
    // file that can't be opened gives -1, which differs from the 0 of a missing key.
    auto reader = engine::Store::Open(path);
    return reader.store ? reader.store->GetInt(key) : -1;
  }

  std::string path;
  // Owned here; the current-store pointer merely refers to it, which is why the destructor
  // switches that pointer first.
  std::unique_ptr<engine::Store> fileStore;
  GameManager* game = nullptr;
  MainUIManager* screen = nullptr;
  engine::ProgressBar* stageBar = nullptr;
};

// Gems follow 20 + 10 * index and coins 200000 * (index + 1), so boss 5 pays 70 gems and 1200000
// coins.
TEST_F(BossBattleTest, TheDataPaysRewardsThatFollowTheBossIndex) {
  const std::array<int32_t, 6> gems = {20, 30, 40, 50, 60, 70};
  const std::array<int32_t, 6> coins = {200000, 400000, 600000, 800000, 1000000, 1200000};
  EXPECT_EQ(DataBattles().gemRewards, gems);
  EXPECT_EQ(DataBattles().coinRewards, coins);
}

TEST_F(BossBattleTest, FirstWinIsStoredFlushedAndPaidAndASecondWinPaysWithoutAFlush) {
  SetBoss(0, {Standing()}, true, {{1, 0, 6}});
  AddTurret({0, 0, 0}, 1000);
  Saved().SetInt(Constant::PlayerGemData, 5);
  Saved().SetInt(Constant::PlayerCoinData, 100);

  BossBattleManager* battle = Start(0);
  ASSERT_NE(battle, nullptr);
  // A boss fight has no stage to advance, so there is no key to store one under.
  EXPECT_TRUE(battle->stageKey.empty());
  EXPECT_EQ(screen->stageText->GetText(), "BOSS");
  EXPECT_TRUE(screen->stageText->GetEntity().IsSwitchedOn());
  EXPECT_FLOAT_EQ(stageBar->Value(), 1.0f);
  std::vector<Enemy*> enemies = LivingEnemies();
  ASSERT_EQ(enemies.size(), 1u);
  EXPECT_EQ(enemies[0]->GetTransform().Position(), glm::vec3(1, 0, 6));
  EXPECT_EQ(enemies[0]->CurrentHealth(), 50);  // the template's health, no stage scaling
  // Starting the fight must not yet mark the boss as beaten.
  EXPECT_EQ(InFile(Constant::Indexed(Constant::BossCompleteData, 0)), 0);

  // The dying boss pays its own drop on top of the reward.
  const int32_t drop = enemies[0]->coinAmount;
  // Both drops are read before the kill, because the enemy is gone soon afterwards.
  const int32_t gemDrop = enemies[0]->gemAmount;
  Win();
  EXPECT_FALSE(game->IsOnBattle());
  EXPECT_EQ(Saved().GetInt(Constant::Indexed(Constant::BossCompleteData, 0)), 1);
  EXPECT_EQ(InFile(Constant::Indexed(Constant::BossCompleteData, 0)), 1);  // flushed at once
  // Three parts add up: the 5 gems set above, the boss's own drop and the reward of 20. The popup
  // below shows just the reward.
  EXPECT_EQ(Saved().GetInt(Constant::PlayerGemData), 5 + gemDrop + 20);
  EXPECT_EQ(Saved().GetInt(Constant::PlayerCoinData), 100 + drop + 200000);
  EXPECT_TRUE(PopupShown());
  EXPECT_EQ(PopupText(), "보스 사냥에 성공하셨습니다!");
  EXPECT_EQ(PopupGems(), "20");
  EXPECT_EQ(PopupCoins(), "200000");
  EXPECT_EQ(screen->playerGemText->GetText(), std::to_string(5 + gemDrop + 20));
  StepFrames(1);
  EXPECT_TRUE(world.FindWithTag("Enemy").empty());  // the fight's enemies are gone

  // Again: the same rewards, and nothing forces the file this time.
  screen->HideBossResultPopup();
  const int32_t gemsBefore = Saved().GetInt(Constant::PlayerGemData);
  // An uncommitted marker: had the second win flushed the store, the file would hold 1 at the end
  // instead of 0.
  Saved().SetInt("Probe", 1);
  battle = Start(0);
  ASSERT_NE(battle, nullptr);
  // Read afresh from the new boss and not taken over from the first fight.
  const int32_t secondGemDrop = LivingEnemies()[0]->gemAmount;
  Win();
  EXPECT_TRUE(PopupShown());
  EXPECT_EQ(PopupGems(), "20");
  EXPECT_EQ(Saved().GetInt(Constant::PlayerGemData), gemsBefore + secondGemDrop + 20);
  EXPECT_TRUE(Saved().HasUncommittedChanges());
  EXPECT_EQ(InFile("Probe"), 0);
}

TEST_F(BossBattleTest, CoinsStopAtTheCeilingAfterBoss5AndThePopupShowsTheReward) {
  SetBoss(5, {Standing()});
  AddTurret({0, 0, 0}, 1000);
  // 1999000000 + 1200000 would be 2000200000, so the stored coins stop at 1999999999 while the
  // popup still names the full reward.
  Saved().SetInt(Constant::PlayerCoinData, 1999000000);
  ASSERT_NE(Start(5), nullptr);
  Win();
  EXPECT_EQ(Saved().GetInt(Constant::PlayerCoinData), 1999999999);
  EXPECT_EQ(PopupCoins(), "1200000");
  EXPECT_EQ(PopupGems(), "70");
  EXPECT_EQ(Saved().GetInt(Constant::Indexed(Constant::BossCompleteData, 5)), 1);
}

TEST_F(BossBattleTest, AFightWithNoEnemyWinsInItsFirstFrame) {
  SetBoss(1, {});
  AddTurret({0, 0, 0});
  // Not through Start, which steps a frame: the battle has to be seen running before that frame
  // ends it.
  game->StartBossBattle(1);
  EXPECT_TRUE(game->IsOnBattle());
  StepFrames(1);
  EXPECT_FALSE(game->IsOnBattle());
  EXPECT_EQ(PopupText(), "보스 사냥에 성공하셨습니다!");
  EXPECT_EQ(PopupGems(), "30");
  EXPECT_EQ(Saved().GetInt(Constant::Indexed(Constant::BossCompleteData, 1)), 1);
  EXPECT_EQ(BattleManager::lastReport.end, BattleEnd::BossWon);
}

TEST_F(BossBattleTest, CompanionsMustAllDieAndTakeDistinctFreeSpawnPoints) {
  // The last argument turns default locations off, so the three take spawn points. Different
  // healths make it possible to tell afterwards that each template came exactly once.
  SetBoss(2, {Standing(30), Standing(40), Standing(60)}, false);
  AddTurret({0, 0, 0}, 1000);
  BossBattleManager* battle = Start(2);
  ASSERT_NE(battle, nullptr);
  std::vector<Enemy*> enemies = LivingEnemies();
  ASSERT_EQ(enemies.size(), 3u);
  EXPECT_EQ(battle->currentEnemyCount, 3);
  std::set<float> xs;
  std::multiset<int32_t> healths;
  for (Enemy* enemy : enemies) {
    EXPECT_FLOAT_EQ(enemy->GetTransform().Position().z, 12.0f);  // on a spawn point
    xs.insert(enemy->GetTransform().Position().x);
    healths.insert(enemy->CurrentHealth());
  }
  // Spawn points differ in x, so three different values mean three different points.
  EXPECT_EQ(xs.size(), 3u);
  EXPECT_EQ(healths, (std::multiset<int32_t>{30, 40, 60}));

  // Two of three die, and several frames pass to show that the fight waits for the last one.
  enemies[0]->TakeDamage(1000, false);
  enemies[1]->TakeDamage(1000, false);
  StepFrames(3);
  EXPECT_TRUE(game->IsOnBattle());
  EXPECT_FALSE(PopupShown());
  Win();
  EXPECT_FALSE(game->IsOnBattle());
  EXPECT_EQ(PopupText(), "보스 사냥에 성공하셨습니다!");
}

TEST_F(BossBattleTest, ALossAndAQuitShowTheFailurePopupAndChangeNoKey) {
  for (const bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "quit" : "loss");
    SetBoss(3, {Standing()});
    Turret* turret = AddTurret({0, 0, 0}, 1000);
    // Taken before the start, so that a key written at any moment of the fight would show up, not
    // just one written at its end.
    const auto before = Snapshot();
    BossBattleManager* battle = Start(3);
    ASSERT_NE(battle, nullptr);
    if (quit) {
      battle->GameOver();  // the quit button's action
    } else {
      turret->TakeDamage(1000);
      StepFrames(2);  // the game-over watch ends the fight the frame after
    }
    EXPECT_FALSE(game->IsOnBattle());
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(PopupText(), "보스 사냥에 실패하셨습니다");
    EXPECT_EQ(PopupGems(), "0");
    EXPECT_EQ(PopupCoins(), "0");
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_EQ(BattleManager::lastReport.end, quit ? BattleEnd::Quit : BattleEnd::BossLost)
        << "the end panel tells a lost fight from a quit one";
    StepFrames(1);
    EXPECT_TRUE(world.FindWithTag("Enemy").empty());
    // Hidden again so that the popup check in the second pass can't succeed on the first pass's
    // popup.
    screen->HideBossResultPopup();
    // Each pass adds its own turret. One left over would still stand when the next pass breaks its
    // own, and the fight would not be lost.
    world.Destroy(&turret->GetEntity());
    StepFrames(1);
  }
}

TEST_F(BossBattleTest, EachBossButtonIsUsableOnlyOnceTheBossBeforeIsBeaten) {
  engine::Entity* menu = world.CreateEntity("BossMenu");
  // The menu stays off while it is built, so the limit handlers first run with their boss index
  // and lock already set.
  menu->SetActive(false);
  std::vector<engine::Button*> buttons;
  std::vector<engine::Entity*> locks;
  for (int i = 0; i < 6; ++i) {
    engine::Entity* e = world.CreateEntity("BossButton" + std::to_string(i), menu);
    buttons.push_back(e->AddComponent<engine::Button>());
    locks.push_back(world.CreateEntity("Lock", e));
    auto* limit = e->AddComponent<BossButtonLimitHandler>();
    limit->bossIndex = i;
    limit->lockMark = locks.back();
  }
  // Switched off by hand, so a handler that wrongly enabled the first button would be noticed.
  buttons[0]->SetInteractable(false);  // boss 0 is left as the scene and its cooldown make it
  // Boss i needs the key of boss i - 1. With just key 2 set, button 3 opens while 1, 2, 4 and 5
  // stay locked.
  Saved().SetInt(Constant::Indexed(Constant::BossCompleteData, 2), 1);
  menu->SetActive(true);
  const bool usable[] = {false, false, false, true, false, false};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(buttons[static_cast<size_t>(i)]->interactable, usable[i]) << "boss " << i;
    // The first button is skipped, since its lock mark has no boss before it to depend on.
    if (i > 0) {
      EXPECT_EQ(locks[static_cast<size_t>(i)]->IsSwitchedOn(), !usable[i]) << "boss " << i;
    }
  }
  // Beating boss 3 opens boss 4 the next time the menu opens.
  Saved().SetInt(Constant::Indexed(Constant::BossCompleteData, 3), 1);
  // The handlers look at the store when the menu is switched on, so the new key needs a close and
  // a reopen to take effect.
  menu->SetActive(false);
  menu->SetActive(true);
  EXPECT_TRUE(buttons[4]->interactable);
  EXPECT_FALSE(locks[4]->IsSwitchedOn());
}

TEST_F(BossBattleTest, AWinStartsTheBossButtonsCooldownWhichSurvivesReopeningTheMenu) {
  engine::Entity* menu = world.CreateEntity("BossMenu");
  menu->SetActive(false);
  for (int i = 0; i < 2; ++i) {
    engine::Entity* e = world.CreateEntity("BossButton" + std::to_string(i), menu);
    e->AddComponent<engine::Button>();
    auto* cooldown = e->AddComponent<TimerButtonHandler>();
    cooldown->dataKey = "BossCoolTime" + std::to_string(i);
    // Far longer than the few frames stepped here, so the cooldown can't run out during the test.
    cooldown->coolTime = 600.0f;
    cooldown->mask = world.CreateEntity("Mask", e);
    cooldown->mask->SetActive(false);
    // Limit and cooldown sit on the same button and both affect whether it is usable, so neither
    // may undo the other's lock.
    e->AddComponent<BossButtonLimitHandler>()->bossIndex = i;
    // Added in boss order, so a timer's place in the list equals its boss index.
    screen->bossTimerButtons.emplace_back(cooldown);
  }
  SetBoss(1, {Standing()});
  AddTurret({0, 0, 0}, 1000);
  // Unlocks the button of boss 1 as far as the order of bosses goes, so that its being unusable
  // later can come just from the cooldown.
  Saved().SetInt(Constant::Indexed(Constant::BossCompleteData, 0), 1);
  ASSERT_NE(Start(1), nullptr);
  Win();
  // The menu is still switched off here, so the win has to start the cooldown on an inactive
  // button. The timer of boss 0 must stay untouched.
  EXPECT_FALSE(screen->bossTimerButtons[1]->IsAvailable());
  EXPECT_TRUE(screen->bossTimerButtons[0]->IsAvailable());
  EXPECT_FALSE(Saved().GetString("BossCoolTime1").empty());

  auto* beaten = screen->bossTimerButtons[1]->GetEntity().GetComponent<engine::Button>();
  // Opened twice, because switching the menu on runs the handlers again, and neither run may lift
  // the cooldown or its mask.
  for (int open = 0; open < 2; ++open) {
    SCOPED_TRACE("menu opened " + std::to_string(open + 1) + " times");
    menu->SetActive(true);
    StepFrames(1);
    EXPECT_FALSE(beaten->interactable);
    EXPECT_TRUE(screen->bossTimerButtons[1]->mask->IsSwitchedOn());
    menu->SetActive(false);
  }
}

}  // namespace
}  // namespace game::testing
