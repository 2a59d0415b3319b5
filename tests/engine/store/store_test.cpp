/*
 * Checks the store's values, first in memory and then through a file. The in-memory tests cover
 * defaults, exact round trips, the single kind a key holds, sorted listing and the current-store
 * pointer. The file tests write through one store and look at the result through a reopened store
 * or a separate read-only connection, which sees committed data only. The last test kills a
 * writing process to show that a commit is kept whole or not at all.
 */
#include "engine/store/store.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/platform/log.h"
#include "engine/store/store_test_util.h"

namespace engine {
namespace {

using engine::testing::CommittedInt;
using engine::testing::NumberedKey;
using engine::testing::StoreFolderTest;

// Floats are compared by their bits because == cannot tell -0.0f from 0.0f and finds a NaN unequal
// to itself.
uint32_t Bits(float f) {
  return std::bit_cast<uint32_t>(f);
}

// Values that a detour through text, or a comparison by ==, could change or miss: a negative zero,
// the smallest denormal, both infinities and a NaN whose extra bits must be kept.
const float TRICKY_FLOATS[] = {0.5f,
                               -0.0f,
                               0.1f,
                               -1.0e38f,
                               std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(),
                               std::bit_cast<float>(0x7fc12345u)};  // NaN with a payload

const int32_t TRICKY_INTS[] = {
    0, 1, -1, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), 1999999999};

// Texts that look like numbers must stay texts, and quotes, Korean letters and a NUL must come
// back unchanged. The last one gives its length, 10, because a string built from the bare literal
// would end at the NUL and hold just "nul".
const std::string TRICKY_TEXTS[] = {"",
                                    "0",
                                    "12345678901",
                                    "골드가 부족합니다",
                                    "it's; DROP TABLE prefs; --",
                                    std::string("nul\0inside", 10)};

TEST(StoreTest, AbsentKeysReadDefaults) {
  auto store = Store::InMemory();
  EXPECT_FALSE(store->HasKey("PlayerCoinData"));
  EXPECT_EQ(store->GetInt("PlayerCoinData"), 0);
  EXPECT_EQ(store->GetFloat("BGMVolume"), 0.0f);
  EXPECT_EQ(store->GetString("TimeRecordData"), "");
  // Deleting reports whether there was something to delete, so an absent key gives false.
  EXPECT_FALSE(store->DeleteKey("PlayerCoinData"));
}

TEST(StoreTest, ValuesRoundTripExactly) {
  auto store = Store::InMemory();
  for (int32_t i : TRICKY_INTS) {
    store->SetInt("i", i);
    EXPECT_EQ(store->GetInt("i"), i);
  }
  for (float f : TRICKY_FLOATS) {
    store->SetFloat("f", f);
    EXPECT_EQ(Bits(store->GetFloat("f")), Bits(f));
  }
  for (const std::string& s : TRICKY_TEXTS) {
    store->SetString("s", s);
    EXPECT_EQ(store->GetString("s"), s);
  }
}

TEST(StoreTest, AKeyHoldsOneKindAtATime) {
  auto store = Store::InMemory();
  store->SetInt("k", 7);
  // Reading a key as another kind gives that kind's default; the 7 is not converted to 7.0f or
  // "7".
  EXPECT_EQ(store->GetFloat("k"), 0.0f);
  EXPECT_EQ(store->GetString("k"), "");
  store->SetString("k", "seven");
  EXPECT_EQ(store->GetInt("k"), 0);
  EXPECT_EQ(store->GetString("k"), "seven");
  store->SetFloat("k", 7.5f);
  EXPECT_EQ(store->GetString("k"), "");
  EXPECT_EQ(store->GetFloat("k"), 7.5f);
  // Three writes of three kinds leave one entry, with the kind of the last write.
  ASSERT_EQ(store->Keys().size(), 1u);
  EXPECT_EQ(store->Keys()[0].Kind(), StoreKind::Float);
  EXPECT_TRUE(store->DeleteKey("k"));
  EXPECT_FALSE(store->HasKey("k"));
}

TEST(StoreTest, KeysAreListedSortedWithKindAndValue) {
  auto store = Store::InMemory();
  store->SetInt("b", 2);
  store->SetString("c", "x");
  store->SetFloat("a", 0.5f);
  // Written in the order b, c, a and listed as a, b, c.
  const std::vector<StoreEntry> keys = store->Keys();
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].key, "a");
  EXPECT_EQ(keys[0].Kind(), StoreKind::Float);
  EXPECT_EQ(keys[1].key, "b");
  EXPECT_EQ(std::get<int32_t>(keys[1].value), 2);
  EXPECT_EQ(keys[2].key, "c");
  EXPECT_STREQ(StoreKindName(keys[2].Kind()), "text");
}

