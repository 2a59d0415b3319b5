/*
 * Exercises timed calls, coroutine sequences, fixed steps and the frame clock by stepping a world
 * through known amounts of time and reading what happened. A Ticker component is the probe: timed
 * calls raise its counters, and its sequences append words to a vector owned by the test, so the
 * order of events shows as the order of the words. Game time drives ordinary calls, sequences and
 * fixed steps, while steady calls follow a second clock that the time scale leaves alone. The
 * tests set work up, advance the world, then compare, so the step sizes are part of what is
 * expected.
 */
#include <gtest/gtest.h>

#include <limits>

#include "support/world_fixture.h"

namespace {

class Ticker : public engine::Component {
  SCRAPLINE_COMPONENT(Ticker)
 public:
  // Counts Tick calls and is also the condition that Child waits for, so a test can release a
  // waiting sequence by setting it directly.
  int ticks = 0;
  int other = 0;
  int fixedSteps = 0;
  std::vector<std::string>* log = nullptr;
  void Tick() { ++ticks; }
  void OnFixedStep() override { ++fixedSteps; }
  void Other() { ++other; }
  void Note() {
    if (log) {
      log->push_back("note@" + std::to_string(GetWorld().Time().FrameCount()));
    }
  }

  // Goes through a one-frame wait, a half-second wait and a nested sequence. The vector is held by
  // reference across the suspensions, so it must outlive the sequence.
  engine::Sequence Steps(std::vector<std::string>& out) {
    out.push_back("first");
    co_await engine::WaitFrame{};
    out.push_back("second");
    co_await engine::WaitSeconds{0.5f};
    out.push_back("after-wait");
    co_await Child(out);
    out.push_back("after-child");
  }
  // Inner runs up to its first wait inside StartSequence, so its StopAllSequences reaches Outer
  // while Outer is still executing. Running code is not cut off: both bodies go on to their next
  // co_await and are not resumed from there, which is why neither "after-wait" word may appear.
  engine::Sequence Outer(std::vector<std::string>& out) {
    out.push_back("outer");
    StartSequence(Inner(out));  // stops every sequence of this component, this one too
    out.push_back("outer-goes-on-to-its-wait");
    co_await engine::WaitFrame{};
    out.push_back("outer-after-wait");
  }
  engine::Sequence Inner(std::vector<std::string>& out) {
    out.push_back("inner");
    StopAllSequences();
    co_await engine::WaitFrame{};
    out.push_back("inner-after-wait");
  }
  engine::Sequence Child(std::vector<std::string>& out) {
    out.push_back("child-first");
    // The condition is read through this whenever it is checked, so it sees changes made to ticks
    // between frames.
    co_await engine::WaitUntil{[this] { return ticks >= 1; }};
    out.push_back("child-done");
  }
};

class Timing : public testing_support::WorldFixture {
 protected:
  Ticker* MakeTicker() { return world.CreateEntity("t")->AddComponent<Ticker>(); }
};

TEST_F(Timing, DelayedCallRunsOnceAtItsTime) {
  Ticker* t = MakeTicker();
  t->CallLater(&Ticker::Tick, 0.1f);
  EXPECT_TRUE(t->IsCallPending(&Ticker::Tick));
  EXPECT_FALSE(t->IsCallPending(&Ticker::Other));
  StepFrames(5);  // 0.083 s
  EXPECT_EQ(t->ticks, 0);
  // Seven frames make about 0.117 s, the first total here that is clearly past the 0.1 s delay.
  StepFrames(2);
  EXPECT_EQ(t->ticks, 1);
  EXPECT_FALSE(t->IsCallPending(&Ticker::Tick));
  StepSeconds(1);
  EXPECT_EQ(t->ticks, 1);
}

TEST_F(Timing, RepeatingTwiceAddsASecondScheduleAndCancelStopsBoth) {
  Ticker* t = MakeTicker();
  t->CallRepeating(&Ticker::Tick, 0.0f, 0.5f);
  t->CallRepeating(&Ticker::Tick, 0.0f, 0.5f);
  t->CallRepeating(&Ticker::Other, 0.0f, 0.5f);
  // A zero first delay is due in the very next step, however short; two schedules of the same
  // method give two ticks.
  world.Step(0.01f);
  EXPECT_EQ(t->ticks, 2);
  StepFrames(30, 1.0f / 60.0f);  // 0.51 s in all: one more period
  EXPECT_EQ(t->ticks, 4);
  // Cancelling goes by method, not by schedule: both Tick schedules end and the Other schedule is
  // left running.
  t->CancelCalls(&Ticker::Tick);
  EXPECT_FALSE(t->IsCallPending(&Ticker::Tick));
  EXPECT_TRUE(t->IsCallPending(&Ticker::Other));
  StepSeconds(2);
  EXPECT_EQ(t->ticks, 4);
  EXPECT_GT(t->other, 2);
}

TEST_F(Timing, CallsKeepRunningWhileInactiveAndDieWithTheObject) {
  Ticker* t = MakeTicker();
  t->CallRepeating(&Ticker::Tick, 0.1f, 0.1f);
  t->GetEntity().SetActive(false);
  // Due times of 0.1, 0.2 and 0.3 s fall inside 0.35 s, hence three ticks.
  StepSeconds(0.35f);
  EXPECT_EQ(t->ticks, 3);
  world.Destroy(&t->GetEntity());
  // The count is read after one more step, so the test does not demand that Destroy drops the call
  // at once.
  world.Step(FRAME);
  EXPECT_EQ(world.Timers().PendingCount(), 0u);
}

TEST_F(Timing, SequenceRunsItsFirstStepAtOnceAndWaitsInOrder) {
  Ticker* t = MakeTicker();
  std::vector<std::string> out;
  const engine::SequenceHandle h = t->StartSequence(t->Steps(out));
  EXPECT_EQ(out, (std::vector<std::string>{"first"}));
  EXPECT_TRUE(t->IsSequenceRunning(h));
  world.Step(FRAME);
  EXPECT_EQ(out, (std::vector<std::string>{"first", "second"}));
  // 0.4 s falls short of the 0.5 s wait; the further 0.2 s below brings it to 0.6 s and lets the
  // sequence on into Child.
  StepSeconds(0.4f);
  EXPECT_EQ(out.size(), 2u);
  StepSeconds(0.2f);
  EXPECT_EQ(out, (std::vector<std::string>{"first", "second", "after-wait", "child-first"}));
  StepFrames(3);
  EXPECT_EQ(out.size(), 4u);  // the child waits for its condition
  t->ticks = 1;
  StepFrames(2);
  EXPECT_EQ(out.back(), "after-child");
  EXPECT_FALSE(t->IsSequenceRunning(h));
}

TEST_F(Timing, SequencesStopWhenTheObjectIsDeactivatedAndStayStopped) {
  Ticker* t = MakeTicker();
  std::vector<std::string> out;
  const engine::SequenceHandle h = t->StartSequence(t->Steps(out));
  t->GetEntity().SetActive(false);
  t->GetEntity().SetActive(true);  // reactivating in the same frame does not revive it
  StepSeconds(1);
  EXPECT_EQ(out, (std::vector<std::string>{"first"}));
  EXPECT_FALSE(t->IsSequenceRunning(h));

  t->GetEntity().SetActive(false);
  // Calling Steps creates the sequence without running its body, so a refused start adds no second
  // "first".
  EXPECT_FALSE(t->StartSequence(t->Steps(out)));  // an inactive object starts nothing
  EXPECT_EQ(out.size(), 1u);
}

TEST_F(Timing, SequenceOfADestroyedObjectEnds) {
  Ticker* t = MakeTicker();
  std::vector<std::string> out;
  t->StartSequence(t->Steps(out));
  world.Destroy(&t->GetEntity());
  StepFrames(3);
  EXPECT_EQ(world.Sequences().RunningCount(), 0u);
  EXPECT_EQ(out.size(), 1u);
}

TEST_F(Timing, SequenceStoppingTheOneThatStartedItEndsBothAtTheirNextWait) {
  Ticker* t = MakeTicker();
  std::vector<std::string> out;
  const engine::SequenceHandle h = t->StartSequence(t->Outer(out));
  EXPECT_EQ(out, (std::vector<std::string>{"outer", "inner", "outer-goes-on-to-its-wait"}));
  // The handle is already dead when StartSequence returns it, because Inner stopped Outer during
  // that very call.
  EXPECT_FALSE(t->IsSequenceRunning(h));
  StepFrames(2);
  EXPECT_EQ(out.size(), 3u);
  EXPECT_EQ(world.Sequences().RunningCount(), 0u);
}

TEST_F(Timing, RepeatingCallWithoutAValidTimeRunsOnceInsteadOfStallingTheFrame) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float delay, period;
    int ticksAfterAFrame;
    bool stillPending;
  };
  // An endless first delay back in time plus an endless period gives no next time at all.
  for (const Case& c :
       {Case{0.0f, nan, 1, false}, Case{nan, 0.5f, 1, true}, Case{-inf, inf, 1, false}}) {
    // A fresh ticker for each case starts its count at zero. A NaN period leaves no next time, so
    // the call runs once and is gone; a NaN delay counts as due at once and the valid 0.5 s period
    // then keeps the call pending.
    Ticker* t = MakeTicker();
    t->CallRepeating(&Ticker::Tick, c.delay, c.period);
    world.Step(FRAME);
    EXPECT_EQ(t->ticks, c.ticksAfterAFrame) << c.delay << " " << c.period;
    EXPECT_EQ(t->IsCallPending(&Ticker::Tick), c.stillPending) << c.delay << " " << c.period;
    t->CancelAllCalls();
  }
}

