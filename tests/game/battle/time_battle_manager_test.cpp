/*
 * Plays whole time battles frame by frame against a hand-built main screen and checks what they
 * pay, record and show. `SetUp` gives the game manager a controller template, `Start` turns it
 * into a running battle, and the tests hit or move the runner before the battle ends by arrival or
 * by `GameOver`. Coins and the record pass through the in-memory store, so a test that needs a
 * starting balance or record writes it before `Start`. `Runner` is null until a battle is running.
 */
#include "game/battle/time_battle_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_rect.h"
#include "game/battle/battle_data.h"
#include "game/core/currency.h"
#include "game/core/game_manager.h"
#include "game/core/screen_texts.h"
#include "game/core/time_record.h"
#include "game/enemy/battle_scene.h"
#include "game/enemy/non_target_enemy.h"
#include "game/ui/main_ui_manager.h"
#include "game/ui/time_result_popup_handler.h"

namespace game::testing {
namespace {

struct Reward {
  int64_t damage;
  int32_t coin;
};

TEST(TimeBattleRewardTest, TheDataPaysFourTenthsOfTheDamageInThirtyTwoBitFloats) {
  // Fractions are dropped: 7 * 0.4 = 2.8 pays 2. The 2147483647 row tells float from double
  // arithmetic, as a double would give 858993458. 6000000000 * 0.4 = 2400000000 no longer fits an
  // int32, hence the cap.
  const Reward table[] = {
      {0, 0},
      {7, 2},
      {12345, 4938},
      {2147483647, 858993472},   // the float of 2^31 times 0.4
      {6000000000, 2147483647},  // beyond the 32-bit range: capped
      {INT64_MAX, 2147483647},
      {-50, 0},  // never takes coins
  };
  for (const Reward& r : table) {
    EXPECT_EQ(TimeBattleManager::RewardCoins(r.damage, DataBattles().coinPerDamage), r.coin)
        << r.damage;
  }
  // The highest rate the data may give, on the highest total: capped, not undefined.
  EXPECT_EQ(TimeBattleManager::RewardCoins(INT64_MAX, 1000.0f), 2147483647);
  // The same high rate on a small total stays under the cap, so the rate alone does not trigger
  // it.
  EXPECT_EQ(TimeBattleManager::RewardCoins(1000, 1000.0f), 1000000);
}

// The main scene's pieces a time battle uses: the game manager with the controller's
// template, a runner template, the finish marker template, turrets and a small main screen
// (stage bar, coin text, result popup).
class TimeBattleTest : public BattleScene {
 protected:
  static constexpr glm::vec3 START{-10, 0, 5};
  // 20 units from `START` along X. The bar values expected below are shares of this distance.
  static constexpr glm::vec3 GOAL{10, 0, 5};

  void SetUp() override {
    // The components' fields are filled only after `AddComponent` returns, so their hooks are held
    // back until the whole screen is wired.
    world.BeginDeferHooks();
    game = world.CreateEntity("GameManager")->AddComponent<GameManager>();
    BuildScreen();
    world.EndDeferHooks();

    engine::Entity* runner = const_cast<engine::Entity*>(MakeEnemyTemplate<NonTargetEnemy>(
        EnemyKind{.name = "Runner", .health = 100, .moveSpeed = 10.0f, .runs = true}));
    engine::Entity* finish = world.CreateTemplate("Finish");
    finish->SetTag("Finish");
    finish->GetTransform().SetPosition(GOAL);
    engine::Entity* templ = world.CreateTemplate("TimeBattleManager");
    auto* battle = templ->AddComponent<TimeBattleManager>();
    // The rate comes from the game's data, so the payouts expected below all rest on its 0.4.
    battle->coinPerDamage = DataBattles().coinPerDamage;
    battle->enemies.push_back(engine::TemplateRef{"Runner", runner});
    battle->destinationPrefab = engine::TemplateRef{"Finish", finish};
    battle->spawnPoint = START;
    game->timeBattleManagerPrefab = engine::TemplateRef{"TimeBattleManager", templ};
    StepFrames(1);  // first runs of the game manager and the screen
  }

  void BuildScreen() {
    engine::Entity* canvas = world.CreateEntity("Canvas");
    canvas->AddComponent<engine::UiRect>();
    screen = world.CreateEntity("MainUI", canvas)->AddComponent<MainUIManager>();
    // Copies the scene's own labels and formats into the component; expectations such as "TIME"
    // depend on it.
    UseGameTexts(*screen);
    screen->playerCoinText = Label(canvas, "Coin");
    engine::Entity* bar = world.CreateEntity("StageBar", canvas);
    bar->AddComponent<engine::UiRect>();
    engine::Image* fill = world.CreateEntity("Fill", bar)->AddComponent<engine::Image>();
    stageBar = bar->AddComponent<engine::ProgressBar>();
    stageBar->fill = fill;
    screen->stageSlider = stageBar;
    screen->stageText = Label(bar, "StageText");
    engine::Entity* popup = world.CreateEntity("TimeResultPopup", canvas);
    // Switched off from the start, so that `PopupShown` turning true proves the battle's end
    // opened it.
    popup->SetActive(false);
    popup->AddComponent<engine::UiRect>();
    auto* handler = popup->AddComponent<TimeResultPopupHandler>();
    UseGameTexts(*handler);
    handler->newRecordText = Label(popup, "NewRecord");
    handler->recordText = Label(popup, "Record");
    handler->prevRecordText = Label(popup, "PrevRecord");
    handler->coinText = Label(popup, "TimeCoin");
    screen->timeResultPopup = handler;
  }

