#pragma once

#include <cstdint>

namespace game {

/// The one step the game suggests to a player who lost a battle or just ended the tutorial.
/// The values index the suggestion's texts in scene data (None has none).
enum class NextStep : int32_t {
  None = -1,
  BuyTurret = 0,      ///< a turret slot is free and the metal pays for a turret
  MakeMetal = 1,      ///< a turret slot is free but the metal does not pay for a turret yet
  TurretSlot = 2,     ///< every slot is taken and the gems pay for another
  FreeGems = 3,       ///< every slot is taken and free gems soon pay for another
  AttackUpgrade = 4,  ///< the coins pay for the next attack level
  BuySkill = 5,       ///< the gems pay for a skill not bought yet
  /// The coins fall short of the attack, and the shop's free gems soon pay for the coin
  /// exchange, whose coins pay for it
  CoinExchange = 6,
};

/// What the choice of the next step reads of a save. A price below 0 means there is nothing
/// of that kind left to buy.
struct NextStepSituation {
  int32_t turrets = 0;      ///< turrets owned
  int32_t turretLimit = 0;  ///< how many the player may own
  int32_t metal = 0;
  int32_t cheapestTurretPrice = -1;  ///< metal, of the ordinary turret kinds
  int32_t gems = 0;
  int32_t slotPrice = -1;    ///< gems, for one more turret slot
  int32_t freeGemReach = 0;  ///< gems the shop's free gems give in a few presses
  int32_t coins = 0;
  int32_t attackPrice = -1;         ///< coins, for the next attack level
  int32_t cheapestSkillPrice = -1;  ///< gems, of the skills not bought yet
  int32_t exchangeGems = -1;        ///< gems the coin exchange's first offer takes
  int32_t exchangeCoins = 0;        ///< and the coins it gives
};

/// The single most useful step the player can take now, first toward more turrets: a turret
/// for a free slot (or the metal for it), a slot for the gems (or the free gems for it when
/// they are a few presses away), then the attack (or, when the coins fall short, the coin
/// exchange fed with free gems), then a skill. None when nothing is in reach.
NextStep ChooseNextStep(const NextStepSituation& s);

/// The figure the suggestion's text names ({0}): the price, or what is still missing.
int64_t NextStepFigure(NextStep step, const NextStepSituation& s);

}  // namespace game
