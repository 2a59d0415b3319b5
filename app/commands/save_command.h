#pragma once

#include <string>

#include "app/commands/prefs_command.h"

namespace app {

/// `save export FILE`: writes a checked copy of the save at `savePath` to `file`, a new
/// self-contained save file readable by its owner only. Refuses (exit 2, nothing written) a
/// missing or damaged save, a target that exists, and the save itself as the target.
CommandResult SaveExport(const std::string& savePath, const std::string& file);

/// `save import FILE`: replaces the save at `savePath` by the values of `file`. Refuses
/// (exit 2, nothing changed) a file that is missing, damaged, not a save of this game or
/// that has unreadable rows, and a save in use by a running game. Otherwise the new save is
/// written and checked first, then the old one is moved aside to
/// "<save>.before-import-YYYYMMDD-HHMMSS" and the new one takes its place.
CommandResult SaveImport(const std::string& savePath, const std::string& file);

/// The lock file a running game holds beside its save.
std::string SaveLockPath(const std::string& savePath);

}  // namespace app
