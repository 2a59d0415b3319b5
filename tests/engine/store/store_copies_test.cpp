/*
 * Checks the copies a store can make of itself: rolling backups beside the file, and a new file
 * written from a store in memory. Values go in through one store and are read back through a
 * separate copy, so the checks see what reached the disk. The fixture silences the log while a
 * test runs and puts the default sink back before the folder is cleaned up.
 */
#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/platform/log.h"
#include "engine/store/store.h"
#include "engine/store/store_test_util.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

class StoreCopiesTest : public engine::testing::StoreFolderTest {
 protected:
  void SetUp() override {
    StoreFolderTest::SetUp();
    SetLogSink([](LogLevel, std::string_view) {});
  }
  void TearDown() override {
    SetLogSink({});
    StoreFolderTest::TearDown();
  }
  std::unique_ptr<Store> OpenAt(const std::string& path) {
    StoreOpenResult opened = Store::Open(path);
    EXPECT_TRUE(opened.Ok());
    return std::move(opened.store);
  }
  int32_t CoinsIn(const std::string& path) {
    StoreOpenResult read = Store::ReadCopy(path);
    // An absent key reads as 0, so -1 keeps an unreadable copy apart from one without coins.
    return read.Ok() ? read.store->GetInt("Coins") : -1;
  }
};

TEST_F(StoreCopiesTest, OnlyAFileReadAsItWasOpensCleanly) {
  const std::string path = PathOf("save.db");
  EXPECT_FALSE(Store::Open(path).clean) << "a new file";
  // The temporary store is destroyed at the end of this statement, which commits the value and
  // closes the file before the next open.
  OpenAt(path)->SetInt("Coins", 1);
  EXPECT_TRUE(Store::Open(path).clean);
  fs::resize_file(path, 100);
  EXPECT_FALSE(Store::Open(path).clean) << "a damaged file moved aside";
}

TEST_F(StoreCopiesTest, BackupsRollOverTheLastCopiesWithPendingChangesIn) {
  const std::string path = PathOf("save.db");
  std::unique_ptr<Store> store = OpenAt(path);
  for (int32_t coins = 1; coins <= 4; ++coins) {
    store->SetInt("Coins", coins);  // not yet committed: the backup commits and folds it in
    ASSERT_EQ(store->KeepBackup(3), std::nullopt);
  }
  // With a limit of three, four rounds leave 4, 3 and 2 from newest to oldest; the copy holding 1
  // has dropped off the end.
  EXPECT_EQ(CoinsIn(Store::BackupName(path, 1)), 4);
  EXPECT_EQ(CoinsIn(Store::BackupName(path, 2)), 3);
  EXPECT_EQ(CoinsIn(Store::BackupName(path, 3)), 2);
  EXPECT_FALSE(fs::exists(Store::BackupName(path, 4)));
  EXPECT_FALSE(fs::exists(path + ".backup-new"));
  EXPECT_NE(Store::InMemory()->KeepBackup(3), std::nullopt) << "no file, no copy";
}

TEST_F(StoreCopiesTest, ANewFileHoldsExactlyTheValuesBitForBit) {
  std::unique_ptr<Store> from = Store::InMemory();
  from->SetInt("Min", std::numeric_limits<int32_t>::min());
  from->SetFloat("NegativeZero", -0.0f);
  from->SetFloat("Payload", std::bit_cast<float>(0x7fc01234u));
  from->SetFloat("Tiny", std::numeric_limits<float>::denorm_min());
  // The length is explicit because the text contains a zero byte, where a plain C string would
  // end.
  from->SetString("Text", std::string("a\0b '; DROP TABLE prefs; --", 28));
  from->SetString("", "empty key");
  const std::string path = PathOf("copy.db");
  ASSERT_EQ(Store::WriteNewFile(path, *from), std::nullopt);
  EXPECT_FALSE(fs::exists(path + "-wal")) << "the file stands alone";
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  StoreOpenResult back = Store::ReadCopy(path);
  ASSERT_TRUE(back.Ok());
  ASSERT_EQ(back.store->Keys().size(), from->Keys().size());
  EXPECT_EQ(back.store->GetInt("Min"), std::numeric_limits<int32_t>::min());
  // Negative zero compares equal to zero and a NaN is unequal even to itself, so the sign and the
  // raw bits are compared instead.
  EXPECT_TRUE(std::signbit(back.store->GetFloat("NegativeZero")));
  EXPECT_EQ(std::bit_cast<uint32_t>(back.store->GetFloat("Payload")), 0x7fc01234u);
  EXPECT_EQ(back.store->GetFloat("Tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(back.store->GetString("Text"), from->GetString("Text"));

  EXPECT_NE(Store::WriteNewFile(path, *from), std::nullopt) << "an existing file is kept";
  EXPECT_NE(Store::WriteNewFile(PathOf("no/such/../../" + std::string(300, 'x') + "/c.db"), *from),
            std::nullopt);
}

}  // namespace
}  // namespace engine
