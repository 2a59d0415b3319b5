/*
 * Runs the data check on small projects written to disk and compares its whole output. The fixture
 * writes a project with two scenes, one of which plays the clip Shot, and each test adds sound
 * files before calling CheckData. Files without problems give exit code 0 and a line in `output`;
 * problems give 1 and go to `error`.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "app/commands/check_data_command.h"

namespace {

const char* PROJECT_JSON = R"({"layers": {"Default": 0}, "tags": ["NoTag"],
                               "collisions": {}})";

class CheckClipsTest : public ::testing::Test {
 protected:
  CheckClipsTest() {
    // mkdtemp fills in the X characters in place, so it needs a text it may write to. On failure
    // `dir` stays empty and the destructor deletes nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "clipcheck-XXXXXX").string();
    dir = mkdtemp(pattern.data()) ? pattern : std::string();
    Write("project.json", PROJECT_JSON);
    Write(
        "scenes/MainScene.json",
        R"({"objects": [{"name": "A", "components": [{"type": "AudioSource", "clip": "Shot"}]}]})");
    Write("scenes/MetalCreateScene.json", R"({"objects": []})");
  }
  ~CheckClipsTest() override {
    // With an error code, remove_all reports a failed removal there instead of throwing out of the
    // destructor.
    std::error_code ec;
    if (!dir.empty()) {
      std::filesystem::remove_all(dir, ec);
    }
  }
  // Returns the full path because the expected messages begin with it.
  std::string Write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path full = std::filesystem::path(dir) / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << text;
    return full.string();
  }

  std::string dir;
};

TEST_F(CheckClipsTest, CountsClipFilesAndListsTheirProblems) {
  Write("sounds/a.json", R"({"clips": {"Shot": {"duration": 0.1}}})");
  app::CommandResult result = app::CheckData(dir);
  EXPECT_EQ(result.exitCode, 0);
  // The four files are the project, the two scenes and a.json.
  EXPECT_EQ(result.output, "check-data: " + dir + ": 4 files, no problems\n");

  // Nothing plays Hit either, yet two problems are expected, not three: the unused clip is not
  // reported beside the broken fields.
  const std::string broken =
      Write("sounds/b.json", R"({"clips": {"Hit": {"waveform": "Buzz", "volume": 3}}})");
  result = app::CheckData(dir);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.error, broken +
                              ": clips.Hit.waveform: unknown waveform 'Buzz' (expected one of "
                              "Sine, Square, Triangle, Saw, Noise)\n" +
                              broken + ": clips.Hit.volume: expected a volume 0..1, got 3\n" +
                              "check-data: 2 problems\n");
}

// Every clip is made in memory at start: 200 valid minutes of noise are refused as a whole.
TEST_F(CheckClipsTest, TheClipsTogetherHaveABudget) {
  // Each clip of 60 s is allowed by itself; 200 * 60 = 12000 s is what breaks the limit. That is
  // the one problem reported, though no scene names these clips.
  std::string clips;
  for (int i = 0; i < 200; ++i) {
    clips += (i ? ", " : "") + std::string("\"N") + std::to_string(i) +
             "\": {\"waveform\": \"Noise\", \"duration\": 60}";
  }
  Write("sounds/noise.json", "{\"clips\": {" + clips + "}}");
  const app::CommandResult result = app::CheckData(dir);
  EXPECT_EQ(result.error, dir +
                              "/sounds: the clips last 12000 seconds together; at most 400 seconds "
                              "of sound are made when the game starts\ncheck-data: 1 problem\n");
}

// Shot is named by the fixture's scene and Coin by the template below, which leaves Hit.
TEST_F(CheckClipsTest, AClipThatNothingPlaysIsReported) {
  Write("sounds/a.json", R"({"clips": {"Shot": {"duration": 0.1}, "Coin": {"duration": 0.1},
                                        "Hit": {"duration": 0.1}}})");
  // Named anywhere in a scene or template counts, a list of variants too.
  Write("templates/Pickup.json",
        R"({"name": "Pickup", "components": [{"type": "AudioSource", "clip": "Coin"}]})");
  app::CommandResult result = app::CheckData(dir);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.error, dir +
                              "/sounds: the clip 'Hit' is played by nothing: no scene or "
                              "template names it\ncheck-data: 1 problem\n");
}

}  // namespace
