/*
 * Feeds one AppPaths value to the engine's path lookup, so the save file and the data folder are
 * found under the same names.
 */
#include "app/game_paths.h"

namespace app {

engine::AppPaths GamePaths() {
#ifdef SCRAPLINE_SOURCE_DATA_DIR
  const std::string sourceDataDir = SCRAPLINE_SOURCE_DATA_DIR;
#else
  const std::string sourceDataDir;
#endif
  return {"scrapline", "scrapline.db", "SCRAPLINE_DATA_DIR", sourceDataDir};
}

std::string GameStorePath() {
#ifdef __EMSCRIPTEN__
  // Joins to /save/scrapline.db, under the folder the page has mounted.
  return std::string(WEB_SAVE_DIR) + "/" + GamePaths().storeFile;
#else
  return engine::DefaultStorePath(GamePaths());
#endif
}

engine::PathResult FindGameDataDir(const char* argv0, const std::optional<std::string>& override) {
  return engine::FindDataDir(argv0, override, GamePaths());
}

}  // namespace app
