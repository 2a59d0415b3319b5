/*
 * Fills the damage-number pools with the size its own override gives.
 */
#include "game/enemy/boss1.h"

namespace game {

void Boss1::Pool() {
  PoolDamageTexts(DamageTextPoolSize());
}

}  // namespace game
