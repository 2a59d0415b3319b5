#pragma once

#include <vector>

#include "engine/core/object/component.h"
#include "engine/core/object/ref.h"
#include "engine/core/object/template_ref.h"
#include "game/core/object_pool.h"
#include "game/enemy/enemy.h"
#include "game/enemy/item.h"

namespace game {

/// The pools the normal battle takes its enemies from (one per kind, the index is the kind)
/// and the coin and gem pickups dying enemies throw. Everything is made at creation; a
/// battle creates and destroys nothing.
class EnemyManager : public engine::Component {
  SCRAPLINE_COMPONENT(EnemyManager)

 public:
  static constexpr int ENEMY_POOL_SIZE = 10;
  static constexpr int ITEM_POOL_SIZE = 70;

  static inline engine::Ref<EnemyManager> instance;

  // Editor-set.
  /// The normal enemy kinds, in kind order; each template carries an `Enemy`.
  std::vector<engine::TemplateRef> enemies;
  engine::TemplateRef coin;  ///< carries a `Coin`
  engine::TemplateRef gem;   ///< carries a `Gem`

  // Made at creation.
  std::vector<ObjectPool<Enemy>> enemyPool;  ///< same index as `enemies`
  ObjectPool<Item> coinPool;
  ObjectPool<Item> gemPool;

  void DeclareFields(engine::FieldList& f) override;

  /// The first free enemy of kind `index`, or nullptr when all of that kind are out (or
  /// there is no such kind). The caller places, sets up and activates it.
  Enemy* GetEnemy(int index) const;
  Item* GetCoin() const { return coinPool.GetPooledComponent(); }
  Item* GetGem() const { return gemPool.GetPooledComponent(); }

 protected:
  void OnCreate() override;
};

}  // namespace game
