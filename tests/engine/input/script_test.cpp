/*
 * Text scripts are parsed into steps and run against a fake context that has a real Pointer behind
 * it. Each call of Advance stands for one frame, and BeginFrame on the pointer has to follow it
 * before the pointer's state is read. The context records screenshots, quitting and failures, so
 * the tests can count the frames until something happens. Parse errors are compared as whole
 * messages, and further commands are added through a ScriptCommandTable.
 */
#include "engine/input/script.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct FakeContext : ScriptContext {
  // The fixed step makes frame counts exact enough to test: 0.5 s is 30 frames and 0.1 s is 6.
  float FrameSeconds() const override { return 1.0f / 60.0f; }
  void QueuePointer(const PointerEvent& e) override { pointer.Queue(e); }
  void RequestScreenshot(const std::string& path) override { screenshots.push_back(path); }
  void RequestQuit() override { quit = true; }
  // Keeps only the latest message; an empty text means that nothing has failed.
  void Fail(const std::string& message) override { failure = message; }

  Pointer pointer;
  std::vector<std::string> screenshots;
  bool quit = false;
  std::string failure;
};

// The name "play.txt" given here comes back in messages while the script runs, such as
// "play.txt:3: at 7".
Script MustParse(const std::string& text, const ScriptCommandTable& table = {}) {
  std::string error;
  auto script = Script::Parse(text, "play.txt", table, error);
  EXPECT_TRUE(script.has_value()) << error;
  return std::move(*script);
}

TEST(Script, ErrorsNameFileLineAndReason) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"dance 1 2", "play.txt:1: unknown command 'dance'"},
      {"# intro\n\nwait 1\ntap 10", "play.txt:4: tap needs X Y"},
      {"tap 10 abc", "play.txt:1: 'abc' is not a number"},
      {"wait -1", "play.txt:1: wait needs a time of zero or more seconds, at most 86400"},
      {"wait 1e30", "play.txt:1: wait needs a time of zero or more seconds, at most 86400"},
      {"drag 1 2 3 4 86401",
       "play.txt:1: drag needs a time of zero or more seconds, at most 86400"},
      {"wait inf", "play.txt:1: 'inf' is not a number"},
      {"da\x01\xffnce", "play.txt:1: unknown command 'da\\x01\\xFFnce'"},
      {"frames 2.5", "play.txt:1: '2.5' is not a whole number"},
      {"frames 2000000000", "play.txt:1: frames needs a count from 0 to 5184000"},
      {"frames -1", "play.txt:1: frames needs a count from 0 to 5184000"},
      {"wait 1\r\nquit now", "play.txt:2: quit needs no arguments"},
      {"drag 1 2 3 4", "play.txt:1: drag needs X1 Y1 X2 Y2 SECONDS"},
      {"move 1e999 0", "play.txt:1: '1e999' is not a number"},
      {"back now", "play.txt:1: back needs no arguments"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Script::Parse(c.text, "play.txt", {}, error).has_value()) << c.text;
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  // Load fails here before there is any line to name, so the message has the path alone.
  EXPECT_FALSE(Script::Load("/nonexistent/play.txt", {}, error).has_value());
  EXPECT_EQ(error, "/nonexistent/play.txt: cannot open the script");
  EXPECT_FALSE(Script::Load("/tmp", {}, error).has_value());
  EXPECT_EQ(error, "/tmp: the script is not a regular file");

  // A huge word is echoed short.
  const std::string huge(10'000'000, 'x');
  // Ten million letters go in, and the message holds the first 40 and three dots.
  EXPECT_FALSE(Script::Parse(huge, "play.txt", {}, error).has_value());
  EXPECT_EQ(error, "play.txt:1: unknown command '" + std::string(40, 'x') + "...'");
}

