#pragma once

#include <string>

#include "app/commands/prefs_command.h"

namespace app {

/// `check-data DIR`: checks the project file, every template, every scene and every clip file
/// under DIR without starting the game. Each problem is one line of `error`; exit code 1 when
/// there is any, 0 (with a one-line summary in `output`) when the data is sound.
CommandResult CheckData(const std::string& dataDir);

/// CheckData printed to standard output and standard error; returns the exit code.
int RunCheckData(const std::string& dataDir);

}  // namespace app
