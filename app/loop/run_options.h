#pragma once

#include <string>
#include <vector>

#include "engine/render/frame_runner.h"

namespace app {

/// Takes the run options out of argv (--headless, --window, --time-scale, --frames,
/// --seconds, --script); everything else is left in `rest` in order for the caller. Returns
/// false with a message on a malformed value.
bool ParseRunOptions(const std::vector<std::string>& args, engine::RunOptions& options,
                     std::vector<std::string>& rest, std::string& error);

}  // namespace app
