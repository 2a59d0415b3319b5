/*
 * Runs the save failure notice against a real store file whose commits can be made to fail at
 * will, and checks that the panel appears at the first failure and stays hidden at a later one.
 */
#include "game/ui/save_failure_notice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/scene/world.h"
#include "engine/platform/log.h"
#include "engine/store/store.h"

namespace game {
namespace {
namespace fs = std::filesystem;

TEST(SaveFailureNoticeTest, ShowsOncePerRunWhenSavingFails) {
  const fs::path folder = fs::path(::testing::TempDir()) / "save_failure_notice_test";
  fs::remove_all(folder);
  engine::SetLogSink([](engine::LogLevel, std::string_view) {});
  {
    engine::StoreOpenResult opened = engine::Store::Open((folder / "save.db").string());
    ASSERT_TRUE(opened.Ok());
    engine::Store& store = *opened.store;
    engine::Store::SetCurrent(&store);
    bool full = false;
    // The flag is captured by reference, so flipping it switches between working and failing
    // commits without installing the hook again.
    store.SetCommitFault([&full]() -> std::optional<std::string> {
      return full ? std::optional<std::string>("database or disk is full") : std::nullopt;
    });
    // The mark that the notice was shown lasts for the whole run, so it is cleared before the test
    // starts.
    SaveFailureNotice::ResetForTesting();
    engine::World world;
    engine::Entity* holder = world.CreateEntity("SaveFailureNotice");
    engine::Entity* panel = world.CreateEntity("Panel", holder);
    panel->SetActive(false);
    holder->AddComponent<SaveFailureNotice>()->notice = panel;

    store.SetInt("PlayerCoinData", 1);
    ASSERT_TRUE(store.Flush());
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(panel->IsSwitchedOn()) << "saving works: no notice";

    full = true;
    store.SetInt("PlayerCoinData", 2);
    ASSERT_FALSE(store.Flush());
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(panel->IsSwitchedOn());

    // Hides the panel and lets a save succeed, so that the next failure is a new one.
    panel->SetActive(false);
    full = false;
    ASSERT_TRUE(store.Flush());
    full = true;
    store.SetInt("PlayerCoinData", 3);
    ASSERT_FALSE(store.Flush());
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(panel->IsSwitchedOn()) << "once per run";
    full = false;
    // Cleared before the block ends, as the store is destroyed there and the current pointer would
    // dangle.
    engine::Store::SetCurrent(nullptr);
  }
  engine::SetLogSink({});
  fs::remove_all(folder);
}

}  // namespace
}  // namespace game
