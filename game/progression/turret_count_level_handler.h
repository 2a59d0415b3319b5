#pragma once

#include <cstdint>

#include "game/progression/level_handler.h"

namespace game {

/// The buy-turret upgrade of one turret kind. Its level is the number of turrets of that
/// kind: `dataKey` is the per-kind count key the turret manager raises when it makes one
/// ("TurretCountData" or "LegendTurretCountData" followed by the kind number).
class TurretCountLevelHandler : public LevelHandler {
  SCRAPLINE_COMPONENT(TurretCountLevelHandler)

 public:
  // Editor-set.
  int32_t number = 0;     ///< the kind
  bool isLegend = false;  ///< the group

  void DeclareFields(engine::FieldList& f) override;

  /// Normal and legend turrets together have reached the player's turret limit.
  bool IsMaxCount() const;
  /// The player level allows this kind: a legend kind n needs level n + 2 or more.
  bool IsAboveLevel() const;

  /// Buys a turret of this kind, checking in this order: a legend kind above the player's
  /// level (IsBelowLevel), the kind's own limit (IsMaxLevel), the shared limit or a field
  /// with no free place left (IsMaxCount), the balance (LackOfMetal, whatever `payment` is).
  /// On success the price is taken, the turret made and the menus closed; the turret manager
  /// raises this handler's level (its `dataKey`).
  void OnPurchase() override;
};

}  // namespace game
