/*
 * Checks that a folder watcher reports a change once, on the first look that finds the files the
 * same as the look before. Each test edits files in a fresh folder between looks and notes which
 * looks return true. Time is a number handed to Poll, so no test has to wait.
 */
#include "app/devtools/data_watcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace app {
namespace {
namespace fs = std::filesystem;

class DataWatcherTest : public ::testing::Test {
 protected:
  // The folder carries the test's name, so tests do not share files; clearing it first drops what
  // an interrupted run left behind.
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("watcher-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    for (const char* folder : {"scenes", "templates", "sounds"}) {
      fs::create_directories(dir / folder);
    }
    Write("project.json", "{}");
    Write("templates/Enemy.json", "{\"speed\": 1}");
  }
  void TearDown() override { fs::remove_all(dir); }

  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name, std::ios::trunc) << text;
  }

  // One look per step, each more than a poll interval after the one before: which looks report a
  // change.
  std::vector<int> ReportingLooks(DataWatcher& watcher,
                                  const std::vector<std::function<void()>>& steps) {
    std::vector<int> reported;
    for (size_t i = 0; i < steps.size(); ++i) {
      if (steps[i]) {
        steps[i]();
      }
      // The clock is a member, so a second call within one test goes on from where the first
      // ended.
      if (watcher.Poll(now += 1.5 * DataWatcher::POLL_SECONDS)) {
        reported.push_back(static_cast<int>(i));
      }
    }
    return reported;
  }

  // Every text written has a length of its own: writes within one clock tick share a time.
  fs::path dir;
  double now = 0;
};

TEST_F(DataWatcherTest, AChangeCountsOnceTheFilesHaveSettled) {
  DataWatcher watcher(dir.string());
  EXPECT_FALSE(watcher.Poll(now)) << "nothing changed yet";
  const auto edit = [this] { Write("templates/Enemy.json", "{\"speed\": 22}"); };
  // Look 0 sees the edit, look 1 finds nothing newer and reports, and looks 2 and 3 have nothing
  // left to report.
  EXPECT_EQ(ReportingLooks(watcher, {edit, nullptr, nullptr, nullptr}), std::vector<int>{1});
}

TEST_F(DataWatcherTest, ASaveThroughATemporaryFileIsOneChange) {
  DataWatcher watcher(dir.string());
  // The editor writes a temporary file on one look, and renames it over the template by the next.
  const auto temporary = [this] { Write("templates/sedX1a2b3", "{\"speed\": 55}"); };
  const auto renamed = [this] {
    fs::rename(dir / "templates/sedX1a2b3", dir / "templates/Enemy.json");
  };
  // Looks 0 and 1 each differ from the look before, first by the extra file and then by the
  // rename; look 2 is the first quiet one.
  EXPECT_EQ(ReportingLooks(watcher, {temporary, renamed, nullptr, nullptr}), std::vector<int>{2});
}

TEST_F(DataWatcherTest, AFileStillBeingWrittenWaitsAndAChangeUndoneIsNone) {
  DataWatcher watcher(dir.string());
  const auto emptied = [this] { Write("templates/Enemy.json", ""); };
  const auto half = [this] { Write("templates/Enemy.json", "{\"spe"); };
  const auto whole = [this] { Write("templates/Enemy.json", "{\"speed\": 777}"); };
  // Looks 0 to 2 each find another length, so the report waits for look 3.
  EXPECT_EQ(ReportingLooks(watcher, {emptied, half, whole, nullptr, nullptr}), std::vector<int>{3});

  const auto added = [this] { Write("sounds/new.wav", "RIFF"); };
  const auto removed = [this] { fs::remove(dir / "sounds/new.wav"); };
  // By look 1 the files are back to what was last reported, so settling on look 2 reports nothing.
  EXPECT_EQ(ReportingLooks(watcher, {added, removed, nullptr, nullptr}), std::vector<int>{});
}

TEST_F(DataWatcherTest, LooksMoreOftenThanThePollIntervalAreSkipped) {
  DataWatcher watcher(dir.string());
  Write("templates/Enemy.json", "{\"speed\": 3}");
  EXPECT_FALSE(watcher.Poll(1.0));
  Write("templates/Enemy.json", "{\"speed\": 33}");
  EXPECT_FALSE(watcher.Poll(1.0 + DataWatcher::POLL_SECONDS / 2)) << "too soon to look";
  EXPECT_FALSE(watcher.Poll(1.0 + 1.5 * DataWatcher::POLL_SECONDS))
      << "changed since the look before";
  // This look comes 1.5 intervals after the last one and finds nothing new, so the change counts
  // now.
  EXPECT_TRUE(watcher.Poll(1.0 + 3 * DataWatcher::POLL_SECONDS));
}

}  // namespace
}  // namespace app
