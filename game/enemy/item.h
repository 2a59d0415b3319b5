#pragma once

#include "engine/core/object/component.h"
#include "engine/core/object/ref.h"
#include "engine/physics/rigid_body.h"

namespace game {

/// A coin or gem pickup thrown for show by a dying enemy: it jumps out, falls and is gone
/// four seconds later. It carries nothing; the enemy credits the currency itself.
class Item : public engine::Component {
  SCRAPLINE_COMPONENT(Item)

 public:
  /// Seconds a pickup stays out after it is thrown.
  static constexpr float LIFE_TIME = 4.0f;
  /// Where a pickup waits while it is in its pool.
  static constexpr float PARKED = -1000.0f;

  engine::Ref<engine::RigidBody> rb;  ///< its own, taken at creation

  /// Back to the pool: deactivates the pickup's object.
  void DestroyItem();

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
};

/// The coin pickup.
class Coin : public Item {
  SCRAPLINE_COMPONENT(Coin)
};

/// The gem pickup.
class Gem : public Item {
  SCRAPLINE_COMPONENT(Gem)
};

}  // namespace game
