/*
 * Checks where a game's store file goes by default and how its data folder is chosen. The data
 * folder comes from an explicit override, then the environment variable, then a `data` folder
 * above the executable that holds project.json, then the source folder, and finally the installed
 * share folder. An override or variable that names a missing folder is an error and doesn't fall
 * through to the next choice. The fixture gives each test its own folder tree, and ScopedEnv
 * undoes changes to the process-wide environment.
 */
#include "engine/platform/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace engine {
namespace {
namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name(name) {
    if (const char* old = std::getenv(name)) {
      // Copied into a string at once, because the setenv or unsetenv below may invalidate the
      // pointer getenv returned.
      previous = old;
    }
    // Null removes the variable, while "" sets it to an empty value; the store path test needs
    // both cases.
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (previous) {
      setenv(name, previous->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

 private:
  // Kept as a pointer and used again in the destructor, so the name must outlive this object;
  // string literals do.
  const char* name;
  // No value means the variable was unset before, which differs from set but empty.
  std::optional<std::string> previous;
};

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test, so tests run in parallel do not meet.
    root = fs::path(::testing::TempDir()) / "scrapline_paths_test" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears what a run that stopped before TearDown may have left behind.
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }

  fs::path MakeDir(const fs::path& relative) {
    fs::create_directories(root / relative);
    return root / relative;
  }

  static AppPaths Game(const std::string& sourceDataDir = "") {
    return {"scrapline", "scrapline.db", "SCRAPLINE_DATA_DIR", sourceDataDir};
  }

  fs::path root;
  // Unset for the whole test, so a value from the surrounding shell can't decide the result. The
  // old value returns when the fixture is destroyed.
  ScopedEnv noDataEnv{"SCRAPLINE_DATA_DIR", nullptr};
};

TEST_F(PathsTest, StorePathFollowsXdgDataHome) {
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/srv/xdg");
    EXPECT_EQ(DefaultStorePath(Game()), "/srv/xdg/scrapline/scrapline.db");
  }
  ScopedEnv home("HOME", "/home/player");
  // Unset, empty and relative values must all fall back to the folder under HOME. The cast gives
  // the list a single element type, const char*.
  for (const char* xdgValue : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
    ScopedEnv xdg("XDG_DATA_HOME", xdgValue);
    EXPECT_EQ(DefaultStorePath(Game()), "/home/player/.local/share/scrapline/scrapline.db");
  }
}

TEST_F(PathsTest, OverrideWinsAndMustExist) {
  const fs::path given = MakeDir("given");
  const fs::path exeDir = MakeDir("build/debug/app");
  MakeDir("data");
  // Makes root/data a valid choice above the executable, so the failure for "nope" shows that a
  // bad override isn't skipped.
  std::ofstream(root / "data" / "project.json") << "{}";

  EXPECT_EQ(FindDataDirFrom(exeDir, given.string(), Game()).path, given.string());
  const PathResult missing = FindDataDirFrom(exeDir, (root / "nope").string(), Game());
  EXPECT_FALSE(missing.Ok());
  EXPECT_NE(missing.message.find("nope"), std::string::npos);
}

TEST_F(PathsTest, EnvironmentComesNextAndMustExist) {
  const fs::path fromEnv = MakeDir("env-data");
  const fs::path exeDir = MakeDir("build/debug/app");
  {
    ScopedEnv env("SCRAPLINE_DATA_DIR", fromEnv.c_str());
    EXPECT_EQ(FindDataDirFrom(exeDir, std::nullopt, Game()).path, fromEnv.string());
  }
  // The temporary path is gone after this statement, which is fine because setenv has copied the
  // value by then.
  ScopedEnv env("SCRAPLINE_DATA_DIR", (root / "gone").c_str());
  const PathResult missing = FindDataDirFrom(exeDir, std::nullopt, Game());
  EXPECT_FALSE(missing.Ok());
  EXPECT_NE(missing.message.find("SCRAPLINE_DATA_DIR"), std::string::npos);
}

TEST_F(PathsTest, BuildTreeDataIsFoundAboveTheExecutable) {
  const fs::path exeDir = MakeDir("build/debug/app");
  const fs::path source = MakeDir("elsewhere/data");
  MakeDir("data");  // no project.json yet: not the game's data
  EXPECT_EQ(FindDataDirFrom(exeDir, std::nullopt, Game(source.string())).path, source.string());
  std::ofstream(root / "data" / "project.json") << "{}";
  EXPECT_EQ(FindDataDirFrom(exeDir, std::nullopt, Game(source.string())).path,
            (root / "data").string());
}

TEST_F(PathsTest, InstalledDataIsTheLastResort) {
  const fs::path exeDir = MakeDir("prefix/bin");
  const PathResult none =
      FindDataDirFrom(exeDir, std::nullopt, Game((root / "no-source").string()));
  EXPECT_FALSE(none.Ok());
  EXPECT_FALSE(none.message.empty());
  const fs::path installed = MakeDir("prefix/share/scrapline/data");
  // Found from prefix/bin by way of prefix/share, and accepted without a project.json.
  EXPECT_EQ(FindDataDirFrom(exeDir, std::nullopt, Game()).path, installed.string());
}

TEST(ExecutableDirTest, IsTheFolderOfTheRunningProgram) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "a program in a browser has no file of its own";
#endif
  const fs::path dir = ExecutableDir(nullptr);
  EXPECT_TRUE(fs::is_directory(dir));
  // Tied to the name of the test binary: renaming that program makes this fail.
  EXPECT_TRUE(fs::exists(dir / "test_engine_platform"));
}

}  // namespace
}  // namespace engine
