/*
 * Checks store expectations made of a key, an operator and a value against an in-memory store. The
 * fixture's Check parses the three words and evaluates them with Holds, which leaves its
 * explanation in the shared message; the tests read it right after a check that does not hold.
 * Malformed checks go to Parse directly.
 */
#include "app/commands/expect_command.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/store/store.h"

namespace app {
namespace {

class ExpectCommandTest : public ::testing::Test {
 protected:
  // Parses and evaluates one check; a parse failure counts as not holding.
  bool Check(const std::string& key, const std::string& op, const std::string& value) {
    StoreExpectation expectation;
    std::string error;
    // The failure is also recorded, so an EXPECT_FALSE around Check cannot pass merely because the
    // check was malformed.
    if (!StoreExpectation::Parse({key, op, value}, expectation, error)) {
      ADD_FAILURE() << error;
      return false;
    }
    return expectation.Holds(*store, message);
  }

  std::unique_ptr<engine::Store> store = engine::Store::InMemory();
  std::string message;
};

TEST_F(ExpectCommandTest, ComparesByTheStoredKind) {
  store->SetInt("PlayerGemData", 999);
  store->SetFloat("BGMVolume", 0.1f);
  store->SetString("TimeRecordData", "12345678901");
  EXPECT_TRUE(Check("PlayerGemData", "==", "999"));
  EXPECT_TRUE(Check("PlayerGemData", "<", "1000"));
  EXPECT_TRUE(Check("PlayerGemData", ">=", "998.5"));
  EXPECT_FALSE(Check("PlayerGemData", ">=", "1000"));
  EXPECT_EQ(message, "expect PlayerGemData >= 1000: PlayerGemData is 999");
  // 0.1f is not the same number as the double 0.1, so this holds only if the comparison allows for
  // float precision.
  EXPECT_TRUE(Check("BGMVolume", "==", "0.1"));
  EXPECT_TRUE(Check("BGMVolume", "!=", "0.5"));
  // As texts the order would be reversed, since '1' sorts before '9'.
  EXPECT_TRUE(Check("TimeRecordData", ">", "9999999999"));  // as numbers, not as texts
  EXPECT_TRUE(Check("TimeRecordData", "<=", "12345678901"));
}

TEST_F(ExpectCommandTest, AbsentKeysReadAsTheirDefault) {
  EXPECT_TRUE(Check("PlayerCoinData", "==", "0"));
  EXPECT_TRUE(Check("SFXVolume", "<", "0.5"));
  EXPECT_TRUE(Check("TimeRecordData", "==", ""));
  EXPECT_FALSE(Check("SomeCooldown", "==", "x"));
  EXPECT_EQ(message, "expect SomeCooldown == x: SomeCooldown is absent, reading \"\"");
  EXPECT_TRUE(Check("SomeCount", "<=", "0"));
}

TEST_F(ExpectCommandTest, ParseRefusesBrokenChecks) {
  StoreExpectation expectation;
  std::string error;
  EXPECT_FALSE(StoreExpectation::Parse({"PlayerGemData", "=>", "1"}, expectation, error));
  EXPECT_FALSE(StoreExpectation::Parse({"PlayerGemData", "=="}, expectation, error));
  // This key is compared as a number, so a word is refused while parsing, before a store is
  // involved.
  EXPECT_FALSE(StoreExpectation::Parse({"PlayerGemData", "==", "lots"}, expectation, error));
  EXPECT_FALSE(StoreExpectation::Parse({"bad key", "==", "1"}, expectation, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace app
