#pragma once

#include "game/enemy/enemy.h"

namespace game {

/// A boss that walks to a random unbroken turret instead of the nearest one, then attacks it
/// like an ordinary enemy; when that turret breaks it draws another.
class Boss6 : public Enemy {
  SCRAPLINE_COMPONENT(Boss6)

 public:
  void Pool() override;
  int DamageTextPoolSize() const override { return BOSS_DAMAGE_TEXT_POOL_SIZE; }
  /// With every turret broken it keeps no target and waits.
  void FindTurret() override;
};

}  // namespace game
