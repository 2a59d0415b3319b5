/*
 * Holds the table of store keys, with the value kind and permitted forms of each, and the
 * functions that build and recognise indexed keys. Indexed appends a decimal index to a base; Find
 * goes the other way, from a key back to its table row, first by exact name and then as base plus
 * index. The two must agree on how an index is spelled, which IsIndex decides. A new key needs a
 * row here besides its name in the struct, and the array size must grow with it.
 */
#include "game/core/constant.h"

#include <cassert>

namespace game {

namespace {
// Both names mean true; they let a row show which of its two flags is set, the third column for
// the plain form and the fourth for the indexed one.
constexpr bool PLAIN = true;
constexpr bool COMPOSITE = true;
}  // namespace

// clang-format off
const std::array<Constant::Entry, 53> Constant::ALL = {{
    {PlayerCoinData, KeyKind::Int, PLAIN, false},
    {PlayerGemData, KeyKind::Int, PLAIN, false},
    {PlayerMetalData, KeyKind::Int, PLAIN, false},
    {NormalStageData, KeyKind::Int, PLAIN, false},
    {PlayerLevelData, KeyKind::Int, PLAIN, false},
    {PlayerMaxTurretCountData, KeyKind::Int, PLAIN, false},
    {BossCompleteData, KeyKind::Int, false, COMPOSITE},
    {TimeRecordData, KeyKind::Text, PLAIN, false},
    {TutorialFinished, KeyKind::Int, PLAIN, false},
    {TurretCountData, KeyKind::Int, PLAIN, COMPOSITE},
    {LegendTurretCountData, KeyKind::Int, PLAIN, COMPOSITE},
    {TurretNumberData, KeyKind::Int, false, COMPOSITE},
    {LegendTurretNumberData, KeyKind::Int, false, COMPOSITE},
    {TurretPosXData, KeyKind::Float, false, COMPOSITE},
    {LegendTurretPosXData, KeyKind::Float, false, COMPOSITE},
    {TurretPosZData, KeyKind::Float, false, COMPOSITE},
    {LegendTurretPosZData, KeyKind::Float, false, COMPOSITE},
    {TurretHealthData, KeyKind::Int, false, COMPOSITE},
    {LegendTurretHealthData, KeyKind::Int, false, COMPOSITE},
    {TurretAttackData, KeyKind::Int, false, COMPOSITE},
    {LegendTurretAttackData, KeyKind::Int, false, COMPOSITE},
    {TurretRangeData, KeyKind::Int, false, COMPOSITE},
    {LegendTurretRangeData, KeyKind::Int, false, COMPOSITE},
    {MetalCreatorCountData, KeyKind::Int, PLAIN, false},
    {MetalCreatorPosXData, KeyKind::Float, false, COMPOSITE},
    {MetalCreatorPosZData, KeyKind::Float, false, COMPOSITE},
    {MetalCreatorAmountData, KeyKind::Int, false, COMPOSITE},
    {SkillBombData, KeyKind::Int, PLAIN, false},
    {SkillHealData, KeyKind::Int, PLAIN, false},
    {SkillPullData, KeyKind::Int, PLAIN, false},
    {SkillPowerupData, KeyKind::Int, PLAIN, false},
    {AttributeTurretAttackData, KeyKind::Int, PLAIN, false},
    {AttributeTurretCriticalData, KeyKind::Int, PLAIN, false},
    {AttributeTurretRangeData, KeyKind::Int, PLAIN, false},
    {AttributeTurretHealthData, KeyKind::Int, PLAIN, false},
    {AttributeTurretCountData, KeyKind::Int, PLAIN, false},
    {AttributeGoldIncrementData, KeyKind::Int, PLAIN, false},
    {RelicGiantHammerData, KeyKind::Int, PLAIN, false},
    {RelicKnifeData, KeyKind::Int, PLAIN, false},
    {RelicDragonEyeData, KeyKind::Int, PLAIN, false},
    {RelicLegendaryPotionData, KeyKind::Int, PLAIN, false},
    {RelicMysteriousAppleData, KeyKind::Int, PLAIN, false},
    {RelicAncientCoinData, KeyKind::Int, PLAIN, false},
    {RelicTreasureChestData, KeyKind::Int, PLAIN, false},
    {RelicHolyWaterData, KeyKind::Int, PLAIN, false},
    {RelicVersatileKeyData, KeyKind::Int, PLAIN, false},
    {RelicLuckyCloverData, KeyKind::Int, PLAIN, false},
    {SkillHealPurchaseData, KeyKind::Int, PLAIN, false},
    {SkillPullPurchaseData, KeyKind::Int, PLAIN, false},
    {SkillPowerupPurchaseData, KeyKind::Int, PLAIN, false},
    {BGMVolume, KeyKind::Float, PLAIN, false},
    {SFXVolume, KeyKind::Float, PLAIN, false},
    {Mute, KeyKind::Int, PLAIN, false},
}};
// clang-format on

std::string Constant::Indexed(std::string_view base, int32_t index) {
  // Where asserts are compiled out, a negative index gives a key such as TurretPosXData-1, which
  // Find does not recognise.
  assert(index >= 0 && "composite key indices are never negative");
  std::string key(base);
  key += std::to_string(index);
  return key;
}

namespace {

// True when `text` is a decimal index as composite keys write it: digits, no leading zeros.
bool IsIndex(std::string_view text) {
  // Ten digits is the length of 2147483647, the largest index Indexed can write.
  if (text.empty() || text.size() > 10) {
    return false;
  }
  // A lone 0 is valid, but 07 is refused: Indexed writes 7, and one index must have one spelling.
  if (text.size() > 1 && text[0] == '0') {
    return false;
  }
  for (char c : text) {
    if (c < '0' || c > '9') {
      return false;
    }
  }
  return true;
}

}  // namespace

const Constant::Entry* Constant::Find(std::string_view key) {
  for (const Entry& entry : ALL) {
    if (key == entry.name) {
      // An exact match ends the search either way. BossCompleteData without an index has no plain
      // form, so it returns nullptr here.
      return entry.plain ? &entry : nullptr;
    }
  }
  // Row order does not matter: the names contain no digits, so a key can be split into name and
  // index in one way only. TurretCountData3 leaves "3" after the base and finds the
  // TurretCountData row.
  for (const Entry& entry : ALL) {
    if (entry.composite && key.size() > entry.name.size() && key.starts_with(entry.name) &&
        IsIndex(key.substr(entry.name.size()))) {
      return &entry;
    }
  }
  return nullptr;
}

}  // namespace game