TEST_F(Timing, FixedStepsFollowGameTimeAndTheTimeScale) {
  // 0.05 s yields two steps of 0.02 s and carries 0.01 s over. At scale 4 the next frame adds 0.2
  // s, and 0.21 s holds ten steps.
  EXPECT_EQ(world.Time().BeginFrame(0.05f), 2);
  world.Time().SetTimeScale(4);
  EXPECT_EQ(world.Time().BeginFrame(0.05f), 10);  // 0.2 s of game time plus the carried 0.01
  EXPECT_NEAR(world.Time().Now(), 0.25f, 1e-6f);
}

// A stopped game clock holds timed calls, sequences and fixed steps where they are; the
// steady clock and its calls go on, and the run scale speeds up both clocks.
TEST_F(Timing, TimeScaleZeroHoldsGameTimeWhileTheSteadyClockGoesOn) {
  Ticker* t = MakeTicker();
  std::vector<std::string> out;
  t->StartSequence(t->Steps(out));
  t->CallLater(&Ticker::Tick, 1.0f);
  t->CallLaterSteady(&Ticker::Other, 1.0f);
  // The sequence began its half-second wait one frame in, so at 0.5 s that wait has about a frame
  // left when the clock stops.
  StepFrames(30);  // 0.5 s
  const int steps = t->fixedSteps;
  const float gameNow = world.Time().Now();

  world.Time().SetTimeScale(0.0f);
  StepSeconds(2.0f);
  EXPECT_EQ(world.Time().Now(), gameNow);
  EXPECT_EQ(world.Time().DeltaTime(), 0.0f);
  EXPECT_EQ(t->fixedSteps, steps);
  EXPECT_EQ(t->ticks, 0);
  EXPECT_EQ(out, (std::vector<std::string>{"first", "second"})) << "the 0.5 s wait holds";
  EXPECT_EQ(t->other, 1) << "a steady call runs on time";
  EXPECT_NEAR(world.Time().SteadyNow(), 2.5, 1e-3);

  world.Time().SetTimeScale(1.0f);
  // Game time resumes from 0.5 s: 29 frames reach about 0.983 s and two more pass the 1 s due
  // time. Child is waiting for that same tick, so the sequence can finish only then.
  StepFrames(29);
  EXPECT_EQ(t->ticks, 0);
  StepFrames(2);
  EXPECT_EQ(t->ticks, 1) << "the call comes the remaining half second after resuming";
  EXPECT_EQ(out.back(), "after-child") << "the sequence went on with the game clock";

  t->CallLater(&Ticker::Tick, 1.0f);
  t->CallLaterSteady(&Ticker::Other, 1.0f);
  EXPECT_TRUE(t->IsCallPending(&Ticker::Other));
  world.Time().SetTimeScale(3.0f);
  StepFrames(21);  // 0.35 s steady, 1.05 s of game time
  EXPECT_EQ(t->ticks, 2);
  EXPECT_EQ(t->other, 1);
  t->CancelCalls(&Ticker::Other);
  EXPECT_FALSE(t->IsCallPending(&Ticker::Other)) << "cancelling reaches steady calls";

  world.Time().SetRunScale(2.0f);
  // The time scale is still 3, so 0.1 s of real time becomes 0.2 s steady and 0.6 s of game time,
  // while the unscaled delta ignores both scales.
  world.Step(0.1f);
  EXPECT_FLOAT_EQ(world.Time().SteadyDeltaTime(), 0.2f);
  EXPECT_FLOAT_EQ(world.Time().DeltaTime(), 0.6f);
  EXPECT_FLOAT_EQ(world.Time().UnscaledDeltaTime(), 0.1f);
}

TEST_F(Timing, ScalesOutOfRangeAreClamped) {
  engine::FrameClock& clock = world.Time();
  // NaN fails ordinary comparisons, so a clamp has to handle it on purpose; here it ends at zero
  // just as a negative scale does.
  for (const float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    clock.SetTimeScale(bad);
    EXPECT_EQ(clock.TimeScale(), 0.0f) << bad;
    clock.SetRunScale(bad);
    EXPECT_EQ(clock.RunScale(), 0.0f) << bad;
  }
  clock.SetTimeScale(1e9f);
  EXPECT_EQ(clock.TimeScale(), engine::FrameClock::MAX_SCALE);
}

}  // namespace
