#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/simulate/battle_simulation.h"

namespace app {

/// Told after each finished battle how many of all have finished.
using BattleProgress = std::function<void(std::size_t done, std::size_t total)>;

/// Runs the battles of seeds `first`..`last` of every setup, each in a process of its own, at
/// most `jobs` at a time, and returns their results by setup, in seed order: the results do
/// not depend on `jobs`. A battle that could not run, or a process that died, has its `error`
/// set.
std::vector<std::vector<SeedResult>> RunSeeds(const std::vector<SimulationSetup>& setups,
                                              uint64_t first, uint64_t last, int jobs,
                                              const BattleProgress& progress = {});

/// The text form a battle's process hands its result back in, and its reading.
std::string SerializeResult(const SeedResult& result);
bool ParseResult(const std::string& text, SeedResult& result);

}  // namespace app
