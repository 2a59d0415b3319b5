#pragma once

#include <optional>
#include <string>

#include "engine/platform/paths.h"

namespace app {

/// The window's title.
inline constexpr const char* PROGRAM_TITLE = "Scrapline";

#ifdef __EMSCRIPTEN__
/// A browser has none of the desktop's tools: no child processes, no plotting, no watching of
/// files, no second program beside the game on its save.
inline constexpr bool WEB_BUILD = true;
/// The browser's persistent folder (mounted by the page before the game starts).
inline constexpr const char* WEB_SAVE_DIR = "/save";
#else
inline constexpr bool WEB_BUILD = false;
#endif
inline constexpr bool WATCH_AVAILABLE = !WEB_BUILD;

/// The game's own names for its files and data folder.
engine::AppPaths GamePaths();

/// The save file used when the command line names none.
std::string GameStorePath();

/// The game's data folder (see engine::FindDataDir).
engine::PathResult FindGameDataDir(const char* argv0, const std::optional<std::string>& override);

}  // namespace app
