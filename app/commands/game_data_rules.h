#pragma once

#include <string>

#include "engine/core/scene/data_report.h"

namespace app {

/// Rules of the game's own tuning that the scene loader cannot know, checked over every
/// scene file under `dataDir`:
/// - the VersatileKey relic's value must stay below 100 at every level (at 100 or more it
///   would leave metal creators less than one unit per metal);
/// - every scene that holds a level row of the same relic gives it the same curve (the metal
///   screen carries its own copy of the relic rows that metal production reads).
/// A file that does not parse is left to the scene loader's own report.
engine::DataReport CheckGameDataRules(const std::string& dataDir);

}  // namespace app
