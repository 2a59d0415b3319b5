/*
 * Tests the player's stored data: the defaults written at startup, the three currency balances and
 * the time record. Each test puts raw values into an in-memory store, calls the function under
 * test and reads the store back, so both the returned and the saved value are covered. Balances
 * have a ceiling of 1999999999, and the time record is a 64-bit number kept as text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/core/constant.h"
#include "game/core/currency.h"
#include "game/core/limits.h"
#include "game/core/startup_defaults.h"
#include "game/core/time_record.h"
#include "store_fixture.h"

namespace game {
namespace {

using PlayerDataTest = StoreTest;

TEST_F(PlayerDataTest, FirstRunWritesExactlyTheSixDefaults) {
  ApplyStartupDefaults(Store());
  EXPECT_EQ(Store().GetInt(Constant::PlayerMaxTurretCountData), 1);
  EXPECT_EQ(Store().GetInt(Constant::NormalStageData), 1);
  EXPECT_EQ(Store().GetInt(Constant::PlayerLevelData), 1);
  EXPECT_EQ(Store().GetString(Constant::TimeRecordData), "0");
  EXPECT_EQ(Store().GetFloat(Constant::BGMVolume), 0.5f);
  EXPECT_EQ(Store().GetFloat(Constant::SFXVolume), 0.5f);
  int present = 0;
  for (const Constant::Entry& entry : Constant::ALL) {
    // HasKey adds 1 for each key present. Going through the whole key list also catches a default
    // that should not have been written.
    present += Store().HasKey(entry.name);
  }
  EXPECT_EQ(present, 6);
  // Balances get no default: their keys stay absent and read as 0.
  for (Currency c : {Currency::Coin, Currency::Gem, Currency::Metal}) {
    EXPECT_FALSE(Store().HasKey(BalanceKey(c)));
    EXPECT_EQ(Balance(c), 0);
  }
}

// Presence decides, not the value. A volume of 0, a count of 0 and a text that is no number all
// stay as they are.
TEST_F(PlayerDataTest, PresentKeysAreNeverOverwritten) {
  Store().SetFloat(Constant::BGMVolume, 0.0f);
  Store().SetInt(Constant::NormalStageData, 300);
  Store().SetInt(Constant::PlayerMaxTurretCountData, 0);
  Store().SetString(Constant::TimeRecordData, "garbage");
  ApplyStartupDefaults(Store());
  EXPECT_EQ(Store().GetFloat(Constant::BGMVolume), 0.0f);
  EXPECT_EQ(Store().GetInt(Constant::NormalStageData), 300);
  EXPECT_EQ(Store().GetInt(Constant::PlayerMaxTurretCountData), 0);
  EXPECT_EQ(Store().GetString(Constant::TimeRecordData), "garbage");
  EXPECT_EQ(Store().GetFloat(Constant::SFXVolume), 0.5f);
}

// Any value below zero becomes the ceiling, from -5 down to the smallest 32-bit number, while 0 is
// a valid balance and stays.
TEST_F(PlayerDataTest, NegativeBalancesAreRepairedToTheCeiling) {
  Store().SetInt(Constant::PlayerCoinData, -5);
  Store().SetInt(Constant::PlayerGemData, 0);
  Store().SetInt(Constant::PlayerMetalData, std::numeric_limits<int32_t>::min());
  ApplyStartupDefaults(Store());
  EXPECT_EQ(Balance(Currency::Coin), 1999999999);
  EXPECT_EQ(Balance(Currency::Gem), 0);
  EXPECT_EQ(Balance(Currency::Metal), 1999999999);
}

TEST_F(PlayerDataTest, CreditStopsAtTheCeilingAlsoBeyondThirtyTwoBits) {
  struct Case {
    int32_t balance;
    int64_t amount;
    int32_t expected;
  };
  // 1999999990 + 100 passes the ceiling and stops there. Adding to a balance already above it
  // brings it down to the ceiling. The largest 64-bit amount plus 100 would overflow even a 64-bit
  // sum, so the limit has to be applied without forming it. A credit does not repair a negative
  // balance: -3 + 1 gives -2.
  const Case cases[] = {
      {0, 5, 5},
      {1999999990, 100, 1999999999},
      {1999999995, 10, 1999999999},
      {1999999999, 0, 1999999999},
      {2000000000, 2000000000, 1999999999},  // the 32-bit sum would wrap
      {100, std::numeric_limits<int64_t>::max(), 1999999999},
      {-3, 1, -2},
  };
  for (const Case& c : cases) {
    Store().SetInt(Constant::PlayerCoinData, c.balance);
    EXPECT_EQ(Credit(Currency::Coin, c.amount), c.expected) << c.balance << " + " << c.amount;
    EXPECT_EQ(Store().GetInt(Constant::PlayerCoinData), c.expected);
  }
}

TEST_F(PlayerDataTest, NegativeCreditChangesNothing) {
  Store().SetInt(Constant::PlayerGemData, 50);
  EXPECT_EQ(Credit(Currency::Gem, -10), 50);
  EXPECT_EQ(Balance(Currency::Gem), 50);
}

// One unit short, 999 against 1000, refuses the debit and takes nothing; an exact match is allowed
// and leaves 0.
TEST_F(PlayerDataTest, DebitChecksTheBalanceFirst) {
  Store().SetInt(Constant::PlayerMetalData, 999);
  EXPECT_FALSE(CanAfford(Currency::Metal, 1000));
  EXPECT_FALSE(TryDebit(Currency::Metal, 1000));
  EXPECT_EQ(Balance(Currency::Metal), 999);
  Store().SetInt(Constant::PlayerMetalData, 1000);
  EXPECT_TRUE(TryDebit(Currency::Metal, 1000));
  EXPECT_EQ(Balance(Currency::Metal), 0);
  EXPECT_FALSE(Store().HasKey(Constant::PlayerCoinData)) << "other balances untouched";
}

// 12345678901 does not fit 32 bits, so any narrowing on the way would show. The smallest 64-bit
// value tests the sign and the far end of the range.
TEST_F(PlayerDataTest, TimeRecordKeepsSixtyFourBits) {
  WriteTimeRecord(12345678901);
  EXPECT_EQ(Store().GetString(Constant::TimeRecordData), "12345678901");
  EXPECT_EQ(ReadTimeRecord(), 12345678901);
  WriteTimeRecord(std::numeric_limits<int64_t>::min());
  EXPECT_EQ(ReadTimeRecord(), std::numeric_limits<int64_t>::min());
}

TEST_F(PlayerDataTest, UnparsableOrAbsentTimeRecordReadsZero) {
  EXPECT_EQ(ReadTimeRecord(), 0);
  // The whole text has to be a plain decimal integer: a trailing letter, a leading space, a plus
  // sign, a fraction or a number beyond 64 bits makes it read 0. A minus sign is accepted, as -42
  // shows.
  for (const char* text : {"", "12a", " 12", "+12", "1.5", "99999999999999999999"}) {
    Store().SetString(Constant::TimeRecordData, text);
    EXPECT_EQ(ReadTimeRecord(), 0) << '"' << text << '"';
  }
  EXPECT_EQ(ParseTimeRecord("-42"), -42);
}

}  // namespace
}  // namespace game
