#pragma once

#include "game/turret/bullet.h"

namespace game {

/// The projectile a `Boss5` throws: a bullet that hurts only turrets. Touching anything else
/// (the ground, an enemy) changes nothing; it flies on until its life time ends.
class Obstacle : public Bullet {
  SCRAPLINE_COMPONENT(Obstacle)

 protected:
  void OnContactBegin(const engine::Contact& contact) override;
};

}  // namespace game
