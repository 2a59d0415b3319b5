/*
 * Exercises the metal screen on an object tree built by hand, with a fake wall clock and a
 * captured log. Build makes the canvas, its controls and the screen component in one go; the tests
 * then click, send UI actions or let time pass, and read the results from labels, switches and the
 * store. Two clocks are in play: stepped frames run the countdowns, while the fake clock supplies
 * the moment that gets stored. The fixture undoes its global settings when a test ends.
 */
#include "game/metal/metal_create_ui_manager.h"

#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "engine/platform/wall_clock.h"
#include "engine/ui/control.h"
#include "engine/ui/text.h"
#include "game/core/auto_off.h"
#include "game/core/constant.h"
#include "game/core/game_manager.h"
#include "game/core/screen_texts.h"
#include "game/metal/timer_button_handler.h"
#include "game_fixture.h"

namespace game {
namespace {

// The metal screen as its scene lays it out: balances, a warning line that hides itself, the
// speed-up button with its cooldown, the popup with its confirm button and the tutorial.
class MetalScreenTest : public GameFixture {
 protected:
  MetalScreenTest() {
    engine::SetCurrentWallClock(&clock);
    engine::SetLogSink([this](engine::LogLevel, std::string_view line) { log += line; });
    world.CreateEntity("GameManager")->AddComponent<GameManager>();
  }
  ~MetalScreenTest() override {
    // The stage is static and outlives the world, so a stage left at 4 would reach the next test.
    GameManager::TutorialStage = 0;
    // The sink captures this fixture and must be gone before the log string is destroyed.
    engine::SetLogSink({});
    engine::SetCurrentWallClock(nullptr);
  }

  void Build() {
    // Hooks wait until the tree is complete, so the components start with their fields and
    // references filled in.
    world.BeginDeferHooks();
    engine::Entity* canvas = world.CreateEntity("UICanvas");
    engine::Entity* speedUp = world.CreateEntity("SpeedUpButton", canvas);
    speedUpButton = speedUp->AddComponent<engine::Button>();
    engine::Entity* mask = world.CreateEntity("Mask", speedUp);
    mask->SetActive(false);
    timer = speedUp->AddComponent<TimerButtonHandler>();
    timer->dataKey = KEY;
    // Twice the 300 seconds of the speed-up, so the confirm test can tell the two lengths apart.
    timer->coolTime = 600.0f;
    timer->mask = mask;
    timer->timeText = world.CreateEntity("TimeText", mask)->AddComponent<engine::Text>();
    engine::Entity* popup = world.CreateEntity("SpeedUpPopup", canvas);
    popup->SetActive(false);
    confirm = world.CreateEntity("Confirm", popup)->AddComponent<engine::Button>();
    engine::Entity* line = world.CreateEntity("WarningText", canvas);
    line->SetActive(false);
    line->AddComponent<AutoOff>()->timeToLive = 1.5f;
    engine::Entity* tutorial = world.CreateEntity("Tutorial", canvas);
    tutorial->SetActive(false);

    screen = canvas->AddComponent<MetalCreateUIManager>();
    UseGameTexts(*screen);
    screen->playerCoinText = world.CreateEntity("Coin", canvas)->AddComponent<engine::Text>();
    screen->playerGemText = world.CreateEntity("Gem", canvas)->AddComponent<engine::Text>();
    screen->playerMetalText = world.CreateEntity("Metal", canvas)->AddComponent<engine::Text>();
    screen->warningText = line->AddComponent<engine::Text>();
    screen->metalSpeedUpButton = timer;
    screen->metalSpeedUpConfirmButton = confirm;
    screen->metalSpeedUpPopup = popup;
    screen->tutorial = tutorial;
    world.EndDeferHooks();
  }