TEST(StoreTest, CurrentFollowsSetCurrentAndClearsWhenTheStoreDies) {
  auto store = Store::InMemory();
  Store::SetCurrent(store.get());
  EXPECT_TRUE(Store::HasCurrent());
  Store::Current().SetInt("x", 3);
  EXPECT_EQ(store->GetInt("x"), 3);
  // A store that dies while it is the current one takes itself out, so no pointer to a destroyed
  // store stays behind.
  store.reset();
  EXPECT_FALSE(Store::HasCurrent());
}

// Adds nothing, but gives these tests a suite name of their own, which also becomes part of their
// folder's name.
class StoreFileTest : public StoreFolderTest {};

TEST_F(StoreFileTest, ValuesSurviveReopening) {
  const std::string path = PathOf("nested/folder/scrapline.db");
  {
    StoreOpenResult opened = Store::Open(path);
    ASSERT_TRUE(opened.Ok());
    EXPECT_TRUE(opened.messages.empty());
    Store& store = *opened.store;
    for (size_t n = 0; n < std::size(TRICKY_INTS); ++n) {
      store.SetInt(NumberedKey("i", n), TRICKY_INTS[n]);
    }
    for (size_t n = 0; n < std::size(TRICKY_FLOATS); ++n) {
      store.SetFloat(NumberedKey("f", n), TRICKY_FLOATS[n]);
    }
    for (size_t n = 0; n < std::size(TRICKY_TEXTS); ++n) {
      store.SetString(NumberedKey("s", n), TRICKY_TEXTS[n]);
    }
    // The row is committed before the delete, so the delete has to remove something from the file
    // and not just drop a pending write. The key "kind" does the same for a change from integer to
    // text.
    store.SetInt("deleted", 1);
    store.Flush();
    store.DeleteKey("deleted");
    store.SetInt("kind", 1);
    store.Flush();
    store.SetString("kind", "now a text");
  }  // the destructor commits the rest
  StoreOpenResult reopened = Store::Open(path);
  ASSERT_TRUE(reopened.Ok());
  EXPECT_TRUE(reopened.messages.empty());
  const Store& store = *reopened.store;
  for (size_t n = 0; n < std::size(TRICKY_INTS); ++n) {
    EXPECT_EQ(store.GetInt(NumberedKey("i", n)), TRICKY_INTS[n]);
  }
  for (size_t n = 0; n < std::size(TRICKY_FLOATS); ++n) {
    EXPECT_EQ(Bits(store.GetFloat(NumberedKey("f", n))), Bits(TRICKY_FLOATS[n])) << n;
  }
  for (size_t n = 0; n < std::size(TRICKY_TEXTS); ++n) {
    EXPECT_EQ(store.GetString(NumberedKey("s", n)), TRICKY_TEXTS[n]);
  }
  EXPECT_FALSE(store.HasKey("deleted"));
  EXPECT_EQ(store.GetString("kind"), "now a text");
  // The integer from the earlier commit must not show through under the text that replaced it.
  EXPECT_EQ(store.GetInt("kind"), 0);
}

TEST_F(StoreFileTest, KeysThatLookLikeSqlAreJustKeys) {
  const std::string path = PathOf("scrapline.db");
  // The quote would end an SQL literal if the key were pasted into a statement. "keep" is there to
  // show that no other row was touched.
  const std::string key = "x'); DELETE FROM prefs; --";
  {
    StoreOpenResult opened = Store::Open(path);
    opened.store->SetInt("keep", 1);
    opened.store->SetInt(key, 2);
  }
  StoreOpenResult reopened = Store::Open(path);
  EXPECT_EQ(reopened.store->GetInt("keep"), 1);
  EXPECT_EQ(reopened.store->GetInt(key), 2);
}