TEST(Script, AByteOrderMarkAndTrailingCommentsAreNoPartOfTheCommands) {
  // The byte order mark is a literal of its own because the "f" of "frames" is a hex digit and
  // would be read as part of \xBF. Three steps are left: frames, wait and quit; the line with only
  // a comment makes none.
  Script script = MustParse(
      "\xEF\xBB\xBF"
      "frames 2 # two frames\n  # a note\nwait 0.5\t# half\nquit # x\n");
  EXPECT_EQ(script.StepCount(), 3u);
}

TEST(Script, PointerCommandsTakeOneFrameEach) {
  Script s = MustParse("press 10 20\nmove 30 40\nrelease 50 60\ntap 5 5\nquit\n");
  FakeContext c;
  // Advance must come first: it queues the events that BeginFrame then turns into this frame's
  // state.
  auto frame = [&] {
    s.Advance(c);
    c.pointer.BeginFrame();
  };
  frame();
  EXPECT_TRUE(c.pointer.IsDown());
  frame();
  EXPECT_TRUE(c.pointer.IsHeld());
  EXPECT_EQ(c.pointer.Position(), glm::vec2(30, 40));
  frame();
  EXPECT_TRUE(c.pointer.IsUp());
  EXPECT_EQ(c.pointer.Position(), glm::vec2(50, 60));
  frame();  // tap: down this frame, up the next
  EXPECT_TRUE(c.pointer.IsDown());
  EXPECT_FALSE(c.pointer.IsUp());
  frame();
  EXPECT_TRUE(c.pointer.IsUp());
  // The release of the tap takes this whole frame, so quit has to wait for the next one.
  EXPECT_FALSE(c.quit);
  frame();
  EXPECT_TRUE(c.quit);
  EXPECT_TRUE(s.Finished());
}

TEST(Script, WaitsCountFramesAndSeconds) {
  Script s = MustParse("frames 3\nscreenshot a.png\nwait 0.5\nscreenshot b.png\n");
  FakeContext c;
  int frames = 0;
  while (c.screenshots.size() < 1) {
    s.Advance(c);
    ++frames;
  }
  EXPECT_EQ(frames, 4);  // three frames pass, the screenshot is taken in the fourth
  while (c.screenshots.size() < 2) {
    s.Advance(c);
    ++frames;
  }
  // 0.5 s at 1/60 s a frame is 30 frames, counted from the frame that took a.png.
  EXPECT_EQ(frames, 4 + 30);
  EXPECT_EQ(c.screenshots, (std::vector<std::string>{"a.png", "b.png"}));
}

TEST(Script, DragMovesSmoothlyAndEndsWithUp) {
  Script s = MustParse("drag 0 0 100 0 0.1\n");
  FakeContext c;
  std::vector<float> xs;
  while (!s.Finished()) {
    s.Advance(c);
    c.pointer.BeginFrame();
    xs.push_back(c.pointer.Position().x);
    if (xs.size() == 1) {
      EXPECT_TRUE(c.pointer.IsDown());
    }
  }
  EXPECT_TRUE(c.pointer.IsUp());
  // The end must be exactly the target, with no rounding left over from the steps.
  EXPECT_EQ(xs.back(), 100.0f);
  for (std::size_t i = 1; i < xs.size(); ++i) {
    // Each frame must move on, so a drag that stands still for a frame fails here.
    EXPECT_GT(xs[i], xs[i - 1]);
  }
  EXPECT_EQ(xs.size(), 7u);  // down, five moves of 1/60 s, then the end with the up
}

TEST(Script, LaterPartsRegisterTheirOwnCommands) {
  ScriptCommandTable table;
  int checks = 0;
  table.Register(
      "expect",
      [&](const std::vector<std::string>& args, std::string& error) -> std::unique_ptr<ScriptStep> {
        // The arguments come without the command's own name. Returning null makes Parse fail, and
        // the text left in error gets the file and line put before it.
        if (!ExpectScriptArgs(args, 3, "expect", "KEY OP VALUE", error)) {
          return nullptr;
        }
        // A local struct cannot use the lambda's captures, so the counter is handed over as a
        // pointer.
        struct Step : ScriptStep {
          int* checks;
          // Returning true means the step is done, and the next one runs within the same frame.
          bool Run(ScriptContext&) override { return ++*checks, true; }
        };
        auto step = std::make_unique<Step>();
        step->checks = &checks;
        return step;
      });
  Script s = MustParse("expect PlayerCoinData == 5\nexpect A > 1\n", table);
  FakeContext c;
  s.Advance(c);
  EXPECT_EQ(checks, 2);  // checks do not end the frame
  std::string error;
  EXPECT_FALSE(Script::Parse("expect x", "t", table, error).has_value());
  EXPECT_EQ(error, "t:1: expect needs KEY OP VALUE");
}

