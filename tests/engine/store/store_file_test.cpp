/*
 * Covers what opening does with a file that is damaged, foreign, empty or not a file at all, and
 * what reading a copy does with the same kinds of trouble. A normal open moves an unusable file
 * aside under a name stamped from the test's clock and starts a fresh store at the old path. A
 * read-only open or a copy refuses the file and leaves it in place. Single bad rows are milder:
 * they are skipped with a message while the rest loads. Most tests write raw bytes or run SQL on
 * the path first, then compare the file's bytes after opening.
 */
#include <filesystem>
#include <random>

#include "engine/platform/log.h"
#include "engine/platform/wall_clock.h"
#include "engine/store/store.h"
#include "engine/store/store_test_util.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

using engine::testing::NumberedKey;
using engine::testing::ReadBytes;
using engine::testing::RunSql;
using engine::testing::WriteBytes;

// Shares the move-aside check among the damage tests. The helper expects exactly one warning in
// total and a dated name without a suffix, so a test that calls it repeatedly, or has opened a
// damaged file before, must clear the warnings and any earlier file kept aside.
class DamagedStoreTest : public engine::testing::StoreFileFixture {
 protected:
  // Opens the file, expects it moved aside under this test's clock and a fresh store started,
  // and returns the fresh store.
  std::unique_ptr<Store> OpenExpectingMoveAside(const std::string& originalBytes) {
    StoreOpenResult opened = Store::Open(path, &clock);
    EXPECT_TRUE(opened.Ok());
    const fs::path aside = path + ".damaged-20240615-103009";
    EXPECT_TRUE(fs::exists(aside));
    EXPECT_EQ(ReadBytes(aside), originalBytes);  // kept byte for byte
    EXPECT_EQ(opened.messages.size(), 1u);
    EXPECT_EQ(warnings.size(), 1u);
    // The expectations above do not stop the test, so the message and the store are tested for
    // presence before they are used.
    if (!opened.messages.empty()) {
      EXPECT_NE(opened.messages[0].find("damaged-20240615-103009"), std::string::npos);
      EXPECT_NE(opened.messages[0].find("fresh store"), std::string::npos);
    }
    if (opened.store) {
      EXPECT_TRUE(opened.store->Keys().empty());
    }
    return std::move(opened.store);
  }
};

TEST_F(DamagedStoreTest, RandomBytesAreMovedAsideAndAFreshStoreStarts) {
  // The fixed seed gives the same garbage on every run, so a failure can be repeated.
  std::mt19937 bytes(42);
  std::string garbage(8192, '\0');
  for (char& c : garbage) {
    c = static_cast<char>(bytes());
  }
  WriteBytes(path, garbage);

  std::unique_ptr<Store> store = OpenExpectingMoveAside(garbage);
  ASSERT_NE(store, nullptr);
  store->SetInt("PlayerCoinData", 5);
  // Closing commits the value. The second open then shows that the fresh store took over the
  // original path and is itself a sound file.
  store.reset();
  StoreOpenResult again = Store::Open(path, &clock);
  EXPECT_TRUE(again.messages.empty());
  EXPECT_EQ(again.store->GetInt("PlayerCoinData"), 5);
}

TEST_F(DamagedStoreTest, TruncatedStoreIsMovedAside) {
  {
    StoreOpenResult opened = Store::Open(path);
    for (int k = 0; k < 2000; ++k) {
      // 2000 texts of 100 characters make at least 200,000 bytes, well over the 100,000 required
      // below, so half the file still loses many pages while its beginning stays intact.
      opened.store->SetString(NumberedKey("key", k), std::string(100, 'x'));
    }
  }  // closing the last connection folds the log into the main file
  // If a log were left, the bytes read next would not be the whole store, and the cut would prove
  // less.
  ASSERT_FALSE(fs::exists(path + "-wal"));
  const std::string whole = ReadBytes(path);
  ASSERT_GT(whole.size(), 100000u);
  const std::string half = whole.substr(0, whole.size() / 2);
  WriteBytes(path, half);
  OpenExpectingMoveAside(half);
}

