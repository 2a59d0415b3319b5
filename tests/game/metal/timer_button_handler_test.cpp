/*
 * Checks a button that locks for a cooldown and finds its way back to the right remaining time
 * after its screen was left. The moment of use is stored as text with whole seconds; activation
 * computes the remaining time from it and the wall clock, and from then on stepped frames count it
 * down. The tests therefore move the fake clock to imitate time away from the screen and step
 * frames to imitate time spent on it.
 */
#include "game/metal/timer_button_handler.h"

#include <gtest/gtest.h>

#include "engine/platform/wall_clock.h"
#include "engine/ui/control.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/ui/main_ui_manager.h"
#include "game_fixture.h"

namespace game {
namespace {

// Takes the fraction separately, because the civil fields hold whole seconds. The result is
// dereferenced unchecked, so pass valid times only.
engine::DateTime At(int hour, int minute, int second, double fraction = 0.0) {
  return engine::DateTime::FromCivil({2026, 3, 14, hour, minute, second})->AddSeconds(fraction);
}

// One cooldown button (button, mask, time label) against a fake wall clock.
class TimerButtonTest : public GameFixture {
 protected:
  TimerButtonTest() { engine::SetCurrentWallClock(&clock); }
  ~TimerButtonTest() override { engine::SetCurrentWallClock(nullptr); }

  // Activation happens when the hooks are released at the end, with key and cooldown already set;
  // a test that wants a stored moment to be read writes it before this call.
  void Build(float coolTime = 300.0f) {
    world.BeginDeferHooks();
    object = world.CreateEntity("SpeedUpButton");
    button = object->AddComponent<engine::Button>();
    engine::Entity* mask = world.CreateEntity("Mask", object);
    mask->SetActive(false);
    label = world.CreateEntity("TimeText", mask)->AddComponent<engine::Text>();
    timer = object->AddComponent<TimerButtonHandler>();
    timer->dataKey = KEY;
    timer->coolTime = coolTime;
    timer->mask = mask;
    timer->timeText = label;
    world.EndDeferHooks();
  }
  // Locked and Open each check mask and button together, so a half-changed state satisfies
  // neither.
  bool Locked() const { return timer->mask->IsSwitchedOn() && !button->interactable; }
  bool Open() const { return !timer->mask->IsSwitchedOn() && button->interactable; }
  // Leaves the screen and comes back: the button is deactivated and activated again.
  void Reenter() {
    object->SetActive(false);
    object->SetActive(true);
  }