// A check that holds once `value` reaches its argument, registered as a later part would.
void RegisterReachedCheck(ScriptCommandTable& table, const int& value) {
  // The value is captured by reference and read anew at each look, so it must outlive the table
  // and the scripts parsed with it.
  table.Register("reached",
                 [&value](const std::vector<std::string>& args,
                          std::string& error) -> std::unique_ptr<ScriptStep> {
                   int wanted = 0;
                   // The count is checked first, so args[0] is read only when there is one.
                   if (!ExpectScriptArgs(args, 1, "reached", "N", error) ||
                       !ParseScriptInt(args[0], wanted, error)) {
                     return nullptr;
                   }
                   struct Step : ScriptStep {
                     const int* value;
                     int wanted;
                     bool Run(ScriptContext& context) override {
                       // The step ends after one look whether the check holds or not; the
                       // repeating is done by wait-until.
                       if (*value < wanted) {
                         context.Fail(where + ": at " + std::to_string(*value));
                       }
                       return true;
                     }
                   };
                   auto step = std::make_unique<Step>();
                   step->value = &value;
                   step->wanted = wanted;
                   return step;
                 });
}

TEST(Script, WaitUntilRunsItsCheckEveryFrameUntilItHoldsOrTimeRunsOut) {
  ScriptCommandTable table;
  int value = 0;
  RegisterReachedCheck(table, value);
  Script s =
      MustParse("wait-until 1 reached 5\nscreenshot done.png\nwait-until 0.5 reached 99\n", table);
  FakeContext c;
  int frames = 0;
  while (c.screenshots.empty()) {
    s.Advance(c);
    // Grows after Advance, so the looks see 0, 1, 2, 3, 4 and then 5, which holds in the sixth
    // frame.
    ++value;
    ++frames;
  }
  EXPECT_EQ(frames, 7);  // five looks that fail, one that holds, the screenshot in the next
  EXPECT_EQ(c.failure, "") << "a failing check only means: not yet";

  // The value stays at 7 from here on, so the wait for 99 can only run out of time.
  while (!s.Finished()) {
    s.Advance(c);
    ++frames;
  }
  EXPECT_EQ(frames, 7 + 30);  // the first look comes with the screenshot, then 0.5 s
  // The check's own last failure is passed on, with the time waited added to it.
  EXPECT_EQ(c.failure, "play.txt:3: at 7 (still so after waiting 0.5 s)");

  // Only check commands may follow the time: wait and wait-until are known commands and still
  // refused. A mistake in the check's arguments is reported in the check's own words.
  const std::pair<const char*, const char*> refused[] = {
      {"wait-until 1", "play.txt:1: wait-until needs SECONDS and a check command"},
      {"wait-until soon reached 1", "play.txt:1: 'soon' is not a number"},
      {"wait-until 1 dance", "play.txt:1: wait-until: 'dance' is not a check command"},
      {"wait-until 1 wait 2", "play.txt:1: wait-until: 'wait' is not a check command"},
      {"wait-until 1 wait-until 1 reached 1",
       "play.txt:1: wait-until: 'wait-until' is not a check command"},
      {"wait-until 1 reached", "play.txt:1: reached needs N"},
  };
  for (const auto& [text, message] : refused) {
    std::string error;
    EXPECT_FALSE(Script::Parse(text, "play.txt", table, error).has_value()) << text;
    EXPECT_EQ(error, message);
  }
}

}  // namespace
}  // namespace engine
