/*
 * Picks the next purchase to suggest through a fixed chain of tests in which the first that holds
 * wins, then gives the number to print for it. Both functions depend only on the situation passed
 * in, so a step and its figure agree only when worked out from the same one.
 */
#include "game/ui/next_step.h"

#include <algorithm>

namespace game {

NextStep ChooseNextStep(const NextStepSituation& s) {
  if (s.turrets < s.turretLimit && s.cheapestTurretPrice >= 0) {
    return s.metal >= s.cheapestTurretPrice ? NextStep::BuyTurret : NextStep::MakeMetal;
  }
  if (s.turrets >= s.turretLimit && s.slotPrice >= 0) {
    if (s.gems >= s.slotPrice) {
      return NextStep::TurretSlot;
    }
    // With a slot price of 50 and 30 gems, 20 are missing: a reach of 20 gives FreeGems, a reach
    // of 19 falls through to the attack.
    if (int64_t{s.slotPrice} - s.gems <= s.freeGemReach) {
      return NextStep::FreeGems;
    }
  }
  if (s.attackPrice >= 0 && s.coins >= s.attackPrice) {
    return NextStep::AttackUpgrade;
  }
  if (s.attackPrice >= 0 && s.exchangeGems >= 0 && s.exchangeCoins >= s.attackPrice &&
      int64_t{s.exchangeGems} - s.gems <= s.freeGemReach) {
    return NextStep::CoinExchange;
  }
  if (s.cheapestSkillPrice >= 0 && s.gems >= s.cheapestSkillPrice) {
    return NextStep::BuySkill;
  }
  return NextStep::None;
}

int64_t NextStepFigure(NextStep step, const NextStepSituation& s) {
  switch (step) {
    case NextStep::BuyTurret:
      return s.cheapestTurretPrice;
    case NextStep::MakeMetal:
      return int64_t{s.cheapestTurretPrice} - s.metal;
    case NextStep::TurretSlot:
      return s.slotPrice;
    case NextStep::FreeGems:
      return int64_t{s.slotPrice} - s.gems;
    case NextStep::AttackUpgrade:
      return s.attackPrice;
    case NextStep::BuySkill:
      return s.cheapestSkillPrice;
    case NextStep::CoinExchange:
      // The exchange can also be chosen when the gems already cover it: 120 gems against 100 give
      // 0, not -20.
      return std::max<int64_t>(0, int64_t{s.exchangeGems} - s.gems);
    case NextStep::None:
      break;
  }
  return 0;
}

}  // namespace game
