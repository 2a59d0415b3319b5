/*
 * Runs PrefsDump and PrefsSet against an in-memory store and compares exit codes, messages and the
 * stored values. Exit code 0 stands for success and 2 for a refusal, after which the store must be
 * just as it was.
 */
#include "app/commands/prefs_command.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/store/store.h"

namespace app {
namespace {

// GoogleTest builds a new fixture for each test, so each starts with an empty store; the first
// dump below counts on that.
class PrefsCommandTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::Store> store = engine::Store::InMemory();
};

TEST_F(PrefsCommandTest, DumpListsEveryKeyWithKindAndValue) {
  EXPECT_EQ(PrefsDump(*store).output, "{}\n");
  store->SetInt("NormalStageData", 1);
  store->SetFloat("BGMVolume", 0.1f);
  store->SetString("TimeRecordData", "0");
  // The byte 0xFF is not valid UTF-8, so the dump is expected to show the replacement character
  // (EF BF BD) in its place. The quote in the key must come out escaped.
  store->SetString("Odd\"Key", std::string("a\xff", 2));
  const CommandResult result = PrefsDump(*store);
  EXPECT_EQ(result.exitCode, 0);
  // The keys come out sorted, not in the order they were set, and the float 0.1f prints as 0.1
  // without the extra digits a widening to double would show.
  EXPECT_EQ(result.output,
            "{\n"
            "  \"BGMVolume\": {\"kind\": \"float\", \"value\": 0.1},\n"
            "  \"NormalStageData\": {\"kind\": \"int\", \"value\": 1},\n"
            "  \"Odd\\\"Key\": {\"kind\": \"text\", \"value\": \"a\xEF\xBF\xBD\"},\n"
            "  \"TimeRecordData\": {\"kind\": \"text\", \"value\": \"0\"}\n"
            "}\n");
}

TEST_F(PrefsCommandTest, SetWritesValuesOfEachKind) {
  EXPECT_EQ(PrefsSet(*store, "PlayerGemData", "int", "-5").exitCode, 0);
  EXPECT_EQ(store->GetInt("PlayerGemData"), -5);
  EXPECT_EQ(PrefsSet(*store, "SFXVolume", "float", "0.25").exitCode, 0);
  EXPECT_EQ(store->GetFloat("SFXVolume"), 0.25f);
  // Too large for a 32-bit integer, yet accepted, since digits given as text stay text.
  EXPECT_EQ(PrefsSet(*store, "TimeRecordData", "text", "12345678901").exitCode, 0);
  EXPECT_EQ(store->GetString("TimeRecordData"), "12345678901");
  EXPECT_EQ(PrefsSet(*store, "BossButtonTime", "text", "2024-01-01 10:00:00").exitCode, 0);
  EXPECT_EQ(PrefsSet(*store, "TurretPosXData3", "float", "-2.5").output,
            "TurretPosXData3 = -2.5 (float)\n");
}

TEST_F(PrefsCommandTest, SetRefusesWhatDoesNotParseAndChangesNothing) {
  // These two entries are the baseline: the checks at the end expect exactly two keys with these
  // values.
  store->SetInt("PlayerCoinData", 7);
  store->SetString("CustomTime", "x");
  struct Case {
    const char* key;
    const char* kind;
    const char* value;
  };
  // One reason for refusal per row: bad keys, an unknown kind, numbers with stray characters, one
  // past the largest 32-bit integer (2147483647), a kind that differs from what the key holds,
  // floats that are not finite or are empty, and a text of the wrong form.
  const Case cases[] = {
      {"", "int", "1"},
      {"Player Coin", "int", "1"},
      {"Key'; DROP TABLE", "int", "1"},
      {"PlayerCoinData", "integer", "1"},
      {"PlayerCoinData", "int", "12x"},
      {"PlayerCoinData", "int", " 12"},
      {"PlayerCoinData", "int", "2147483648"},
      {"PlayerCoinData", "int", "1.5"},
      {"PlayerCoinData", "float", "1.5"},  // the game keeps an integer there
      {"BGMVolume", "float", "nan"},
      {"BGMVolume", "float", "inf"},
      {"BGMVolume", "float", ""},
      {"TimeRecordData", "text", "12 points"},
      {"CustomTime", "int", "5"},  // holds a text already
  };
  for (const Case& c : cases) {
    const CommandResult result = PrefsSet(*store, c.key, c.kind, c.value);
    EXPECT_EQ(result.exitCode, 2) << c.key << " " << c.kind << " " << c.value;
    EXPECT_NE(result.error.find("nothing was changed"), std::string::npos) << result.error;
  }
  // A text longer than the store keeps is refused, not reported as set.
  const CommandResult huge = PrefsSet(*store, "CustomTime", "text", std::string(5000, 'x'));
  EXPECT_EQ(huge.exitCode, 2);
  EXPECT_NE(huge.error.find("longer than a stored text may be (4096 bytes)"), std::string::npos)
      << huge.error;
  // A refused call that still created its key would raise this count.
  EXPECT_EQ(store->Keys().size(), 2u);
  EXPECT_EQ(store->GetInt("PlayerCoinData"), 7);
  EXPECT_EQ(store->GetString("CustomTime"), "x");
}

}  // namespace
}  // namespace app