TEST_F(StoreFileTest, CommitsAreBatchedByTick) {
  const std::string path = PathOf("scrapline.db");
  StoreOpenResult opened = Store::Open(path);
  Store& store = *opened.store;

  store.SetInt("coins", 1);
  EXPECT_EQ(store.GetInt("coins"), 1);  // visible at once in memory
  EXPECT_EQ(CommittedInt(path, "coins"), std::nullopt);
  // The ticks carry the time in seconds. Nothing was committed before, so there is no interval to
  // wait for.
  store.Tick(10.0);  // the first change commits at once
  EXPECT_EQ(CommittedInt(path, "coins"), 1);

  store.SetInt("coins", 2);
  store.Tick(10.1);
  store.Tick(10.2);
  EXPECT_EQ(CommittedInt(path, "coins"), 1);  // within the interval: still batching
  // The 2 is still pending, so the 3 replaces it and the 2 does not reach the file.
  store.SetInt("coins", 3);
  // 0.25 seconds after the commit at 10.0 the interval is over, while at 10.2 it was not.
  store.Tick(10.25);
  EXPECT_EQ(CommittedInt(path, "coins"), 3);
  EXPECT_FALSE(store.HasUncommittedChanges());

  store.SetInt("coins", 4);
  // Only 0.05 seconds after the last commit at 10.25, so the 4 has to wait.
  store.Tick(10.3);
  EXPECT_EQ(CommittedInt(path, "coins"), 3);
  EXPECT_TRUE(store.Flush());  // an explicit flush does not wait
  EXPECT_EQ(CommittedInt(path, "coins"), 4);
}

TEST_F(StoreFileTest, WritingTheSameValueCommitsNothing) {
  StoreOpenResult opened = Store::Open(PathOf("scrapline.db"));
  opened.store->SetFloat("v", -0.0f);
  opened.store->Flush();
  opened.store->SetFloat("v", -0.0f);
  EXPECT_FALSE(opened.store->HasUncommittedChanges());
  // The bits go from 0x80000000 to 0, so a check for change that used == would lose this write.
  opened.store->SetFloat("v", 0.0f);  // a different value, though it compares equal
  EXPECT_TRUE(opened.store->HasUncommittedChanges());
}

// A child writes as fast as it can, committing after every round; it is killed without warning.
// Whatever round the file holds afterwards, it holds all of that round.
TEST_F(StoreFileTest, KillDuringHeavyWritesLeavesTheLastWholeCommit) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the web has no child processes to kill";
#endif
  const std::string path = PathOf("scrapline.db");
  constexpr int KEYS = 200;
  // The child sends the number of each round it has flushed through this pipe, so the parent
  // learns what the file must hold at the least.
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    SetLogSink([](LogLevel, std::string_view) {});
    StoreOpenResult opened = Store::Open(path);
    if (!opened.Ok()) {
      // _exit ends the child without running the exit handlers and the rest of the test run it
      // copied from the parent. Each place has its own code, which the parent prints if the child
      // was not killed.
      _exit(2);
    }
    Store& store = *opened.store;
    // Each round writes its own number under every key, so values from two different rounds in the
    // file would show a torn commit.
    for (int32_t round = 1;; ++round) {
      for (int k = 0; k < KEYS; ++k) {
        store.SetInt(NumberedKey("key", k), round);
      }
      store.SetString("round", std::to_string(round));
      store.SetFloat("roundFloat", static_cast<float>(round));
      if (!store.Flush()) {
        _exit(3);
      }
      // Tell the parent which round is surely on disk.
      if (write(pipeFds[1], &round, sizeof round) != sizeof round) {
        _exit(4);
      }
    }
  }
  // With the parent's copy of the write end closed, a child that dies early makes read return 0
  // and the test fail, instead of leaving the parent waiting.
  close(pipeFds[1]);
  int32_t confirmed = 0;
  // The numbers arrive in order from 1, so after 30 reads `confirmed` is 30.
  for (int n = 0; n < 30; ++n) {
    ASSERT_EQ(read(pipeFds[0], &confirmed, sizeof confirmed),
              static_cast<ssize_t>(sizeof confirmed));
  }
  usleep(20000);  // let it get well into a later commit
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself with " << WEXITSTATUS(status);
  close(pipeFds[0]);

  StoreOpenResult reopened = Store::Open(path);
  ASSERT_TRUE(reopened.Ok());
  EXPECT_TRUE(reopened.messages.empty());
  const Store& store = *reopened.store;
  // The kill may come after later commits, so the exact round is unknown. The first key gives it,
  // and it must be at least the confirmed one; the other keys, the text and the float must then
  // agree with it.
  const int32_t round = store.GetInt("key0");
  EXPECT_GE(round, confirmed);
  for (int k = 0; k < KEYS; ++k) {
    ASSERT_EQ(store.GetInt(NumberedKey("key", k)), round) << k;
  }
  EXPECT_EQ(store.GetString("round"), std::to_string(round));
  EXPECT_EQ(store.GetFloat("roundFloat"), static_cast<float>(round));
}

}  // namespace
}  // namespace engine