  static constexpr const char* KEY = "MetalSpeedUpCoolTimeData";
  engine::FakeWallClock clock{At(12, 0, 0)};
  engine::Entity* object = nullptr;
  engine::Button* button = nullptr;
  engine::Text* label = nullptr;
  TimerButtonHandler* timer = nullptr;
};

TEST_F(TimerButtonTest, ANewButtonStoresTheMomentOneCooldownAgoAndIsAvailable) {
  Build();
  // 300 s before 12:00:00. No frame has run yet, so activation alone wrote it.
  EXPECT_EQ(Store().GetString(KEY), "03/14/2026 11:55:00");
  StepFrames(2);
  EXPECT_LE(timer->timer, 0.0f);
  EXPECT_TRUE(Open());
}

TEST_F(TimerButtonTest, ResetLocksAtFiveMinutesAndCountsDownToAvailable) {
  Build();
  StepFrames(1);
  // The 0.4 s are dropped from the stored text but show that the label starts at a full 05:00.
  clock.Set(At(12, 30, 15, 0.4));
  timer->Reset();
  EXPECT_EQ(label->GetText(), "05:00");
  EXPECT_EQ(Store().GetString(KEY), "03/14/2026 12:30:15");
  // Reset sets the label and the stored moment right away; the mask and the button follow on the
  // next frame.
  StepFrames(1);
  EXPECT_TRUE(Locked());
  EXPECT_EQ(label->GetText(), "04:59");
  StepSeconds(60.0f);
  EXPECT_EQ(label->GetText(), "03:59");
  // A label at 0.01 s shows 00:00 for the frame that ends it and unlocks on the next.
  timer->timer = 0.01f;
  StepFrames(1);
  EXPECT_EQ(label->GetText(), "00:00");
  EXPECT_TRUE(Locked());
  StepFrames(1);
  EXPECT_TRUE(Open());
}

TEST_F(TimerButtonTest, ReenteringCountsFromTheStoredWholeSecond) {
  struct Case {
    double startFraction;
    const char* shown;
  };
  // 125.7 s after a use the elapsed time from the stored whole second is 125.7 .. 126.7 s.
  for (const Case c : {Case{0.0, "02:54"}, Case{0.9, "02:53"}}) {
    // With no fraction the elapsed time is 125.7 s and 174.3 s remain, shown as 02:54. A start at
    // 0.9 is stored as second 0, so 126.6 s seem to have passed and 173.4 s remain, shown as
    // 02:53.
    SCOPED_TRACE(c.shown);
    Store().DeleteKey(KEY);
    Build();
    clock.Set(At(12, 0, 0, c.startFraction));
    timer->Reset();
    clock.Advance(125.7);
    Reenter();
    // Called directly, so the label can be read before a frame takes time off.
    timer->UpdateTime();
    EXPECT_EQ(label->GetText(), c.shown);
    StepFrames(1);
    EXPECT_TRUE(Locked());
    world.Destroy(object);
    StepFrames(1);
  }
}

TEST_F(TimerButtonTest, AClockSetBackLengthensTheCooldown) {
  Build();
  timer->Reset();
  // The stored moment now lies an hour ahead, so the elapsed time is -3600 s and the remaining
  // time 300 + 3600 = 3900 s, or 65 minutes.
  clock.Advance(-3600.0);
  Reenter();
  EXPECT_FLOAT_EQ(timer->timer, 3900.0f);
  timer->UpdateTime();
  EXPECT_EQ(label->GetText(), "65:00");
}

TEST_F(TimerButtonTest, AnUnreadableStoredMomentLeavesTheButtonAvailable) {
  // The second text has the right shape but names a thirteenth month.
  for (const char* text : {"yesterday", "13/01/2026 10:00:00", ""}) {
    SCOPED_TRACE(text);
    Store().SetString(KEY, text);
    Build();
    StepFrames(1);
    EXPECT_FLOAT_EQ(timer->timer, 0.0f);
    EXPECT_TRUE(Open());
    world.Destroy(object);
    StepFrames(1);
  }
  // A key of another kind reads as no moment either.
  Store().SetInt(KEY, 5);
  Build();
  StepFrames(1);
  EXPECT_TRUE(Open());
}

TEST_F(TimerButtonTest, TheMainScreenStartsBossAndTimeBattleCooldowns) {
  Build(1800.0f);
  world.CreateEntity("GameManager")->AddComponent<GameManager>();
  auto* screen = world.CreateEntity("MainUI")->AddComponent<MainUIManager>();
  screen->timeBattleButton = button;
  // Slot 0 is left unset and slot 1 holds the timer, so index 1 below is the boss button and 7 is
  // out of range.
  screen->bossTimerButtons = {engine::Ref<TimerButtonHandler>(), timer};
  StepFrames(1);
  // No time-battle controller in this scene: the refused start locks nothing.
  button->Click();
  StepFrames(1);
  EXPECT_TRUE(Open());
  screen->UpdateBossTimerButton(1);
  StepFrames(1);
  EXPECT_TRUE(Locked());
  // 1800 s less one frame.
  EXPECT_EQ(label->GetText(), "29:59");
  screen->UpdateBossTimerButton(7);  // logged, nothing else
}

// Fractions are cut off, so 59.99 shows 59 seconds, and negative times show zero. Minutes are
// padded to two digits but not limited to them: 6000 s is 100:00.
TEST(CooldownText, MinutesAndSeconds) {
  EXPECT_EQ(CooldownText(300.0f), "05:00");
  EXPECT_EQ(CooldownText(59.99f), "00:59");
  EXPECT_EQ(CooldownText(-0.4f), "00:00");
  EXPECT_EQ(CooldownText(-2.0f), "00:00");
  EXPECT_EQ(CooldownText(5999.5f), "99:59");
  EXPECT_EQ(CooldownText(6000.0f), "100:00");
}

}  // namespace
}  // namespace game
