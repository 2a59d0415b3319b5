/*
 * Gives the boss its own damage-number pool size; everything else is inherited.
 */
#include "game/enemy/boss1.h"

namespace game {

void Boss1::Pool() {
  PoolDamageTexts(BOSS_DAMAGE_TEXT_POOL_SIZE);
}

}  // namespace game
