#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/object/fields.h"

namespace game {

/// The ten relics, in the order of their store keys and of the relic manager's levels.
enum class Relic : int32_t {
  GiantHammer = 0,
  Knife = 1,
  DragonEye = 2,
  LegendaryPotion = 3,
  MysteriousApple = 4,
  AncientCoin = 5,
  TreasureChest = 6,
  HolyWater = 7,
  VersatileKey = 8,
  LuckyClover = 9,
  Count = 10,
};
SCRAPLINE_ENUM(Relic, "GiantHammer", "Knife", "DragonEye", "LegendaryPotion", "MysteriousApple",
               "AncientCoin", "TreasureChest", "HolyWater", "VersatileKey", "LuckyClover")

/// The name the player reads for a relic; empty for a value outside the ten.
inline std::string_view RelicShownName(Relic relic) {
  static constexpr std::array<std::string_view, static_cast<size_t>(Relic::Count)> NAMES = {
      "자이언트 해머", "수리검",    "백룡의 눈", "전설의 물약", "신비로운 사과",
      "고대 동전",     "보물 상자", "빛의 성수", "만능 열쇠",   "행운의 클로버"};
  const auto i = static_cast<int32_t>(relic);
  if (i < 0 || static_cast<size_t>(i) >= NAMES.size()) {
    return {};
  }
  return NAMES[static_cast<size_t>(i)];
}

}  // namespace game
