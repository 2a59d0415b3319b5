#pragma once

#include <string>
#include <vector>

#include "app/cli_args.h"

namespace app {

/// Plays the game: opens the store, builds the world with its systems, loads the scene data
/// and "MainScene", and runs frames in the window or headless. `args` are the command-line
/// words left after the common options. Returns the process exit code.
int RunGame(const char* argv0, const CommonOptions& common, const std::vector<std::string>& args);

/// `check-data [DIR]`: validates the data folder (DIR, or the one the game would use).
int RunCheckDataCommand(const char* argv0, const CommonOptions& common,
                        const std::vector<std::string>& args);

}  // namespace app
