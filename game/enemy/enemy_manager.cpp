/*
 * Fills the enemy and pickup pools once at creation, then hands out enemies by kind from them.
 */
#include "game/enemy/enemy_manager.h"

#include <string>

#include "engine/platform/log.h"

namespace game {

void EnemyManager::DeclareFields(engine::FieldList& f) {
  f.Field("enemies", enemies).Copies(ENEMY_POOL_SIZE);
  f.Field("coin", coin).Copies(ITEM_POOL_SIZE);
  f.Field("gem", gem).Copies(ITEM_POOL_SIZE);
}

void EnemyManager::OnCreate() {
  instance = this;
  // Sized from the templates before any pool is filled, so a kind with no template keeps an empty
  // pool and the kinds after it keep their index.
  enemyPool.assign(enemies.size(), {});
  for (size_t i = 0; i < enemies.size(); ++i) {
    if (const engine::Entity* kind = enemies[i].Get()) {
      enemyPool[i].Pool(*kind, ENEMY_POOL_SIZE);
    } else {
      engine::LogError("enemy kind " + std::to_string(i) +
                       " has no template; none of it will come");
    }
  }
  if (const engine::Entity* c = coin.Get()) {
    coinPool.Pool(*c, ITEM_POOL_SIZE);
  }
  if (const engine::Entity* g = gem.Get()) {
    gemPool.Pool(*g, ITEM_POOL_SIZE);
  }
}

Enemy* EnemyManager::GetEnemy(int index) const {
  // The sign is tested first, since a negative index cast to size_t would become huge.
  if (index < 0 || static_cast<size_t>(index) >= enemyPool.size()) {
    return nullptr;
  }
  return enemyPool[static_cast<size_t>(index)].GetPooledComponent();
}

}  // namespace game