// Found by fuzzing: a store header over damaged pages that lists no table. The set-up of a
// fresh store used to write into it before the damage showed, so the copy kept aside was no
// longer the player's file. Every page is checked first now; a look-only open refuses it too.
TEST_F(DamagedStoreTest, DamagedPagesAreFoundBeforeAnythingIsWritten) {
  // The length is passed explicitly because the bytes include zeros; without it the string would
  // end at the first one.
  const std::string damaged(
      "\x53\x51\x4C\x69\x74\x65\x20\x66\x6F\x72\x6D\x61\x74\x20\x33\x00"
      "\x10\x00\x01\x01\x00\x40\x20\x20\x00\x00\x00\x05\x00\x2F\x74\x6D"
      "\x70\x2F\x73\x74\x6F\x60\x20\x00\x00\xE2\xDB\x01\x00\x00\x00\x04"
      "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
      "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x07\x00\x42\x78\xE2\x19"
      "\x00\x40\x60\x00\x00\x00\x00\x00\x00\x00\x44\x61\x74\x61\x00\x00"
      "\x61\x2E\x63\x01\x0D\x00\x00\x00\x00\x00\x00\x44\x61\x74\x61",
      111);
  WriteBytes(path, damaged);
  // The read-only look comes first: it must report the damage and leave the bytes unchanged, so
  // that the normal open below still meets the same file.
  StoreOpenOptions look;
  look.readOnly = true;
  StoreOpenResult dump = Store::Open(path, look);
  EXPECT_EQ(dump.failure, StoreOpenFailure::Damaged);
  EXPECT_EQ(ReadBytes(path), damaged);
  // Drops whatever the read-only open logged, since the helper counts exactly one warning.
  warnings.clear();
  OpenExpectingMoveAside(damaged);
}

TEST_F(DamagedStoreTest, ASecondDamageOnTheSameSecondGetsItsOwnName) {
  WriteBytes(path, "not a database, first");
  // The fresh store is closed before the file under it is overwritten with the second damage.
  OpenExpectingMoveAside("not a database, first").reset();
  WriteBytes(path, "not a database, second time round");
  StoreOpenResult opened = Store::Open(path, &clock);
  ASSERT_TRUE(opened.Ok());
  EXPECT_EQ(ReadBytes(path + ".damaged-20240615-103009"), "not a database, first");
  // Both names carry the same second, so the later file gets the suffix -2 and the first one kept
  // is not overwritten.
  EXPECT_EQ(ReadBytes(path + ".damaged-20240615-103009-2"), "not a database, second time round");
}

TEST_F(DamagedStoreTest, OtherDatabasesAndWrongTablesAreMovedAside) {
  // Three ways to be a valid database but not a usable store: no prefs table, a prefs table with
  // other columns, and the five expected columns under a version number of 99.
  for (const char* sql : {"CREATE TABLE scores(name TEXT, points INTEGER)",
                          "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT)",
                          "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, ivalue INTEGER, "
                          "fvalue REAL, svalue TEXT); PRAGMA user_version = 99"}) {
    // Each round starts from an empty folder. A file kept aside by the previous round would hold
    // the dated name, and the helper would then look at the wrong file.
    fs::remove_all(folder);
    fs::create_directories(folder);
    warnings.clear();
    RunSql(path, sql);
    const std::string original = ReadBytes(path);
    OpenExpectingMoveAside(original);
  }
}