  static constexpr const char* KEY = "MetalSpeedUpCoolTimeData";
  engine::FakeWallClock clock{*engine::DateTime::FromCivil({2026, 3, 14, 12, 0, 0})};
  std::string log;
  MetalCreateUIManager* screen = nullptr;
  TimerButtonHandler* timer = nullptr;
  engine::Button* speedUpButton = nullptr;
  engine::Button* confirm = nullptr;
};

TEST_F(MetalScreenTest, FirstRunShowsTheBalancesAndTheTutorialOnlyWhileOneRuns) {
  for (const int32_t stage : {0, 4}) {
    SCOPED_TRACE(stage);
    GameManager::TutorialStage = stage;
    // Three different amounts, so a label bound to the wrong balance would show.
    Store().SetInt(Constant::PlayerCoinData, 1500);
    Store().SetInt(Constant::PlayerGemData, 7);
    Store().SetInt(Constant::PlayerMetalData, 42);
    // Cleared per pass, so the stage line has to come from this one.
    log.clear();
    Build();
    StepFrames(1);
    EXPECT_EQ(MetalCreateUIManager::instance.Get(), screen);
    EXPECT_EQ(screen->playerCoinText->GetText(), "1500");
    EXPECT_EQ(screen->playerGemText->GetText(), "7");
    EXPECT_EQ(screen->playerMetalText->GetText(), "42");
    EXPECT_NE(log.find("NUM: " + std::to_string(stage)), std::string::npos);
    EXPECT_EQ(screen->tutorial->IsSwitchedOn(), stage > 0);
    // The frame after the call completes the destruction; the static instance must read null
    // before the next pass builds another screen.
    world.Destroy(&screen->GetEntity());
    StepFrames(1);
    EXPECT_EQ(MetalCreateUIManager::instance.Get(), nullptr);
  }
}

TEST_F(MetalScreenTest, WarningsShowTheirTextAndAReshownLineLastsItsFullTime) {
  Build();
  StepFrames(1);
  struct Case {
    Warning warning;
    const char* text;
  };
  // The last three have no text of their own, and 42 is outside the named warnings; the line is
  // still switched on for them, with an empty text.
  for (const Case c : {Case{Warning::LackOfCoin, "골드가 부족합니다"},
                       Case{Warning::LackOfGem, "보석이 부족합니다"},
                       Case{Warning::LackOfMetal, "고철이 부족합니다"},
                       Case{Warning::IsMaxLevel, "최대 레벨입니다"}, Case{Warning::IsMaxCount, ""},
                       Case{Warning::IsBelowLevel, ""}, Case{static_cast<Warning>(42), ""}}) {
    screen->ShowWarning(c.warning);
    EXPECT_EQ(screen->warningText->GetText(), c.text);
    EXPECT_TRUE(screen->warningText->GetEntity().IsSwitchedOn());
  }
  // The line lives 1.5 s. Shown at 0 s and again at 1.0 s, it would be gone at 2.0 s had the
  // second call not restarted it; restarted, it ends at 2.5 s, before the last check at 2.6 s.
  StepSeconds(1.0f);
  screen->ShowWarning(Warning::LackOfMetal);
  StepSeconds(1.0f);
  EXPECT_TRUE(screen->warningText->GetEntity().IsSwitchedOn()) << "restarted by the second";
  StepSeconds(0.6f);
  EXPECT_FALSE(screen->warningText->GetEntity().IsSwitchedOn());
}

TEST_F(MetalScreenTest, ConfirmStartsTheSpeedUpThenLocksTheButton) {
  Build();
  StepFrames(1);
  EXPECT_TRUE(speedUpButton->interactable);
  EXPECT_TRUE(screen->OnUiAction("ShowMetalSpeedUpPopup", {}));
  EXPECT_TRUE(screen->metalSpeedUpPopup->IsSwitchedOn());
  // The popup stays open for 30 s, so the stored 12:00:30 shows that the confirm sets the moment,
  // not the opening.
  clock.Advance(30.0);
  confirm->Click();
  EXPECT_TRUE(screen->OnUiAction("HideMetalSpeedUpPopup", {}));
  EXPECT_FALSE(screen->metalSpeedUpPopup->IsSwitchedOn());
  EXPECT_TRUE(GameManager::instance->IsOnMetalSpeedUp());
  EXPECT_EQ(Store().GetString(KEY), "03/14/2026 12:00:30");
  // The lock comes with the next frame, which also takes its own length off the 600 s: 599 and a
  // fraction shows as 09:59.
  StepFrames(1);
  EXPECT_FALSE(speedUpButton->interactable);
  EXPECT_EQ(timer->timeText->GetText(), "09:59");
  // The speed-up lasts 300 seconds whatever the cooldown is.
  StepSeconds(301.0f);
  EXPECT_FALSE(GameManager::instance->IsOnMetalSpeedUp());
  // About 299 s of the cooldown are left.
  EXPECT_FALSE(speedUpButton->interactable);
}

}  // namespace
}  // namespace game
