#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/simulate/battle_simulation.h"
#include "app/simulate/simulation_report.h"

namespace app {

/// Draws two panels into the PNG at `pngPath` with gnuplot: the stage over game time, one
/// line per seed, and the coins per minute of each seed. gnuplot sees only files of its own
/// temporary folder, so no name given on the command line reaches its script. Returns why it
/// failed (gnuplot missing, a failed run, the PNG not writable), or nothing.
std::optional<std::string> PlotResults(const std::vector<SeedResult>& results,
                                       const std::string& pngPath);

/// The plot of a run: PlotResults for the data as it is; for variants two panels that set them
/// side by side, the stage reached and the coins per minute of each seed and their mean.
std::optional<std::string> PlotRun(const SimulationRun& run, const std::string& pngPath);

}  // namespace app
