#pragma once

#include <cstdint>
#include <vector>

namespace game {

/// How a battle ended, as its report tells it.
enum class BattleEnd {
  Lost,      ///< every turret broke
  Quit,      ///< the player ended it
  NoTurret,  ///< there was no turret to fight with
  Finished,  ///< it ran to its own end: the time battle's runner arrived
  BossWon,   ///< the boss and its companions fell
  BossLost,  ///< every turret broke in a boss fight
};

/// The damage one turret dealt in a battle.
struct TurretDamage {
  int32_t number = 0;  ///< the turret's kind within its group
  bool isLegend = false;
  int64_t damage = 0;
};

/// What a battle achieved, worked out when it ends. Coins and gems are what the store gained
/// over the battle (a paid skip is not counted as a loss); the time is game time fought.
struct BattleReport {
  BattleEnd end = BattleEnd::Quit;
  int32_t stagesCleared = 0;
  int64_t coins = 0;
  int64_t gems = 0;
  int32_t kills = 0;
  double seconds = 0.0;
  /// Every turret of the battle, in the order they were collected.
  std::vector<TurretDamage> turrets;
};

}  // namespace game
