#pragma once

#include <string>
#include <vector>

#include "app/simulate/battle_simulation.h"

namespace app {

/// "seed,stage,seconds,coins,gems,turrets_broken" and one line per cleared stage, in seed
/// order. Coins, gems and seconds count from the start of each battle.
std::string StageCsv(const std::vector<SeedResult>& results);

/// Coins earned per game minute of a battle (0 for a battle of no time).
double CoinsPerMinute(const SeedResult& result);

/// One "# seed N: ..." line per battle and a "# overall: ..." line: the stage reached, coins
/// per minute and the time to the loss (or that it held out to the end).
std::string Summary(const std::vector<SeedResult>& results);

}  // namespace app
