#pragma once

#include <string_view>

namespace game {

/// Store keys the game keeps beside those of `Constant`, for settings of its own. Each stays
/// absent until the player changes that setting, so a first run stores none of them.
struct OwnKey {
  /// The battle speed the player chose (1, 2 or 3), int.
  static constexpr std::string_view BattleSpeedData = "BattleSpeedData";
  /// 1 when large numbers are written with Korean units (만, 억), int.
  static constexpr std::string_view ShortNumberData = "ShortNumberData";
};

}  // namespace game
