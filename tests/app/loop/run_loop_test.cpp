// The program's loops around the engine's frame calls, and their options.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/loop/desktop_loop.h"
#include "app/loop/run_options.h"
#include "engine/core/scene/world.h"
#include "engine/render/frame_runner.h"

namespace engine {
namespace {

// One options object serves all the runs here, so a limit set for one run has to be reset before
// the next, or it would end that run too.
TEST(RunLoop, HeadlessRunsFramesSecondsAndScripts) {
  World world;
  RunOptions options;
  options.headless = true;
  options.frames = 90;
  int flushes = 0;
  options.flush = [&] { ++flushes; };
  EXPECT_EQ(app::RunToEnd(world, options), 0);
  EXPECT_EQ(world.Time().FrameCount(), 90u);
  // The flush callback ran once for the whole run of 90 frames, not once per frame.
  EXPECT_EQ(flushes, 1);

  World timed;
  options.frames.reset();
  options.seconds = 2.0f;
  options.timeScale = 2.0f;
  EXPECT_EQ(app::RunToEnd(timed, options), 0);
  // Each frame moves the game by 2 / 60 = 1/30 s, twice a sixtieth, so 60 frames make the 2
  // seconds.
  EXPECT_EQ(timed.Time().FrameCount(), 60u);  // 2 game seconds at double speed
  EXPECT_NEAR(timed.Time().Now(), 2.0f, 1e-3f);

  std::string path = ::testing::TempDir() + "run_loop_script.txt";
  std::ofstream(path) << "tap 10 10\nframes 5\nquit\n";
  World scripted;
  options.seconds.reset();
  options.timeScale = 1.0f;
  options.scriptPath = path;
  EXPECT_EQ(app::RunToEnd(scripted, options), 0);
  // In script order: two frames for the tap, five for the wait, one for quit.
  EXPECT_EQ(scripted.Time().FrameCount(), 2u + 5u + 1u);

  // Without quit the run ends with the script, unless a limit asks for more frames.
  std::ofstream(path) << "frames 5\n";
  World ended;
  EXPECT_EQ(app::RunToEnd(ended, options), 0);
  EXPECT_EQ(ended.Time().FrameCount(), 5u);
  World longer;
  options.frames = 30;
  EXPECT_EQ(app::RunToEnd(longer, options), 0);
  // The script is over after 5 frames, but the limit of 30 keeps the run going.
  EXPECT_EQ(longer.Time().FrameCount(), 30u);
  options.frames.reset();

  // A tap needs two coordinates. The bad script is refused before the first frame, with exit code
  // 2 instead of 0.
  std::ofstream(path) << "tap 10\n";
  World broken;
  EXPECT_EQ(app::RunToEnd(broken, options), 2);
  EXPECT_EQ(broken.Time().FrameCount(), 0u);
}

TEST(RunLoop, ParsesItsOwnOptionsAndLeavesTheRest) {
  RunOptions o;
  std::vector<std::string> rest;
  std::string error;
  ASSERT_TRUE(app::ParseRunOptions({"--window", "720x1280", "--store", "x.db", "--time-scale", "4",
                                    "--frames", "10", "--script", "s.txt", "--headless"},
                                   o, rest, error))
      << error;
  EXPECT_EQ(o.windowSize, glm::ivec2(720, 1280));
  EXPECT_EQ(o.timeScale, 4.0f);
  EXPECT_EQ(o.frames, 10);
  EXPECT_EQ(o.scriptPath, "s.txt");
  EXPECT_TRUE(o.headless);
  // Arguments the parser does not know are handed on in order, values included, for other code to
  // read.
  EXPECT_EQ(rest, (std::vector<std::string>{"--store", "x.db"}));
  // Each case must fail with a message that names the option. A nan compares false with
  // everything, so a plain check for values below zero would let it through; 3e38 still fits a
  // float, so it takes a range limit to refuse it.
  for (std::vector<std::string> bad :
       std::vector<std::vector<std::string>>{{"--window", "720"},
                                             {"--window", "0x0"},
                                             {"--time-scale", "-1"},
                                             {"--frames", "x"},
                                             {"--seconds"},
                                             {"--time-scale", "nan"},
                                             {"--time-scale", "1e-30"},
                                             {"--seconds", "inf"},
                                             {"--seconds", "3e38"},
                                             {"--seconds", "-1"}}) {
    RunOptions b;
    EXPECT_FALSE(app::ParseRunOptions(bad, b, rest, error)) << bad[0];
    EXPECT_NE(error.find(bad[0]), std::string::npos) << error;
  }
}

TEST(RunLoop, APausedRunReadsOnButMovesNothing) {
  World world;
  RunOptions options;
  options.headless = true;
  options.frames = 3;
  // Starts at -1 so that the 0 checked below must have been written by Start.
  int exitCode = -1;
  std::unique_ptr<FrameRunner> runner = FrameRunner::Start(world, options, exitCode);
  ASSERT_TRUE(runner);
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(runner->Frame());
  runner->SetPaused(true);
  EXPECT_TRUE(runner->Paused());
  // Paused calls still return true and use up none of the three frames: 1 before the pause and 2
  // after it reach the limit.
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(runner->Frame());
  }
  EXPECT_EQ(world.Time().FrameCount(), 1u) << "a paused run steps no frame";
  runner->SetPaused(false);
  EXPECT_TRUE(runner->Frame());
  EXPECT_TRUE(runner->Frame());
  EXPECT_FALSE(runner->Frame()) << "three frames were the limit";
  EXPECT_EQ(world.Time().FrameCount(), 3u);
  EXPECT_EQ(runner->Stop(), 0);
}

}  // namespace
}  // namespace engine
