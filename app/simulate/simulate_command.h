#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/simulate/data_variants.h"

namespace app {

/// The words of `scrapline simulate` after the common options.
struct SimulateOptions {
  uint64_t firstSeed = 1;
  uint64_t lastSeed = 0;
  bool seedRange = false;  ///< --seed-range: the output is a shard that `simulate merge` joins
  double seconds = 0.0;
  int jobs = 1;
  std::optional<std::string> csvPath;
  std::optional<std::string> plotPath;
  std::vector<FieldSweep> sweeps;        ///< --set, in order
  std::vector<std::string> variantDirs;  ///< --variant, in order
  std::optional<std::size_t> pick;       ///< --pick K: only the K-th variant
  bool checkOnly = false;                ///< --check: check and list the variants, no battle
};

/// Reads --seeds N or --seed-range A:B, --seconds S, --jobs J, --csv FILE, --plot FILE.png,
/// --set PATH=V1,V2,..., --variant DIR, --pick K and --check. Returns false with a message
/// for a missing, unknown or out-of-range word.
bool ParseSimulateOptions(const std::vector<std::string>& args, SimulateOptions& options,
                          std::string& error);

/// Checks one data folder as check-data does: every problem, one line each.
using DataCheck = std::function<std::vector<std::string>(const std::string& dataDir)>;

/// `simulate`: makes the data of every variant, checks each with `check` before any battle,
/// runs the battles on copies of the profile at `savePath` (which is only read), writes the
/// CSV to the file or standard output, the summary to standard output (a shard's lines too
/// for a seed range), and the plot when asked. Returns the exit code: 0, 1 when a battle, the
/// CSV or the plot failed, 2 for a refused command line, profile or variant.
int RunSimulate(const std::string& savePath, const std::string& dataDir,
                const SimulateOptions& options, const DataCheck& check);

/// `simulate merge FILE... [--csv FILE] [--plot FILE.png]`: joins the outputs of seed-range
/// runs into the output one run over all their seeds gives. Exit codes as RunSimulate's.
int RunSimulateMerge(const std::vector<std::string>& args);

}  // namespace app
