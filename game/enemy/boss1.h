#pragma once

#include "game/enemy/enemy.h"

namespace game {

/// The plain boss: an ordinary enemy with larger damage-number pools.
class Boss1 : public Enemy {
  SCRAPLINE_COMPONENT(Boss1)

 public:
  void Pool() override;
  int DamageTextPoolSize() const override { return BOSS_DAMAGE_TEXT_POOL_SIZE; }
};

}  // namespace game
