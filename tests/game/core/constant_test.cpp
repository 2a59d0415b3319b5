/*
 * Pins down the names under which the game stores its values. One test compares the constants with
 * their own identifiers and with the table Constant::ALL, one builds numbered keys with Indexed,
 * and one sends plain and numbered keys through Find to get back the table entry and its kind.
 * Together they keep both directions in agreement: a key such as "TurretPosXData3" is built from a
 * base name and an index, and Find leads it back to that base. Stored values are looked up by
 * these exact strings, so a changed spelling would lose sight of values saved under the old one.
 */
#include "game/core/constant.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace game {
namespace {

// Pairs the identifier as text with the value of the constant of that name. The # operator takes
// the argument as written, so a constant holding another one's string shows up as two unequal
// halves.
#define KEY(name) std::pair<std::string_view, std::string_view>(#name, Constant::name)

// A new constant needs a row here and an entry in Constant::ALL, and both counts of 53 have to
// grow with it. A constant copied from its neighbour without changing the string fails the
// comparison of name and value.
TEST(ConstantTest, EveryFieldHoldsItsOwnNameAndTheTableListsEachOnce) {
  const std::pair<std::string_view, std::string_view> fields[] = {KEY(PlayerCoinData),
                                                                  KEY(PlayerGemData),
                                                                  KEY(PlayerMetalData),
                                                                  KEY(NormalStageData),
                                                                  KEY(PlayerLevelData),
                                                                  KEY(PlayerMaxTurretCountData),
                                                                  KEY(BossCompleteData),
                                                                  KEY(TimeRecordData),
                                                                  KEY(TutorialFinished),
                                                                  KEY(TurretCountData),
                                                                  KEY(LegendTurretCountData),
                                                                  KEY(TurretNumberData),
                                                                  KEY(LegendTurretNumberData),
                                                                  KEY(TurretPosXData),
                                                                  KEY(LegendTurretPosXData),
                                                                  KEY(TurretPosZData),
                                                                  KEY(LegendTurretPosZData),
                                                                  KEY(TurretHealthData),
                                                                  KEY(LegendTurretHealthData),
                                                                  KEY(TurretAttackData),
                                                                  KEY(LegendTurretAttackData),
                                                                  KEY(TurretRangeData),
                                                                  KEY(LegendTurretRangeData),
                                                                  KEY(MetalCreatorCountData),
                                                                  KEY(MetalCreatorPosXData),
                                                                  KEY(MetalCreatorPosZData),
                                                                  KEY(MetalCreatorAmountData),
                                                                  KEY(SkillBombData),
                                                                  KEY(SkillHealData),
                                                                  KEY(SkillPullData),
                                                                  KEY(SkillPowerupData),
                                                                  KEY(AttributeTurretAttackData),
                                                                  KEY(AttributeTurretCriticalData),
                                                                  KEY(AttributeTurretRangeData),
                                                                  KEY(AttributeTurretHealthData),
                                                                  KEY(AttributeTurretCountData),
                                                                  KEY(AttributeGoldIncrementData),
                                                                  KEY(RelicGiantHammerData),
                                                                  KEY(RelicKnifeData),
                                                                  KEY(RelicDragonEyeData),
                                                                  KEY(RelicLegendaryPotionData),
                                                                  KEY(RelicMysteriousAppleData),
                                                                  KEY(RelicAncientCoinData),
                                                                  KEY(RelicTreasureChestData),
                                                                  KEY(RelicHolyWaterData),
                                                                  KEY(RelicVersatileKeyData),
                                                                  KEY(RelicLuckyCloverData),
                                                                  KEY(SkillHealPurchaseData),
                                                                  KEY(SkillPullPurchaseData),
                                                                  KEY(SkillPowerupPurchaseData),
                                                                  KEY(BGMVolume),
                                                                  KEY(SFXVolume),
                                                                  KEY(Mute)};
  // Checks the list above first, so a row dropped by mistake is reported as such and does not pass
  // as a shorter but matching list.
  ASSERT_EQ(std::size(fields), 53u);
  // A set keeps distinct names, so its size counts different keys and not table rows.
  std::set<std::string_view> inTable;
  for (const Constant::Entry& entry : Constant::ALL) {
    inTable.insert(entry.name);
  }
  // Read together with the lookups below: if all 53 listed values are found among 53 distinct
  // names, the table holds no name that is absent from the list.
  EXPECT_EQ(inTable.size(), 53u);
  for (const auto& [name, value] : fields) {
    // Compares the text of the two views, not their addresses. The failure message in the next
    // check prints the value, which is the key missing from the table.
    EXPECT_EQ(name, value);
    EXPECT_TRUE(inTable.count(value)) << value;
  }
}

// The index follows the base name directly, with no separator or padding: 3 gives
// "TurretPosXData3" and 10 gives "TurretPosXData10". Index 0 is written out too, so the first boss
// has the key "BossCompleteData0" and not the bare name.
TEST(ConstantTest, CompositeKeysAppendTheDecimalIndexWithoutLeadingZeros) {
  EXPECT_EQ(Constant::Indexed(Constant::TurretNumberData, 10), "TurretNumberData10");
  EXPECT_EQ(Constant::Indexed(Constant::TurretPosXData, 10), "TurretPosXData10");
  EXPECT_EQ(Constant::Indexed(Constant::TurretPosZData, 10), "TurretPosZData10");
  EXPECT_EQ(Constant::Indexed(Constant::TurretHealthData, 10), "TurretHealthData10");
  EXPECT_EQ(Constant::Indexed(Constant::TurretPosXData, 3), "TurretPosXData3");
  EXPECT_EQ(Constant::Indexed(Constant::BossCompleteData, 0), "BossCompleteData0");
}

// Find has to split a numbered key itself: "LegendTurretPosXData12" loses its 12 and matches the
// entry "LegendTurretPosXData", whose kind is Float. Whether an index is required, allowed or
// refused depends on the entry, so the cases include one base name of each sort.
TEST(ConstantTest, FindKnowsPlainAndCompositeKeysWithTheirKinds) {
  struct Case {
    std::string_view key;
    const char* expected;  // nullptr: not a key of the table
    // Not compared when expected is nullptr; those rows carry Int just to fill the field.
    KeyKind kind;
  };
  // TurretCountData is valid both bare and with an index, BossCompleteData needs one and
  // PlayerCoinData refuses one. An index has a single accepted spelling, the one Indexed writes,
  // so "03" and "-1" are turned down even though the base name exists.
  const Case cases[] = {
      {"PlayerCoinData", "PlayerCoinData", KeyKind::Int},
      {"BGMVolume", "BGMVolume", KeyKind::Float},
      {"TimeRecordData", "TimeRecordData", KeyKind::Text},
      {"TurretPosXData3", "TurretPosXData", KeyKind::Float},
      {"LegendTurretPosXData12", "LegendTurretPosXData", KeyKind::Float},
      {"TurretCountData", "TurretCountData", KeyKind::Int},
      {"TurretCountData2", "TurretCountData", KeyKind::Int},
      {"BossCompleteData5", "BossCompleteData", KeyKind::Int},
      {"BossCompleteData", nullptr, KeyKind::Int},    // only used with an index
      {"TurretPosXData03", nullptr, KeyKind::Int},    // leading zero
      {"TurretPosXData-1", nullptr, KeyKind::Int},    // negative index
      {"PlayerCoinData1", nullptr, KeyKind::Int},     // not composite
      {"BossButtonCooldown", nullptr, KeyKind::Int},  // a scene-set key
  };
  for (const Case& c : cases) {
    const Constant::Entry* entry = Constant::Find(c.key);
    if (!c.expected) {
      EXPECT_EQ(entry, nullptr) << c.key;
      // There is no entry to look into, so the row ends before the pointer is used below.
      continue;
    }
    // ASSERT leaves the test on a null entry; an EXPECT would carry on and dereference it.
    ASSERT_NE(entry, nullptr) << c.key;
    EXPECT_EQ(entry->name, c.expected);
    EXPECT_EQ(entry->kind, c.kind) << c.key;
  }
}

}  // namespace
}  // namespace game
