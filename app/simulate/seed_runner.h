#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/simulate/battle_simulation.h"

namespace app {

/// Runs the battles of seeds 1..`seeds`, each in a process of its own, at most `jobs` at a
/// time, and returns their results in seed order: the results do not depend on `jobs`.
/// A battle that could not run, or a process that died, has its `error` set.
std::vector<SeedResult> RunSeeds(const SimulationSetup& setup, uint64_t seeds, int jobs);

/// The text form a battle's process hands its result back in, and its reading.
std::string SerializeResult(const SeedResult& result);
bool ParseResult(const std::string& text, SeedResult& result);

}  // namespace app
