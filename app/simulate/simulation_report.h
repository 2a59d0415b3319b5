#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/simulate/battle_simulation.h"

namespace app {

/// The battles of one data variant.
struct VariantRun {
  std::size_t number = 1;  ///< its place among the variants, from 1
  std::string label;
  std::vector<SeedResult> results;  ///< in seed order
};

/// What a simulation reports: the battles on the data as it is (one run), or on variants of
/// it, each named in the output.
struct SimulationRun {
  bool variants = false;
  std::vector<VariantRun> runs;
};

/// "seed,stage,seconds,coins,gems,turrets_broken" and one line per cleared stage, in seed
/// order. Coins, gems and seconds count from the start of each battle.
std::string StageCsv(const std::vector<SeedResult>& results);

/// Coins earned per game minute of a battle (0 for a battle of no time).
double CoinsPerMinute(const SeedResult& result);

/// One "# seed N: ..." line per battle and a "# overall: ..." line: the stage reached, coins
/// per minute and the time to the loss (or that it held out to the end).
std::string Summary(const std::vector<SeedResult>& results);

/// The CSV of a run: as StageCsv, with a first column of the variant's number for variants.
std::string RunCsv(const SimulationRun& run);

/// The summary of a run: as Summary, or for variants a "# variant V seed N: ..." line per
/// battle and one "# variant V (label): ..." row per variant.
std::string RunSummary(const SimulationRun& run);

/// "12 of 60 battles done, about 1 min 5 s left", the time left guessed from the pace so far.
std::string ProgressText(std::size_t done, std::size_t total, double elapsedSeconds);

}  // namespace app
