/*
 * Feeds ChooseNextStep a table of save situations and compares the step it picks, then asks
 * NextStepFigure for the number that goes with that step. The rows start from one base situation
 * and change only the fields that matter, so the order of preference can be read from the
 * differences. A price of -1 stands for something that can no longer be bought.
 */
#include "game/ui/next_step.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Saves as the first half hour meets them, each with the step it should lead to.
struct Case {
  const char* save;
  NextStepSituation situation;
  NextStep step;
  // What is still missing for a step that gathers something, or the price for a step that buys.
  // The base save lacks 50 - 0 = 50 gems for a slot, and with a free slot 12 - 6 = 6 metal for a
  // turret.
  int64_t figure;
};

// A player just out of the tutorial: one cannon in one slot, a few metal left, no gems.
constexpr NextStepSituation FRESH{.turrets = 1,
                                  .turretLimit = 1,
                                  .metal = 6,
                                  .cheapestTurretPrice = 12,
                                  .gems = 0,
                                  .slotPrice = 50,
                                  .freeGemReach = 100,
                                  .coins = 80,
                                  .attackPrice = 100,
                                  .cheapestSkillPrice = 300,
                                  .exchangeGems = 100,
                                  .exchangeCoins = 100000};

// Takes the situation by value, so the change lands on a copy and the shared base stays as it is.
// The plain function pointer accepts only lambdas that capture nothing.
NextStepSituation With(NextStepSituation s, void (*change)(NextStepSituation&)) {
  change(s);
  return s;
}

TEST(NextStepTest, EachSaveLeadsToItsMostUsefulStep) {
  const Case cases[] = {
      {"fresh from the tutorial: free gems toward a slot", FRESH, NextStep::FreeGems, 50},
      {"gems for a slot", With(FRESH, [](NextStepSituation& s) { s.gems = 50; }),
       NextStep::TurretSlot, 50},
      {"a free slot, metal short", With(FRESH, [](NextStepSituation& s) { s.turretLimit = 2; }),
       NextStep::MakeMetal, 6},
      {"a free slot and the metal for a turret",
       With(FRESH,
            [](NextStepSituation& s) {
              s.turretLimit = 2;
              // Exactly the cheapest price, which already counts as affordable.
              s.metal = 12;
            }),
       NextStep::BuyTurret, 12},
      {"a free slot outweighs coins for the attack",
       With(FRESH,
            [](NextStepSituation& s) {
              s.turretLimit = 2;
              s.metal = 40;
              s.coins = 5000;
            }),
       NextStep::BuyTurret, 12},
      {"the coins short of the attack: free gems for the coin exchange",
       With(FRESH,
            [](NextStepSituation& s) {
              // The slot is 377 - 30 = 347 gems away, beyond the free gem reach of 100. The
              // exchange is only 100 - 30 = 70 away, so it wins and 70 is its figure.
              s.slotPrice = 377;
              s.gems = 30;
              s.coins = 20;
              s.attackPrice = 299;
            }),
       NextStep::CoinExchange, 70},
      {"gems for the exchange already",
       With(FRESH,
            [](NextStepSituation& s) {
              s.slotPrice = 377;
              // 120 gems cover the exchange's 100; the figure stops at 0 and does not turn
              // negative.
              s.gems = 120;
            }),
       NextStep::CoinExchange, 0},
      {"a slot too far in free gems: the attack",
       With(FRESH,
            [](NextStepSituation& s) {
              s.slotPrice = 377;
              s.coins = 100;
            }),
       NextStep::AttackUpgrade, 100},
      {"the attack at its maximum: a skill",
       With(FRESH,
            [](NextStepSituation& s) {
              s.slotPrice = -1;
              s.attackPrice = -1;
              // These gems would also pay for the coin exchange, but with no attack upgrade left
              // to buy the skill comes first.
              s.gems = 300;
            }),
       NextStep::BuySkill, 300},
      {"every turret kind at its maximum leaves the slots aside",
       With(FRESH,
            [](NextStepSituation& s) {
              s.turretLimit = 3;
              // Two of three slots are free, but no turret can fill them. Neither metal nor a
              // further slot is suggested, although a slot is only 50 gems away.
              s.cheapestTurretPrice = -1;
              s.coins = 100;
            }),
       NextStep::AttackUpgrade, 100},
      {"nothing in reach",
       With(FRESH,
            [](NextStepSituation& s) {
              s.slotPrice = 5000;
              s.coins = 0;
              s.exchangeGems = 5000;
            }),
       NextStep::None, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.save);
    EXPECT_EQ(ChooseNextStep(c.situation), c.step);
    EXPECT_EQ(NextStepFigure(c.step, c.situation), c.figure);
  }
}

}  // namespace
}  // namespace game
