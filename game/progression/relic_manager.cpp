/*
 * Sells relic levels by lottery: PurchaseRelic refuses when nothing is left to raise, otherwise
 * GetRandomRelic picks a handler below its maximum and lets that handler charge for itself. The
 * enum value of a relic serves as index into both the level list and the key table, so their
 * orders must agree.
 */
#include "game/progression/relic_manager.h"

#include <array>
#include <cstddef>

#include "engine/core/scene/world.h"
#include "game/core/constant.h"
#include "game/core/main_screen.h"

namespace game {

void RelicManager::DeclareFields(engine::FieldList& f) {
  f.Field("relicLevels", relicLevels);
}

void RelicManager::OnDestroy() {
  // Clears the shared reference only if it still names this object; a manager created later has
  // already replaced it and must stay registered.
  if (instance.Get() == this) {
    instance.Reset();
  }
}

RelicLevelHandler* RelicManager::GetLevel(Relic relic) const {
  const auto i = static_cast<int32_t>(relic);
  // A negative value would become a huge index once cast to size_t, so it is ruled out first.
  if (i < 0 || static_cast<size_t>(i) >= relicLevels.size()) {
    return nullptr;
  }
  return relicLevels[static_cast<size_t>(i)].Get();
}

bool RelicManager::IsAllMaxLevel() const {
  for (const engine::Ref<RelicLevelHandler>& level : relicLevels) {
    if (const RelicLevelHandler* handler = level.Get();
        handler && handler->Level() < handler->maxLevel) {
      return false;
    }
  }
  // Also reached with an empty list or only unset entries, in which case PurchaseRelic shows the
  // maximum warning.
  return true;
}

void RelicManager::PurchaseRelic() {
  if (IsAllMaxLevel()) {
    if (MainScreen* ui = MainScreen::Current()) {
      ui->ShowWarning(Warning::IsMaxLevel);
    }
    return;
  }
  GetRandomRelic();
}

void RelicManager::GetRandomRelic() {
  std::vector<RelicLevelHandler*> candidates;
  for (const engine::Ref<RelicLevelHandler>& level : relicLevels) {
    if (RelicLevelHandler* handler = level.Get(); handler && handler->Level() < handler->maxLevel) {
      candidates.push_back(handler);
    }
  }
  if (candidates.empty()) {
    return;
  }
  const int k = GetWorld().Random().Range(0, static_cast<int>(candidates.size()));
  // The handler may still refuse for lack of balance; no other candidate is tried then.
  candidates[static_cast<size_t>(k)]->OnPurchase();
}

std::string_view RelicManager::GetRelicData(Relic relic) {
  // Entries follow the numeric values of Relic: MysteriousApple is 4 and so picks the fifth key.
  static constexpr std::array<std::string_view, static_cast<size_t>(Relic::Count)> KEYS = {
      Constant::RelicGiantHammerData,     Constant::RelicKnifeData,
      Constant::RelicDragonEyeData,       Constant::RelicLegendaryPotionData,
      Constant::RelicMysteriousAppleData, Constant::RelicAncientCoinData,
      Constant::RelicTreasureChestData,   Constant::RelicHolyWaterData,
      Constant::RelicVersatileKeyData,    Constant::RelicLuckyCloverData};
  const auto i = static_cast<int32_t>(relic);
  if (i < 0 || static_cast<size_t>(i) >= KEYS.size()) {
    return {};
  }
  return KEYS[static_cast<size_t>(i)];
}

float RelicValue(Relic relic) {
  const RelicManager* relics = RelicManager::instance.Get();
  const LevelHandler* level = relics ? relics->GetLevel(relic) : nullptr;
  return level ? level->Value() : 0.0f;
}

}  // namespace game
