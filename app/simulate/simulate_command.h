#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// The words of `scrapline simulate` after the common options.
struct SimulateOptions {
  uint64_t seeds = 0;
  double seconds = 0.0;
  int jobs = 1;
  std::optional<std::string> csvPath;
  std::optional<std::string> plotPath;
};

/// Reads --seeds N, --seconds S, --jobs J, --csv FILE and --plot FILE.png. Returns false with
/// a message for a missing, unknown or out-of-range word.
bool ParseSimulateOptions(const std::vector<std::string>& args, SimulateOptions& options,
                          std::string& error);

/// `simulate`: runs the battles on copies of the profile at `savePath` (which is only read),
/// writes the CSV to the file or standard output, the summary to standard output, and the
/// plot when asked. Returns the exit code: 0, 1 when a battle, the CSV or the plot failed,
/// 2 for a refused command line or profile.
int RunSimulate(const std::string& savePath, const std::string& dataDir,
                const SimulateOptions& options);

}  // namespace app
