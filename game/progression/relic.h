#pragma once

#include <cstdint>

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

}  // namespace game
