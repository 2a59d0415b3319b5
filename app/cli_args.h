#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

/// Options every mode of the program shares, taken out of the command line first.
struct CommonOptions {
  std::optional<std::string> savePath;     ///< --save PATH: the store file
  std::optional<std::string> dataDir;      ///< --data DIR: the scene data folder
  std::optional<unsigned long long> seed;  ///< --seed N: the random generator's seed
  std::optional<std::string> logFile;      ///< --log FILE: diagnostic lines go there too
};

/// Removes --save, --data, --seed and --log (with their values) from `args` into `options`.
/// Returns false with a message when a value is missing or malformed.
bool TakeCommonOptions(std::vector<std::string>& args, CommonOptions& options, std::string& error);

}  // namespace app