  engine::Text* Label(engine::Entity* parent, const std::string& name) {
    engine::Entity* e = world.CreateEntity(name, parent);
    e->AddComponent<engine::UiRect>();
    return e->AddComponent<engine::Text>();
  }

  // The frame after the start lets the controller set up its runner, marker and bar. The runner
  // has not moved yet when this returns, and the bar is still full.
  TimeBattleManager* Start() {
    game->StartTimeBattle();
    StepFrames(1);
    // The cast is unchecked; it holds because these tests start no other kind of battle.
    return static_cast<TimeBattleManager*>(BattleManager::instance.Get());
  }

  NonTargetEnemy* Runner() {
    auto* battle = static_cast<TimeBattleManager*>(BattleManager::instance.Get());
    return battle ? battle->enemy.Get() : nullptr;
  }

  TimeResultPopupHandler& Popup() { return *screen->timeResultPopup; }
  bool PopupShown() { return Popup().GetEntity().IsSwitchedOn(); }
  int32_t Coins() { return Balance(Currency::Coin); }

  // Steps until the battle has ended; the frames it took, or -1.
  int RunToEnd(int maxFrames = 600) {
    // The runner needs about 120 frames for 20 units at 10 units a second, so the default limit
    // leaves ample room. The check follows the step, so calling this with no battle running gives
    // 1, not -1.
    for (int i = 1; i <= maxFrames; ++i) {
      StepFrames(1);
      if (!game->IsOnBattle()) {
        return i;
      }
    }
    return -1;
  }

  GameManager* game = nullptr;
  MainUIManager* screen = nullptr;
  engine::ProgressBar* stageBar = nullptr;
};

TEST_F(TimeBattleTest, TheRunnerCrossesTheBarFallsAndTheDamagePaysAndSetsTheRecord) {
  Store().SetInt(Constant::PlayerCoinData, 100);
  TimeBattleManager* battle = Start();
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->stageKey, "");
  ASSERT_TRUE(battle->destination);
  EXPECT_EQ(battle->destination->Tag(), "Finish");
  EXPECT_EQ(screen->stageText->GetText(), "TIME");
  EXPECT_FLOAT_EQ(stageBar->Value(), 1.0f);
  ASSERT_NE(Runner(), nullptr);
  EXPECT_EQ(Runner()->GetTransform().Position(), START);

  StepFrames(60);  // 10 of the 20 units
  EXPECT_NEAR(stageBar->Value(), 0.5f, 0.02f) << "the bar falls as the runner approaches";
  // A critical hit counts double: 12000 + 2 * 172 + 1 = 12345. That is far beyond the runner's
  // health of 100, yet the battle goes on until it arrives.
  Runner()->TakeDamage(12000, false);
  Runner()->TakeDamage(172, true);
  Runner()->TakeDamage(1, false);

