#pragma once

#include <string>
#include <vector>

#include "app/cli_args.h"

namespace app {

/// Starts the game and hands its frames to the browser: one frame per animation frame
/// (emscripten_set_main_loop), so a slow phone slows the game down instead of freezing the
/// page. Returns at once; the process exits with the run's exit code when the run ends. A
/// start that fails returns its exit code.
int StartWebGame(const char* argv0, const CommonOptions& common,
                 const std::vector<std::string>& args);

}  // namespace app
