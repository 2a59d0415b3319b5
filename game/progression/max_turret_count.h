#pragma once

namespace game {

/// Stores under `PlayerMaxTurretCountData` how many turrets the player may own: the turret
/// count attribute level + trunc(value of the MysteriousApple relic level) + 1. Without a
/// relic manager (or its apple level) nothing is stored and a warning is logged, so the limit
/// is never lowered by a missing object.
void UpdatePlayerMaxTurretCount();

/// The same limit as the apple relic's purchase writes it: trunc(value of the turret count
/// attribute) + 1 + trunc(value of the MysteriousApple relic level). Without the attribute
/// manager's count level or the apple level nothing is stored and a warning is logged.
void UpdatePlayerMaxTurretCountByRelic();

}  // namespace game
