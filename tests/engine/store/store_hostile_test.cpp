// What a hostile world does to a save: its lock file removed, imports killed halfway, a save
// found damaged at one start after another, folders made under any umask, texts of any size.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/log.h"
#include "engine/platform/wall_clock.h"
#include "engine/store/store.h"
#include "engine/store/store_test_util.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

unsigned ModeOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 0777u;
}

class StoreHostileTest : public engine::testing::StoreFileFixture {
 protected:
  bool Logged(std::string_view part) const {
    for (const std::string& line : lines) {
      if (line.find(part) != std::string::npos) {
        return true;
      }
    }
    return false;
  }
  std::unique_ptr<Store> OpenOwn() {
    StoreOpenOptions own;
    own.exclusive = true;
    own.clock = &clock;
    StoreOpenResult opened = Store::Open(path, own);
    return std::move(opened.store);
  }
};

// A removed lock file would let a second copy in: each commit checks that the lock still
// holds the file of that name and takes it again, or stops saving when another copy has it.
TEST_F(StoreHostileTest, ARemovedLockFileIsTakenAgainOrSavingStops) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "file locks do nothing on the web's file system; the page refuses a second tab";
#endif
  std::unique_ptr<Store> first = OpenOwn();
  ASSERT_TRUE(first);
  fs::remove(path + ".lock");
  first->SetInt("PlayerCoinData", 1);
  ASSERT_TRUE(first->Flush());
  EXPECT_TRUE(fs::exists(path + ".lock"));
  EXPECT_TRUE(Logged("was removed while the game ran"));
  EXPECT_FALSE(OpenOwn()) << "the lock taken again keeps a second copy out";

  // A second copy came in before the first saved again: the first stops saving.
  fs::remove(path + ".lock");
  std::unique_ptr<Store> second = OpenOwn();
  ASSERT_TRUE(second);
  first->SetInt("PlayerCoinData", 2);
  EXPECT_FALSE(first->Flush());
  EXPECT_NE(first->SaveFailureReason().find("another copy of the game holds it"), std::string::npos)
      << first->SaveFailureReason();
  second->SetInt("PlayerGemData", 5);
  EXPECT_TRUE(second->Flush());
  first.reset();
  second.reset();
  EXPECT_EQ(engine::testing::CommittedInt(path, "PlayerCoinData"), 1);
  EXPECT_EQ(engine::testing::CommittedInt(path, "PlayerGemData"), 5);
}

TEST_F(StoreHostileTest, WhatAKilledImportLeftIsRemovedAtTheNextStart) {
  const std::string dead = Store::ImportName(path, 4242);
  EXPECT_EQ(dead, path + ".import-4242");
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::ofstream(dead + suffix) << "half an import";
  }
  std::ofstream(path + ".import-notes") << "not an import";
  std::ofstream(path + ".backup-1") << "a backup";
  ASSERT_TRUE(OpenOwn());
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    EXPECT_FALSE(fs::exists(dead + suffix)) << suffix;
  }
  EXPECT_TRUE(fs::exists(path + ".import-notes")) << "only what an import names";
  EXPECT_TRUE(fs::exists(path + ".backup-1"));
}

TEST_F(StoreHostileTest, AStoreLeftWithItsLogIsFoldedIntoOneFile) {
  StoreOpenResult opened = Store::Open(path, &clock);
  opened.store->SetInt("PlayerCoinData", 77);
  ASSERT_TRUE(opened.store->Flush());
  // A game killed now leaves the file with its log and index: copied so while it is open.
  const std::string copy = PathOf("kept.db");
  for (const char* suffix : {"", "-wal", "-shm"}) {
    fs::copy_file(path + suffix, copy + suffix);
  }
  opened.store.reset();
  EXPECT_EQ(Store::FoldIntoFile(copy), std::nullopt);
  EXPECT_FALSE(fs::exists(copy + "-wal"));
  EXPECT_FALSE(fs::exists(copy + "-shm"));
  EXPECT_EQ(engine::testing::CommittedInt(copy, "PlayerCoinData"), 77);
}