  // Copied out now because `battle` must not be read after the end; the reference turns false once
  // the marker is destroyed.
  const engine::Ref<engine::Entity> finish = battle->destination;
  const int frames = RunToEnd();  // the battle's controller is gone with it
  ASSERT_GT(frames, 0) << "the battle ends when the runner arrives";
  EXPECT_FALSE(finish) << "the finish marker is gone";
  EXPECT_EQ(Coins(), 100 + 4938);
  EXPECT_TRUE(PopupShown());
  EXPECT_EQ(Popup().recordText->GetText(), "대미지: 12345");
  EXPECT_EQ(Popup().prevRecordText->GetText(), "이전기록: 0");
  EXPECT_EQ(Popup().coinText->GetText(), "4938");
  EXPECT_TRUE(Popup().newRecordText->GetEntity().IsSwitchedOn());
  EXPECT_EQ(ReadTimeRecord(), 12345);
  StepFrames(1);
  EXPECT_TRUE(world.FindWithTag("Enemy").empty()) << "the runner leaves with its battle";
  EXPECT_FALSE(BattleManager::instance);
}

TEST_F(TimeBattleTest, TheBarShowsTheShareOfTheDistanceLeft) {
  TimeBattleManager* battle = Start();
  // With no speed the runner stays where it is put: 5 of 20 units left is 0.25.
  Runner()->SetSpeed(0.0f);
  Runner()->GetTransform().SetPosition(GOAL - glm::vec3(5, 0, 0));
  StepFrames(1);
  EXPECT_FLOAT_EQ(stageBar->Value(), 0.25f);
  EXPECT_FALSE(battle->isGameOver);

  // Within 0.1 in three dimensions: over in the frame after.
  Runner()->GetTransform().SetPosition(GOAL + glm::vec3(0, 0.09f, 0));
  StepFrames(1);
  EXPECT_TRUE(battle->isGameOver);
  // The flag is set one frame before the game manager leaves the battle, so `RunToEnd`, which
  // polls `IsOnBattle`, sees the end a frame after the flag.
  EXPECT_TRUE(game->IsOnBattle());
  StepFrames(1);
  EXPECT_FALSE(game->IsOnBattle());
}

// The runner stops once it is 0.1 or less from the finish; one that stopped at exactly 0.1
// has arrived as well, and the battle ends instead of waiting for a step it never takes.
TEST_F(TimeBattleTest, ARunnerThatStoppedAtTheFinishEndsIt) {
  TimeBattleManager* battle = Start();
  Runner()->GetTransform().SetPosition(GOAL + glm::vec3(0.0f, 0.1f, 0.0f));
  // Guards the setup: the distance must not already be below the limit, or the test would pass
  // without `arrived` mattering.
  ASSERT_GE(glm::distance(Runner()->GetTransform().Position(), GOAL),
            TimeBattleManager::FINISH_DISTANCE);
  Runner()->arrived = true;
  StepFrames(1);
  EXPECT_TRUE(battle->isGameOver);
  StepFrames(1);
  EXPECT_FALSE(game->IsOnBattle());
}

TEST_F(TimeBattleTest, BrokenTurretsDoNotEndItTheRunnerAlwaysFinishes) {
  Turret* turret = AddTurret({0, 0, 0});
  TimeBattleManager* battle = Start();
  turret->TakeDamage(1000);
  ASSERT_TRUE(turret->IsBroke());
  // 30 frames carry the runner only 5 of the 20 units, so an end seen here could come only from
  // the broken turret.
  StepFrames(30);
  EXPECT_FALSE(battle->isGameOver);
  EXPECT_TRUE(game->IsOnBattle());
  EXPECT_GT(RunToEnd(), 0);
  EXPECT_FALSE(turret->IsBroke()) << "the shared end repairs the turrets";
  EXPECT_TRUE(turret->isResting);
}

TEST_F(TimeBattleTest, NoDamagePaysNothingAndSetsNoRecordAgainstTheFirstRunRecord) {
  // A stored record of 0 is not beaten by a damage of 0: a new record must be strictly greater.
  WriteTimeRecord(0);
  Store().SetInt(Constant::PlayerCoinData, 7);
  Start();
  ASSERT_GT(RunToEnd(), 0);
  EXPECT_EQ(Coins(), 7);
  EXPECT_EQ(Popup().prevRecordText->GetText(), "이전기록: 0");
  EXPECT_EQ(Popup().coinText->GetText(), "0");
  EXPECT_FALSE(Popup().newRecordText->GetEntity().IsSwitchedOn());
  EXPECT_EQ(Store().GetString(Constant::TimeRecordData), "0");
}

TEST_F(TimeBattleTest, AQuitPaysForTheDamageSoFarAndAnEqualDamageIsNoRecord) {
  WriteTimeRecord(3000000000);
  TimeBattleManager* battle = Start();
  // The hit fits an int32 but its doubled total does not, so the sum and the record need 64 bits.
  // The payout is 3000000000 * 0.4 = 1200000000.
  Runner()->TakeDamage(1500000000, true);  // 3000000000: equal to the record
  StepFrames(5);
  battle->GameOver();  // what the quit button calls
  battle->GameOver();  // a second call pays nothing more
  // Read without another step: `GameOver` pays and fills the popup before it returns.
  EXPECT_EQ(Coins(), 1200000000);
  EXPECT_FALSE(Popup().newRecordText->GetEntity().IsSwitchedOn());
  EXPECT_EQ(ReadTimeRecord(), 3000000000);
  StepFrames(2);
  EXPECT_FALSE(game->IsOnBattle());

  // The second battle counts from zero: 7 damage adds 2 coins. `battle` still points at the first
  // controller, so the quit goes through `BattleManager::instance`.
  Start();
  Runner()->TakeDamage(7, false);
  StepFrames(2);
  BattleManager::instance->GameOver();
  EXPECT_EQ(Coins(), 1200000002);
  EXPECT_EQ(ReadTimeRecord(), 3000000000) << "a smaller damage keeps the record";
  EXPECT_EQ(Popup().prevRecordText->GetText(), "이전기록: 3000000000");
}

TEST_F(TimeBattleTest, AQuitCanSetTheRecord) {
  Start();
  // With no record stored, 50 is enough to set one, and 50 * 0.4 pays 20.
  Runner()->TakeDamage(50, false);
  BattleManager::instance->GameOver();
  EXPECT_EQ(ReadTimeRecord(), 50);
  EXPECT_TRUE(Popup().newRecordText->GetEntity().IsSwitchedOn());
  EXPECT_EQ(Coins(), 20);
}

}  // namespace
}  // namespace game::testing
