/*
 * Plays four runs of the game against one save file and counts how many of the screens built in a
 * run show the notice. The file carries over from run to run, so the order of the calls matters:
 * new, sound, damaged, then replaced.
 */
#include "game/ui/damaged_save_notice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/scene/world.h"
#include "engine/platform/log.h"
#include "engine/store/store.h"

namespace game {
namespace {
namespace fs = std::filesystem;

// The notice shows in a run whose save was found damaged, once, and in no other run.
TEST(DamagedSaveNoticeTest, ShowsOnceInARunThatStartedAfterDamage) {
  const fs::path folder = fs::path(::testing::TempDir()) / "damaged_save_notice_test";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string path = (folder / "save.db").string();
  engine::SetLogSink([](engine::LogLevel, std::string_view) {});
  auto run = [&](int screens) {
    engine::StoreOpenResult opened = engine::Store::Open(path);
    engine::Store::SetCurrent(opened.store.get());
    // Clears what the class remembers between screens, so that each call behaves like a newly
    // started game.
    DamagedSaveNotice::ResetForTesting();
    int shown = 0;
    for (int i = 0; i < screens; ++i) {  // the main screen is built again after the metal one
      engine::World world;
      engine::Entity* holder = world.CreateEntity("DamagedSaveNotice");
      engine::Entity* panel = world.CreateEntity("Panel", holder);
      panel->SetActive(false);
      holder->AddComponent<DamagedSaveNotice>()->notice = panel;
      world.Step(1.0f / 60.0f);
      shown += panel->IsSwitchedOn() ? 1 : 0;
    }
    // The store is owned by a local of this lambda and dies on return, so it must stop being the
    // current one first.
    engine::Store::SetCurrent(nullptr);
    return shown;
  };
  EXPECT_EQ(run(1), 0) << "a new save";
  EXPECT_EQ(run(1), 0) << "a sound save";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "damaged beyond reading";
  EXPECT_EQ(run(2), 1) << "the run that found the damage, once";
  EXPECT_EQ(run(1), 0) << "the fresh save of the next run is sound";
  engine::SetLogSink({});
  fs::remove_all(folder);
}

}  // namespace
}  // namespace game