TEST_F(StoreHostileTest, EveryFolderMadeForTheSaveIsPrivateUnderAnyUmask) {
  const mode_t before = ::umask(0);
  const std::string nested = PathOf("xdg/deeper/scrapline/scrapline.db");
  {
    StoreOpenResult opened = Store::Open(nested);
    ASSERT_TRUE(opened.Ok());
    opened.store->SetInt("PlayerCoinData", 1);
  }
  ::umask(before);
  for (const char* made : {"xdg", "xdg/deeper", "xdg/deeper/scrapline"}) {
    EXPECT_EQ(ModeOf(folder / made), 0700u) << made;
  }
  EXPECT_EQ(ModeOf(nested), 0600u);
}

TEST_F(StoreHostileTest, TextsBeyondTheLimitAreRefusedWrittenAndSkippedRead) {
  std::unique_ptr<Store> store = OpenOwn();
  store->SetString("Note", "kept");
  store->SetString("Note", std::string(MAX_STORED_TEXT_BYTES + 1, 'x'));
  EXPECT_EQ(store->GetString("Note"), "kept");
  store->SetString("Edge", std::string(MAX_STORED_TEXT_BYTES, 'y'));
  EXPECT_EQ(store->GetString("Edge").size(), MAX_STORED_TEXT_BYTES);
  store.reset();

  // Written by some other program: the row is skipped, and the save no longer opens cleanly.
  engine::testing::RunSql(path,
                          "UPDATE prefs SET svalue = hex(zeroblob(500000)) WHERE key = 'Edge'");
  StoreOpenResult read = Store::ReadCopy(path);
  ASSERT_TRUE(read.Ok());
  EXPECT_FALSE(read.store->HasKey("Edge"));
  EXPECT_EQ(read.store->GetString("Note"), "kept");
  ASSERT_EQ(read.messages.size(), 1u);
  EXPECT_NE(read.messages[0].find("longer than 4096 bytes"), std::string::npos);
}

// A damaged save starts a fresh store; that fresh store, holding only what a first run
// writes, never takes the place of the copies that hold the player's progress.
TEST_F(StoreHostileTest, BackupsKeepTheGoodCopyThroughDamageAndRestarts) {
  std::unique_ptr<Store> firstRun = Store::InMemory();
  firstRun->SetInt("NormalStageData", 1);
  firstRun->SetFloat("BGMVolume", 0.5f);
  auto start = [&]() {
    StoreOpenResult opened = Store::Open(path, &clock);
    if (opened.clean) {
      opened.store->KeepBackup(3, firstRun.get());
    }
    opened.store->SetInt("NormalStageData", 1);  // the game's first-run values
    opened.store->SetFloat("BGMVolume", 0.5f);
    return opened;
  };
  {
    StoreOpenResult opened = start();
    opened.store->SetInt("NormalStageData", 40);
    opened.store->SetInt("PlayerCoinData", 900);
  }
  for (int i = 0; i < 3; ++i) {
    start();  // three good starts: every copy holds the progress
  }
  fs::resize_file(path, 100);
  StoreOpenResult damaged = start();
  EXPECT_FALSE(damaged.damagedCopy.empty());
  EXPECT_EQ(damaged.store->DamagedCopy(), damaged.damagedCopy);
  damaged.store.reset();
  for (int i = 0; i < 3; ++i) {
    start();
  }
  for (int n = 1; n <= 3; ++n) {
    StoreOpenResult copy = Store::ReadCopy(Store::BackupName(path, n));
    ASSERT_TRUE(copy.Ok()) << n;
    EXPECT_EQ(copy.store->GetInt("PlayerCoinData"), 900) << "backup " << n;
  }

  // Progress of its own makes the new save worth a copy again.
  {
    StoreOpenResult opened = start();
    opened.store->SetInt("PlayerCoinData", 5);
    opened.store->SetInt("PlayerGemData", 1);
    opened.store->SetInt("TurretCountData", 1);
  }
  start();
  EXPECT_EQ(Store::ReadCopy(Store::BackupName(path, 1)).store->GetInt("PlayerCoinData"), 5);
  EXPECT_EQ(Store::ReadCopy(Store::BackupName(path, 2)).store->GetInt("PlayerCoinData"), 900);
}

}  // namespace
}  // namespace engine