TEST_F(DamagedStoreTest, BadRowsAreSkippedAndKeptWhileTheRestLoads) {
  // The kind selects the column that holds the value: 1 reads ivalue and 2 reads fvalue. Three
  // rows break the rules: kind 9 is unknown, 5000000000 exceeds the 32-bit maximum of 2147483647,
  // and NoText has no svalue for its kind 3.
  RunSql(path,
         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue "
         "INTEGER, fvalue REAL, svalue TEXT);"
         "INSERT INTO prefs VALUES('PlayerCoinData', 1, 500, NULL, NULL);"
         "INSERT INTO prefs VALUES('BGMVolume', 2, NULL, 0.25, NULL);"
         "INSERT INTO prefs VALUES('BadKind', 9, 1, NULL, NULL);"
         "INSERT INTO prefs VALUES('TooBig', 1, 5000000000, NULL, NULL);"
         "INSERT INTO prefs VALUES('NoText', 3, NULL, NULL, NULL);");
  {
    StoreOpenResult opened = Store::Open(path, &clock);
    ASSERT_TRUE(opened.Ok());
    // One message and one warning for each of the three bad rows. Bad rows alone do not make the
    // file damaged, so nothing is moved aside.
    EXPECT_EQ(opened.messages.size(), 3u);
    EXPECT_EQ(warnings.size(), 3u);
    EXPECT_FALSE(fs::exists(path + ".damaged-20240615-103009"));
    Store& store = *opened.store;
    EXPECT_EQ(store.GetInt("PlayerCoinData"), 500);
    EXPECT_EQ(store.GetFloat("BGMVolume"), 0.25f);  // hand-edited float without its bits
    EXPECT_FALSE(store.HasKey("BadKind"));
    EXPECT_FALSE(store.HasKey("TooBig"));
    store.SetInt("NoText", 4);  // writing a skipped key replaces its row
  }
  EXPECT_EQ(engine::testing::CommittedInt(path, "BadKind"), 1);  // still in the file
  EXPECT_EQ(engine::testing::CommittedInt(path, "NoText"), 4);
}

TEST_F(DamagedStoreTest, EmptyFileIsJustANewStore) {
  // SQLite takes a file of zero length for an empty database, so there is nothing to keep aside.
  WriteBytes(path, "");
  StoreOpenResult opened = Store::Open(path, &clock);
  ASSERT_TRUE(opened.Ok());
  EXPECT_TRUE(opened.messages.empty());
  EXPECT_FALSE(fs::exists(path + ".damaged-20240615-103009"));
}

// Unlike a damaged file, a folder at the path makes the open fail: it is not moved, and no fresh
// store takes its place.
TEST_F(DamagedStoreTest, AFolderInTheWayIsReportedAndLeftAlone) {
  fs::create_directories(path);
  StoreOpenResult opened = Store::Open(path, &clock);
  EXPECT_FALSE(opened.Ok());
  ASSERT_EQ(opened.messages.size(), 1u);
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_FALSE(fs::exists(path + ".damaged-20240615-103009"));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

class ReadCopyTest : public engine::testing::StoreFolderTest {};

TEST_F(ReadCopyTest, CopiesTheValuesAndNeverChangesTheFile) {
  const std::string path = PathOf("profile.db");
  {
    StoreOpenResult opened = Store::Open(path);
    opened.store->SetInt("PlayerCoinData", 7);
    opened.store->SetString("TimeRecordData", "12");
  }
  // The store above is closed by now, so its commits are in the main file and these bytes are
  // complete.
  const std::string bytes = ReadBytes(path);
  StoreOpenResult copy = Store::ReadCopy(path);
  ASSERT_TRUE(copy.Ok());
  EXPECT_EQ(copy.store->GetInt("PlayerCoinData"), 7);
  EXPECT_EQ(copy.store->GetString("TimeRecordData"), "12");
  copy.store->SetInt("PlayerCoinData", 99);
  copy.store.reset();
  EXPECT_EQ(ReadBytes(path), bytes) << "changes to the copy stay in memory";
}

TEST_F(ReadCopyTest, MissingDamagedOrForeignFilesAreRefusedAndLeftAlone) {
  const std::string missing = PathOf("missing.db");
  StoreOpenResult none = Store::ReadCopy(missing);
  EXPECT_FALSE(none.Ok());
  EXPECT_FALSE(fs::exists(missing)) << "reading creates nothing";

  const std::string damaged = PathOf("damaged.db");
  WriteBytes(damaged, std::string(4096, 'x'));
  StoreOpenResult refused = Store::ReadCopy(damaged);
  ASSERT_FALSE(refused.Ok());
  EXPECT_NE(refused.messages.front().find("not a usable save"), std::string::npos);
  EXPECT_EQ(ReadBytes(damaged), std::string(4096, 'x'));
  // The one entry is damaged.db itself. The count has to come before foreign.db is created.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
      << "nothing moved aside";

  const std::string foreign = PathOf("foreign.db");
  engine::testing::RunSql(foreign, "CREATE TABLE songs(title TEXT)");
  // A sound database without the store's table is refused as well.
  EXPECT_FALSE(Store::ReadCopy(foreign).Ok());
}

}  // namespace
}  // namespace engine
