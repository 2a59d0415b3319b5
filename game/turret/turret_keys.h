#pragma once

#include <string_view>

namespace game {

/// The store keys of one turret group (normal or legend).
struct TurretKeys {
  std::string_view count;   ///< number of slots; + kind: turrets of that kind
  std::string_view number;  ///< + slot: kind
  std::string_view posX;    ///< + slot: x
  std::string_view posZ;    ///< + slot: z
  std::string_view health;  ///< + slot: base health when created

  static const TurretKeys& Of(bool isLegend);
};

}  // namespace game
