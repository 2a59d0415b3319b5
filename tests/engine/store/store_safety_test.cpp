/*
 * Checks what the store does to the files around it: the permissions it sets, what a read-only
 * open leaves untouched, how an exclusive open shuts out a second one, and what happens when a
 * commit fails. The tests look at the disk from outside the store, through file modes, raw bytes
 * and a separate SQLite connection, so a value that is only in memory is not taken for a saved
 * one. Failed commits are made by a fault callback, which fails the commit when it returns a text
 * and lets it through when it returns nullopt. The fixture collects the log lines, which show how
 * often a failure is reported.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/log.h"
#include "engine/platform/wall_clock.h"
#include "engine/store/store.h"
#include "engine/store/store_test_util.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

using engine::testing::ReadBytes;

// Keeps only the permission bits: a regular file's mode of 0100600 gives 0600. If stat fails, the
// test is marked failed and the zeroed struct gives 0.
unsigned ModeOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 0777u;
}

using StoreSafetyTest = engine::testing::StoreFileFixture;

TEST_F(StoreSafetyTest, ANewFolderAndFileAreThePlayersAlone) {
  const std::string nested = PathOf("home/scrapline/scrapline.db");
  // Only "home" is made here, so the folder "scrapline" inside it has to be created, and given its
  // mode, by the open.
  fs::create_directories(folder / "home");
  {
    StoreOpenResult opened = Store::Open(nested);
    ASSERT_TRUE(opened.Ok());
    opened.store->SetInt("PlayerCoinData", 1);
  }
  EXPECT_EQ(ModeOf(folder / "home/scrapline"), 0700u);
  EXPECT_EQ(ModeOf(nested), 0600u);

  // The fresh file that replaces a damaged one too.
  std::ofstream(path, std::ios::binary) << "not a store";
  // Starting from a mode others can read shows that the 0600 below comes from the store and not
  // from the file that was there.
  fs::permissions(path, fs::perms(0644));
  StoreOpenResult opened = Store::Open(path, &clock);
  ASSERT_TRUE(opened.Ok());
  opened.store->SetInt("PlayerCoinData", 1);
  // The flush puts a commit in the log while the store is still open, so the "-wal" file is there
  // to be checked.
  ASSERT_TRUE(opened.store->Flush());
  EXPECT_EQ(ModeOf(path), 0600u);
  EXPECT_EQ(ModeOf(path + "-wal"), 0600u);
}

TEST_F(StoreSafetyTest, AReadOnlyOpenChangesNoFile) {
  // Missing: nothing is made.
  StoreOpenOptions look;
  look.readOnly = true;
  // A missing file is no failure for a read-only open: it gives an empty store and does not even
  // make the folder.
  StoreOpenResult missing = Store::Open(PathOf("none/scrapline.db"), look);
  ASSERT_TRUE(missing.Ok());
  EXPECT_TRUE(missing.store->Keys().empty());
  EXPECT_FALSE(fs::exists(folder / "none"));

  // Damaged: refused, the file stays where and as it is.
  std::ofstream(path, std::ios::binary) << "not a store at all, but the player's bytes";
  StoreOpenResult damaged = Store::Open(path, look);
  EXPECT_FALSE(damaged.Ok());
  EXPECT_EQ(damaged.failure, StoreOpenFailure::Damaged);
  ASSERT_EQ(damaged.messages.size(), 1u);
  EXPECT_NE(damaged.messages[0].find("left as it is"), std::string::npos);
  EXPECT_EQ(ReadBytes(path), "not a store at all, but the player's bytes");
  // One entry in the folder means that no log, lock or set-aside copy was left next to the damaged
  // file.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

  // Whole: read, and writes stay in memory.
  fs::remove(path);
  // The result is a temporary, so the store is destroyed at the end of this statement and has
  // committed the 7 before the bytes are read.
  Store::Open(path).store->SetInt("PlayerCoinData", 7);
  const std::string before = ReadBytes(path);
  StoreOpenResult whole = Store::Open(path, look);
  ASSERT_TRUE(whole.Ok());
  EXPECT_EQ(whole.store->GetInt("PlayerCoinData"), 7);
  whole.store->SetInt("PlayerCoinData", 8);
  // Closing is when a writable store commits what is left, so the file is compared only after
  // this.
  whole.store.reset();
  EXPECT_EQ(engine::testing::CommittedInt(path, "PlayerCoinData"), 7);
  EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(StoreSafetyTest, ASecondExclusiveOpenIsRefusedUntilTheFirstCloses) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "file locks do nothing on the web's file system; the page refuses a second tab";
#endif
  StoreOpenOptions own;
  own.exclusive = true;
  StoreOpenResult first = Store::Open(path, own);
  ASSERT_TRUE(first.Ok());
  first.store->SetInt("PlayerCoinData", 1720000);
  StoreOpenResult second = Store::Open(path, own);
  EXPECT_FALSE(second.Ok());
  EXPECT_EQ(second.failure, StoreOpenFailure::InUse);
  ASSERT_EQ(second.messages.size(), 1u);
  EXPECT_NE(second.messages[0].find("in use by another copy"), std::string::npos);
  EXPECT_EQ(ModeOf(path + ".lock"), 0600u);

  // Destroying the store gives up the lock; the third open then finds the value the first one
  // committed on closing.
  first.store.reset();
  StoreOpenResult third = Store::Open(path, own);
  ASSERT_TRUE(third.Ok());
  EXPECT_EQ(third.store->GetInt("PlayerCoinData"), 1720000);
}

TEST_F(StoreSafetyTest, AFullDiskFoldsTheLogBackAndRetries) {
  StoreOpenResult opened = Store::Open(path);
  ASSERT_TRUE(opened.Ok());
  Store& store = *opened.store;
  // A few seconds of play before the disk fills: the log holds several commits.
  for (int i = 0; i < 8; ++i) {
    store.SetInt(engine::testing::NumberedKey("TurretNumberData", static_cast<size_t>(i)), i);
    ASSERT_TRUE(store.Flush());
  }
  const std::uintmax_t logSize = fs::file_size(path + "-wal");
  // One fault: the first try to commit fails, the counter drops to 0, and the next try goes
  // through.
  int faults = 1;
  store.SetCommitFault([&faults]() -> std::optional<std::string> {
    if (faults == 0) {
      return std::nullopt;
    }
    --faults;
    return "database or disk is full";
  });
  store.SetInt("PlayerCoinData", 10);
  EXPECT_TRUE(store.Flush()) << "the second try after folding the log succeeds";
  EXPECT_FALSE(store.IsSaveFailing());
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(engine::testing::CommittedInt(path, "PlayerCoinData"), 10);
  // The commit went into the room the log already held: on a full disk another program
  // could have taken any room given back before the second try.
  EXPECT_EQ(fs::file_size(path + "-wal"), logSize);
  // Folding the log back must not lose the commits it held, so the last key of the loop is looked
  // up as well.
  EXPECT_EQ(engine::testing::CommittedInt(path, "TurretNumberData7"), 7);
}

TEST_F(StoreSafetyTest, ADiskThatStaysFullIsReportedOnceAndSavingResumesWhenItFrees) {
  StoreOpenResult opened = Store::Open(path);
  ASSERT_TRUE(opened.Ok());
  Store& store = *opened.store;
  bool full = true;
  store.SetCommitFault([&full]() -> std::optional<std::string> {
    return full ? std::optional<std::string>("database or disk is full") : std::nullopt;
  });
  // Ten rounds write 0 to 9 to the same two keys while each commit fails. The unsaved count is of
  // keys and not of writes, so it ends at 2 and not at 20.
  for (int second = 0; second < 10; ++second) {
    store.SetInt("PlayerCoinData", second);
    store.SetInt("PlayerGemData", second);
    store.Tick(second);
  }
  EXPECT_TRUE(store.IsSaveFailing());
  EXPECT_EQ(store.UnsavedChangeCount(), 2u);
  EXPECT_EQ(store.SaveFailureReason(), "database or disk is full");
  ASSERT_EQ(warnings.size(), 1u) << "one line, not one per try";
  EXPECT_NE(warnings[0].find("progress is kept in memory"), std::string::npos);
  EXPECT_EQ(engine::testing::CommittedInt(path, "PlayerCoinData"), std::nullopt);

  full = false;
  // No new write is needed: this tick commits what was kept in memory, with the newest value, 9.
  store.Tick(11);
  EXPECT_FALSE(store.IsSaveFailing());
  EXPECT_EQ(store.UnsavedChangeCount(), 0u);
  EXPECT_EQ(engine::testing::CommittedInt(path, "PlayerCoinData"), 9);
  EXPECT_NE(lines.back().find("again"), std::string::npos);
}

}  // namespace
}  // namespace engine
