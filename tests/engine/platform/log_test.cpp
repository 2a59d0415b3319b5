/*
 * Tests where log lines go and how numbers become text. The fixture installs a sink that copies
 * lines into a vector, and one test also sends them to a temporary file. Sink and file are set
 * through free functions and would outlast a test, so teardown resets both.
 */
#include "engine/platform/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

struct Line {
  LogLevel level;
  std::string text;
};

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda captures this, so the sink must be replaced before the fixture is destroyed. The
    // text is copied because a string_view does not own its characters.
    SetLogSink([this](LogLevel level, std::string_view text) {
      lines.push_back({level, std::string(text)});
    });
  }
  void TearDown() override {
    SetLogSink({});
    SetLogFile("");
  }
  std::vector<Line> lines;
};

TEST_F(LogTest, SinkReceivesEachLineWithItsLevel) {
  LogInfo("DAMAGE SET: 12");
  LogWarning("store moved aside");
  LogError("cannot save");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].level, LogLevel::Info);
  EXPECT_EQ(lines[0].text, "DAMAGE SET: 12");
  EXPECT_EQ(lines[1].level, LogLevel::Warning);
  EXPECT_EQ(lines[2].level, LogLevel::Error);
}

TEST_F(LogTest, FileReceivesLinesUntilStopped) {
  const std::filesystem::path path =
      std::filesystem::path(::testing::TempDir()) / "scrapline_log_test.txt";
  std::filesystem::remove(path);
  ASSERT_TRUE(SetLogFile(path.string()));
  LogInfo("UP: 3");
  LogWarning("odd");
  // An empty path turns file logging off and counts as success.
  ASSERT_TRUE(SetLogFile(""));
  LogInfo("not in the file");
  std::ifstream in(path);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), "info: UP: 3\nwarning: odd\n");
  EXPECT_EQ(lines.size(), 3u);  // the sink saw all three
  std::filesystem::remove(path);
}

TEST_F(LogTest, UnwritableFileIsRefused) {
  EXPECT_FALSE(SetLogFile("/nonexistent-folder/scrapline/log.txt"));
  // A refused file must not disturb the sink.
  LogInfo("still logged");
  EXPECT_EQ(lines.size(), 1u);
}

TEST(NumberText, ShortestTextThatReadsBack) {
  const std::pair<float, const char*> floats[] = {
      {35.0f, "35"}, {0.5f, "0.5"}, {-2.25f, "-2.25"}, {0.1f, "0.1"}, {1e-7f, "1e-07"}};
  for (const auto& [value, text] : floats) {
    EXPECT_EQ(NumberText(value), text);
  }
  // As a double, 0.1 holds a different value than as a float, yet each needs just this much text
  // to read back.
  EXPECT_EQ(NumberText(0.1), "0.1");
  EXPECT_EQ(NumberText(1.0 / 3.0), "0.3333333333333333");
  EXPECT_EQ(NumberText(std::numeric_limits<float>::infinity()), "inf");
  EXPECT_EQ(NumberText(std::numeric_limits<float>::quiet_NaN()), "nan");
}

}  // namespace
}  // namespace engine
