#pragma once

#include <cstdint>

namespace game {

/// Why a purchase or another paid action was refused; the screens show a text for each.
enum class Warning : int32_t {
  LackOfCoin = 0,
  LackOfGem = 1,
  LackOfMetal = 2,
  IsMaxLevel = 3,
  IsMaxCount = 4,
  IsBelowLevel = 5,
};

}  // namespace game
