#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

/// Kind of value kept under a store key.
enum class KeyKind { Int, Float, Text };

/// The names of every key the game keeps in the store. Each field holds exactly its own name;
/// code always takes the field and never spells a key by hand. A key marked composite in
/// `Constant::ALL` is a base that takes a decimal index (see `Constant::Indexed`).
struct Constant {
  // Currencies.
  static constexpr std::string_view PlayerCoinData = "PlayerCoinData";
  static constexpr std::string_view PlayerGemData = "PlayerGemData";
  static constexpr std::string_view PlayerMetalData = "PlayerMetalData";

  // Progress.
  static constexpr std::string_view NormalStageData = "NormalStageData";
  static constexpr std::string_view PlayerLevelData = "PlayerLevelData";
  static constexpr std::string_view PlayerMaxTurretCountData = "PlayerMaxTurretCountData";
  static constexpr std::string_view BossCompleteData = "BossCompleteData";
  static constexpr std::string_view TimeRecordData = "TimeRecordData";
  static constexpr std::string_view TutorialFinished = "TutorialFinished";

  // Turret records, regular and legend.
  static constexpr std::string_view TurretCountData = "TurretCountData";
  static constexpr std::string_view LegendTurretCountData = "LegendTurretCountData";
  static constexpr std::string_view TurretNumberData = "TurretNumberData";
  static constexpr std::string_view LegendTurretNumberData = "LegendTurretNumberData";
  static constexpr std::string_view TurretPosXData = "TurretPosXData";
  static constexpr std::string_view LegendTurretPosXData = "LegendTurretPosXData";
  static constexpr std::string_view TurretPosZData = "TurretPosZData";
  static constexpr std::string_view LegendTurretPosZData = "LegendTurretPosZData";
  static constexpr std::string_view TurretHealthData = "TurretHealthData";
  static constexpr std::string_view LegendTurretHealthData = "LegendTurretHealthData";
  static constexpr std::string_view TurretAttackData = "TurretAttackData";
  static constexpr std::string_view LegendTurretAttackData = "LegendTurretAttackData";
  static constexpr std::string_view TurretRangeData = "TurretRangeData";
  static constexpr std::string_view LegendTurretRangeData = "LegendTurretRangeData";

  // Metal creators.
  static constexpr std::string_view MetalCreatorCountData = "MetalCreatorCountData";
  static constexpr std::string_view MetalCreatorPosXData = "MetalCreatorPosXData";
  static constexpr std::string_view MetalCreatorPosZData = "MetalCreatorPosZData";
  static constexpr std::string_view MetalCreatorAmountData = "MetalCreatorAmountData";

  // Upgrade levels: skills, attributes, relics (in the order of `Relic`).
  static constexpr std::string_view SkillBombData = "SkillBombData";
  static constexpr std::string_view SkillHealData = "SkillHealData";
  static constexpr std::string_view SkillPullData = "SkillPullData";
  static constexpr std::string_view SkillPowerupData = "SkillPowerupData";
  static constexpr std::string_view AttributeTurretAttackData = "AttributeTurretAttackData";
  static constexpr std::string_view AttributeTurretCriticalData = "AttributeTurretCriticalData";
  static constexpr std::string_view AttributeTurretRangeData = "AttributeTurretRangeData";
  static constexpr std::string_view AttributeTurretHealthData = "AttributeTurretHealthData";
  static constexpr std::string_view AttributeTurretCountData = "AttributeTurretCountData";
  static constexpr std::string_view AttributeGoldIncrementData = "AttributeGoldIncrementData";
  static constexpr std::string_view RelicGiantHammerData = "RelicGiantHammerData";
  static constexpr std::string_view RelicKnifeData = "RelicKnifeData";
  static constexpr std::string_view RelicDragonEyeData = "RelicDragonEyeData";
  static constexpr std::string_view RelicLegendaryPotionData = "RelicLegendaryPotionData";
  static constexpr std::string_view RelicMysteriousAppleData = "RelicMysteriousAppleData";
  static constexpr std::string_view RelicAncientCoinData = "RelicAncientCoinData";
  static constexpr std::string_view RelicTreasureChestData = "RelicTreasureChestData";
  static constexpr std::string_view RelicHolyWaterData = "RelicHolyWaterData";
  static constexpr std::string_view RelicVersatileKeyData = "RelicVersatileKeyData";
  static constexpr std::string_view RelicLuckyCloverData = "RelicLuckyCloverData";

  // Skill purchases.
  static constexpr std::string_view SkillHealPurchaseData = "SkillHealPurchaseData";
  static constexpr std::string_view SkillPullPurchaseData = "SkillPullPurchaseData";
  static constexpr std::string_view SkillPowerupPurchaseData = "SkillPowerupPurchaseData";

  // Settings.
  static constexpr std::string_view BGMVolume = "BGMVolume";
  static constexpr std::string_view SFXVolume = "SFXVolume";
  static constexpr std::string_view Mute = "Mute";

  /// One entry of the key table: the name, its value kind and whether it is a composite base
  /// (a plain key may also serve as a composite base, like `TurretCountData` + kind number;
  /// `composite` then says the plain form exists too).
  struct Entry {
    std::string_view name;
    KeyKind kind;
    bool plain;      ///< the key is used as it stands
    bool composite;  ///< the key is used as a base followed by an index
  };

  static const std::array<Entry, 53> ALL;

  /// A composite key: `base` immediately followed by `index` in decimal, no leading zeros.
  /// `index` must not be negative.
  static std::string Indexed(std::string_view base, int32_t index);

  /// The table entry whose name is `key`, or the entry of the base `key` is a composite of,
  /// or nullptr when the key belongs to no entry (a cooldown key set in scene data, say).
  static const Entry* Find(std::string_view key);
};

}  // namespace game
